// Read before the check tree's source in vandrel-checks-wrong-actual (with
// -include): every assertEqual call of the tree becomes a call of
// wrong_actual::assertEqual, which asserts the case's expected value against
// its actual value changed. So every case fails on its own assertion, with its
// own location, prefix and expected value, and an actual value that follows
// from the module's result.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "prelude/show_double.hpp"
#include "prelude/show_gmp.hpp"
#include "prelude/text.hpp"
#include "tasty/tasty.hpp"
#include "vandrel/vandrel.hpp"

namespace wrong_actual {

// A value unequal to x, made from it: numbers one more, Nothing as Just 0,
// the other truth value, a text or a list with "!" after it, a tree or an
// expression with each of its values changed.
inline bool changed(bool x) {
  return !x;
}
inline std::int64_t changed(std::int64_t x) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(x) + 1);
}
inline double changed(double x) {
  return x + 1.0;
}
inline mpz_class changed(const mpz_class& x) {
  return x + 1;
}
inline std::optional<std::int64_t> changed(const std::optional<std::int64_t>& x) {
  return x ? changed(*x) : 0;
}
inline prelude::Text changed(const prelude::Text& x) {
  return x + U"!";
}
inline vandrel::Cesta changed(const vandrel::Cesta& x) {
  vandrel::Cesta c = x;
  c.produtos.push_back(U"!");
  return c;
}
inline std::vector<vandrel::Cesta> changed(const std::vector<vandrel::Cesta>& x) {
  std::vector<vandrel::Cesta> c = x;
  c.push_back({{U"!"}, 0.0});
  return c;
}
template <class T>
vandrel::Arvore<T> changed(const vandrel::Arvore<T>& x) {
  return fmap([](const T& v) { return changed(v); }, x);
}
template <class T>
vandrel::Expressão<T> changed(const vandrel::Expressão<T>& x) {
  return fmap([](const T& v) -> T { return changed(v); }, x);
}

// tasty::hunit::assertEqual with the actual value changed.
template <class T>
void assertEqual(std::string prefix, const std::type_identity_t<T>& expected, const T& actual,
                 prelude::CallStack stack = {TASTY_CALL_SITE}) {
  tasty::hunit::assertEqual(std::move(prefix), expected, changed(actual), std::move(stack));
}

}  // namespace wrong_actual

#define assertEqual(...) ::wrong_actual::assertEqual(__VA_ARGS__)
