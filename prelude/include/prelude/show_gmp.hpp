// Rendering of unbounded integers (GMP's mpz_class): decimal, a leading "-"
// when negative, in parentheses when negative and the context precedence is
// above 6. Header-only: whoever includes it links GMP.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <string>

#include "prelude/show.hpp"

namespace prelude {

template <>
struct Show<mpz_class> {
  static void showsPrec(std::int64_t d, const mpz_class& x, Text& out) {
    bool parens = sgn(x) < 0 && d > 6;
    if (parens) out.push_back(U'(');
    for (char c : x.get_str(10)) out.push_back(static_cast<char32_t>(c));
    if (parens) out.push_back(U')');
  }
};

}  // namespace prelude
