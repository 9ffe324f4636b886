// Rendering with precedence. A type T is rendered by specialising Show<T>
// with
//   static void showsPrec(std::int64_t d, const T& x, Text& out);
// which appends the rendering of x at context precedence d to out. Appending
// to one buffer is the form of "followed by the remainder": the remainder is
// whatever the caller appends afterwards, and it is never looked at.
// A specialisation may also define
//   static void showList(const std::vector<T>& xs, Text& out);
// otherwise a list renders as "[", its elements at precedence 0 separated by
// ",", and "]".
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <vector>

#include "prelude/text.hpp"

namespace prelude {

template <class T>
struct Show;

template <class T>
concept Showable = requires(std::int64_t d, const T& x, Text& out) {
  Show<T>::showsPrec(d, x, out);
};

// The precedence of function application: arguments of an alternative are
// rendered at 11, and a value that needs parentheses there takes them from 11 on.
inline constexpr std::int64_t appPrec = 10;

template <Showable T>
void showsPrec(std::int64_t d, const T& x, Text& out) {
  Show<T>::showsPrec(d, x, out);
}

template <Showable T>
Text show(const T& x) {
  Text out;
  showsPrec(0, x, out);
  return out;
}

template <Showable T>
void showListDefault(const std::vector<T>& xs, Text& out) {
  out.push_back(U'[');
  bool first = true;
  for (const T& x : xs) {
    if (!first) out.push_back(U',');
    first = false;
    showsPrec(0, x, out);
  }
  out.push_back(U']');
}

template <Showable T>
void showList(const std::vector<T>& xs, Text& out) {
  if constexpr (requires { Show<T>::showList(xs, out); }) {
    Show<T>::showList(xs, out);
  } else {
    showListDefault(xs, out);
  }
}

// A list renders through its element type's showList.
template <Showable T>
struct Show<std::vector<T>> {
  static void showsPrec(std::int64_t, const std::vector<T>& xs, Text& out) { showList(xs, out); }
};

// Signed integers: decimal, a leading "-" when negative, in parentheses when
// negative and the context precedence is above 6.
void showsPrecInt64(std::int64_t d, std::int64_t x, Text& out);

template <std::signed_integral T>
struct Show<T> {
  static void showsPrec(std::int64_t d, T x, Text& out) {
    showsPrecInt64(d, static_cast<std::int64_t>(x), out);
  }
};

template <>
struct Show<bool> {
  static void showsPrec(std::int64_t, bool x, Text& out) { out += x ? U"True" : U"False"; }
};

// Texts: between double quotes, with the escapes of the system's text rendering.
void showText(std::u32string_view text, Text& out);

template <>
struct Show<Text> {
  static void showsPrec(std::int64_t, const Text& x, Text& out) { showText(x, out); }
};

// Optional values: "Nothing" at every precedence, or "Just " and the value at
// precedence 11, the whole in parentheses from precedence 11 on.
template <Showable T>
struct Show<std::optional<T>> {
  static void showsPrec(std::int64_t d, const std::optional<T>& x, Text& out) {
    if (!x) {
      out += U"Nothing";
      return;
    }
    if (d > appPrec) out.push_back(U'(');
    out += U"Just ";
    prelude::showsPrec(appPrec + 1, *x, out);
    if (d > appPrec) out.push_back(U')');
  }
};

}  // namespace prelude
