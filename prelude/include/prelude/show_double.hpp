// Rendering of doubles. The digits are the shortest decimal strictly between
// the midpoints from the double to its two neighbours, the nearer to it when
// the truncated and the raised digits both qualify, the raised one on a tie.
// From 0.1 up to below 10^7 they are written in fixed notation ("0.1",
// "105.49", "9999999.0"), elsewhere in exponent notation ("1.0e-2", "1.0e7",
// "5.0e-324"). Negative values and -0.0 take a "-", and parentheses above
// precedence 6; NaN renders as "NaN", the infinities as "Infinity" and
// "-Infinity".
#pragma once

#include <cstddef>
#include <cstdint>

#include "prelude/show.hpp"

namespace prelude {

// A decimal above zero: digits × 10^exponent, where digits does not end in 0.
struct ShortestDecimal {
  std::uint64_t digits;
  std::int32_t exponent;

  friend bool operator==(const ShortestDecimal&, const ShortestDecimal&) = default;
};

// The shortest digits of a finite double above zero.
ShortestDecimal shortestDecimal(double x);

// The longest rendering: "(-", 17 digits, ".", a three-digit negative
// exponent ("e-308") and ")".
inline constexpr std::size_t maxDoubleRendering = 26;

// Writes the rendering of x at context precedence d (ASCII) to buf and returns
// its end. buf needs room for maxDoubleRendering characters whatever the
// rendering's length: past its end the room serves as scratch.
char* renderDouble(std::int64_t d, double x, char* buf);

void showsPrecDouble(std::int64_t d, double x, Text& out);

template <>
struct Show<double> {
  static void showsPrec(std::int64_t d, double x, Text& out) { showsPrecDouble(d, x, out); }
};

}  // namespace prelude
