// Renderings as UTF-8, for comparing with expected texts.
#pragma once

#include <cstdint>
#include <string>

#include "prelude/show.hpp"

// The rendering of x at context precedence d, followed by the remainder rest.
template <prelude::Showable T>
std::string rendered(std::int64_t d, const T& x, const prelude::Text& rest = U"") {
  prelude::Text out;
  prelude::showsPrec(d, x, out);
  out += rest;
  return prelude::toUtf8(out);
}

// The plain rendering of x (precedence 0).
template <prelude::Showable T>
std::string rendered(const T& x) {
  return rendered(0, x);
}
