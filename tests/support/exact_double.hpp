// The rendering of doubles written straight from its rule in exact rational
// arithmetic, as the reference for the fast rendering: slow and plain.
// Header-only; whoever includes it links GMP.
#pragma once

#include <gmpxx.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace exact_double {

// x = 0.digits * 10^exponent, digits not ending in 0.
struct Digits {
  std::string digits;
  long exponent;
};

// For a finite x above zero: at the first length n at which the first n
// digits of x, or those with the last one raised, lie strictly between the
// midpoints to the neighbouring doubles; the nearer to x when both do, the
// raised one on a tie. Above the largest double the next one would be 2^1024.
// Values are held as integers in units of 2^-1076, a quarter of the smallest
// spacing, so the midpoints are integers too.
inline Digits shortestDigits(double x) {
  const auto units = [](double y) {
    int exp;
    const double m = std::frexp(y, &exp);            // y = m * 2^exp, m in [0.5, 1)
    const mpz_class significand(std::ldexp(m, 53));  // an integer
    const int shift = exp - 53 + 1076;  // down to -50 for subnormals, which end in zero bits
    if (shift >= 0) return mpz_class(significand << static_cast<mp_bitcnt_t>(shift));
    return mpz_class(significand >> static_cast<mp_bitcnt_t>(-shift));
  };
  const mpz_class v = units(x);
  const mpz_class lower2 = v + units(std::nextafter(x, 0.0));  // twice the midpoints
  const mpz_class upper2 =
      v + (x == std::numeric_limits<double>::max()
               ? mpz_class(mpz_class(1) << (1024 + 1076))
               : units(std::nextafter(x, std::numeric_limits<double>::infinity())));
  const mpz_class one = mpz_class(1) << 1076;
  // 10^(e-1) <= x < 10^e
  long e = static_cast<long>(std::floor(std::log10(x))) + 1;
  const auto atLeastPow10 = [&](long k) {  // v >= 10^k, in units
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(k < 0 ? -k : k));
    return k >= 0 ? v >= p * one : v * p >= one;
  };
  while (!atLeastPow10(e - 1)) --e;
  while (atLeastPow10(e)) ++e;
  for (long n = 1;; ++n) {
    // Compare c * 10^(e-n) with y as c * num against y * den.
    const long m = e - n;
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(m < 0 ? -m : m));
    const mpz_class num = m >= 0 ? mpz_class(p * one) : one;
    const mpz_class den = m >= 0 ? mpz_class(1) : p;
    mpz_class t;
    mpz_fdiv_q(t.get_mpz_t(), mpz_class(v * den).get_mpz_t(), num.get_mpz_t());
    const auto inside = [&](const mpz_class& c) {
      const mpz_class y2 = 2 * c * num;  // twice the candidate, times den
      return lower2 * den < y2 && y2 < upper2 * den;
    };
    const bool aInside = inside(t);
    const bool bInside = inside(t + 1);
    if (!aInside && !bInside) continue;
    const mpz_class below = v * den - t * num;  // distances to x, times den
    const mpz_class over = (t + 1) * num - v * den;
    const mpz_class chosen = aInside && bInside ? (below < over ? t : t + 1) : aInside ? t : t + 1;
    std::string s = chosen.get_str();
    const long exponent = m + static_cast<long>(s.size());
    while (s.back() == '0') s.pop_back();
    return {s, exponent};
  }
}

// The whole rendering at context precedence d.
inline std::string render(std::int64_t d, double x) {
  if (std::isnan(x)) return "NaN";
  const double m = std::fabs(x);
  std::string body;
  if (std::isinf(m)) {
    body = "Infinity";
  } else {
    const Digits dg = m == 0 ? Digits{"0", 0} : shortestDigits(m);
    const std::string& s = dg.digits;
    const long e = dg.exponent;
    if (e == 0) {
      body = "0." + s;
    } else if (e > 0 && e <= 7) {
      const auto whole = static_cast<std::size_t>(e);
      std::string padded = s;
      if (padded.size() < whole) padded.append(whole - padded.size(), '0');
      body = padded.substr(0, whole) + "." + (padded.size() > whole ? padded.substr(whole) : "0");
    } else {
      body =
          s.substr(0, 1) + "." + (s.size() > 1 ? s.substr(1) : "0") + "e" + std::to_string(e - 1);
    }
  }
  if (!std::signbit(x)) return body;
  return d > 6 ? "(-" + body + ")" : "-" + body;
}

// The double a rendering reads back as (parentheses dropped).
inline double readBack(std::string text) {
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    text = text.substr(1, text.size() - 2);
  }
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace exact_double
