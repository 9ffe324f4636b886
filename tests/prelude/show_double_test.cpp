/*
 * Checks the shortest decimal rendering of doubles at three levels. A table fixes notation and
 * parentheses, exact rational arithmetic confirms the precomputed powers of ten, and large sets of
 * values are compared with an exact reference renderer and read back. The sets aim at places where
 * rounding is delicate: powers of two, short decimals, the ends of the range and exact ties.
 * Random seeds are fixed, so a failure can be repeated.
 */
#include "prelude/show_double.hpp"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "pow10_table.hpp"
#include "support/exact_double.hpp"
#include "support/rendered.hpp"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double maxDouble = std::numeric_limits<double>::max();

// The next double down, which lets the tests step through neighbouring values one at a time.
double below(double x) {
  return std::nextafter(x, -inf);
}
double above(double x) {
  return std::nextafter(x, inf);
}

// Magnitudes from 0.1 up to but not including 10^7 are written plainly, other nonzero finite ones
// with an exponent: 0.1 stays "0.1" and 0.01 becomes "1.0e-2". A minus sign, even on zero or
// infinity, brings parentheses from precedence 7 on. NaN never gets a sign or parentheses.
TEST(ShowDouble, RendersTheDocumentedExamplesAndBoundaries) {
  struct Case {
    std::int64_t d;
    double x;
    const char* text;
  } cases[] = {
      {0, 11.0, "11.0"},
      {0, -6.0, "-6.0"},
      {0, 105.49, "105.49"},
      {0, 0.0, "0.0"},
      {0, -0.0, "-0.0"},
      {0, 0.5, "0.5"},
      {0, 1.0, "1.0"},
      {0, 100.0, "100.0"},
      {0, 1234567.0, "1234567.0"},
      {0, 9999999.0, "9999999.0"},
      {0, 0.1, "0.1"},
      {0, 0.123, "0.123"},
      {0, 0.01, "1.0e-2"},
      {0, 0.09999999999999999, "9.999999999999999e-2"},
      {0, below(0.1), "9.999999999999999e-2"},
      {0, below(1e7), "9999999.999999998"},
      {0, 1e7, "1.0e7"},
      {0, 12345678.0, "1.2345678e7"},
      {0, 5e-324, "5.0e-324"},
      {0, -5e-324, "-5.0e-324"},
      {0, 1e-323, "1.0e-323"},
      {0, 9e-323, "9.0e-323"},
      {0, std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
      {0, maxDouble, "1.7976931348623157e308"},
      {0, 1e22, "1.0e22"},
      // 10^23 is exactly the upper midpoint of the double nearest it.
      {0, 1e23, "9.999999999999999e22"},
      // 2^50 + 0.25 and 2^50 + 0.75: exactly halfway between two 17-digit candidates.
      {0, 1125899906842624.25, "1.1258999068426243e15"},
      {0, 1125899906842624.75, "1.1258999068426248e15"},
      {0, 0.3, "0.3"},
      {0, 2.0 / 3.0, "0.6666666666666666"},
      {0, 123456.789, "123456.789"},
      {6, -6.0, "-6.0"},
      {7, -6.0, "(-6.0)"},
      {11, -0.0, "(-0.0)"},
      {11, 6.0, "6.0"},
      {11, 0.0, "0.0"},
      {-5, -1e7, "-1.0e7"},
      {0, nan, "NaN"},
      {11, -nan, "NaN"},
      {0, inf, "Infinity"},
      {6, -inf, "-Infinity"},
      {7, -inf, "(-Infinity)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rendered(c.d, c.x), c.text)
        << "bits " << std::hex << std::bit_cast<std::uint64_t>(c.x) << " at " << std::dec << c.d;
  }
}

// The renderer appends to the text it is handed, so the prefix must survive.
TEST(ShowDouble, AppendsAfterWhatIsThere) {
  prelude::Text out = U"x = ";
  prelude::showsPrec(11, -2.5, out);
  out += U";";
  EXPECT_EQ(prelude::toUtf8(out), "x = (-2.5);");
}

// Computes the power exactly as a rational: the magnitude is raised first, and a negative exponent
// takes the reciprocal, so power(10, -2) is 1/100.
mpq_class power(unsigned long base, long e) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), base, static_cast<unsigned long>(e < 0 ? -e : e));
  if (e >= 0) return mpq_class(p);
  mpq_class r(mpz_class(1), p);
  r.canonicalize();
  return r;
}

// Each entry must be 10^-k scaled by a power of two to at least 2^125, then rounded up. For k = 1,
// 1/10 lies between 2^-4 and 2^-3, so r is -4 and the entry is the ceiling of 2^129 / 10.
TEST(ShowDouble, PowersOfTenSignificandsAreTheCeilings) {
  using prelude::detail::pow10MinK;
  for (int k = pow10MinK; k <= prelude::detail::pow10MaxK; ++k) {
    const mpq_class p = power(10, -k);
    // The search starts at 0 and the two loops move r down or up until 2^r <= p < 2^(r+1); exact
    // comparison avoids the rounding of a floating-point logarithm.
    long r = 0;  // floor(log2(10^-k))
    while (power(2, r) > p) --r;
    while (power(2, r + 1) <= p) ++r;
    const mpq_class scaled = p * power(2, 125 - r);
    mpz_class ceiling;
    // Division rounding up; a truncated quotient would be one too small whenever the scaled value
    // is not whole.
    mpz_cdiv_q(ceiling.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
    const auto& g = prelude::detail::pow10Significands[static_cast<std::size_t>(k - pow10MinK)];
    // Joins the two halves as hi * 2^64 + lo. The casts need an unsigned long of 64 bits to keep
    // every bit.
    mpz_class table(static_cast<unsigned long>(g.hi));
    table <<= 64;
    table += static_cast<unsigned long>(g.lo);
    EXPECT_EQ(table, ceiling) << "k = " << k;
  }
}

// Every double of the list, at precedence 0 or 11 in turn, against the exact
// rule, and read back to itself.
void expectExact(const std::vector<double>& xs) {
  // Counts mismatches of both kinds, so that a broken renderer stops after 20 reports instead of
  // flooding the output.
  int failures = 0;
  std::int64_t d = 0;
  for (double x : xs) {
    d = 11 - d;
    std::string got = rendered(d, x);
    std::string want = exact_double::render(d, x);
    if (got != want) {
      ADD_FAILURE() << "bits " << std::hex << std::bit_cast<std::uint64_t>(x) << std::dec << " at "
                    << d << ": got " << got << ", want " << want;
      if (++failures == 20) return;
    }
    // Always rendered at precedence 0, so the text read back has no parentheses.
    double back = exact_double::readBack(rendered(0, x));
    // The text "NaN" carries no sign or payload, so any NaN will do; other values must return with
    // identical bits, which also tells -0.0 from 0.0.
    if (std::isnan(x) ? !std::isnan(back)
                      : std::bit_cast<std::uint64_t>(back) != std::bit_cast<std::uint64_t>(x)) {
      ADD_FAILURE() << "bits " << std::hex << std::bit_cast<std::uint64_t>(x) << " read back as "
                    << std::bit_cast<std::uint64_t>(back);
      if (++failures == 20) return;
    }
  }
}

double fromBits(std::uint64_t bits) {
  return std::bit_cast<double>(bits);
}

// Raw bit patterns spread the values over all exponents and both signs, where drawing from a
// numeric range would favour large magnitudes.
TEST(ShowDouble, AgreesWithTheExactRuleOnRandomBitPatterns) {
  std::mt19937_64 random(20261221);
  std::vector<double> xs;
  for (int i = 0; i < 200000; ++i) xs.push_back(fromBits(random()));
  expectExact(xs);
}

// Every exponent with the smallest, the largest and a random fraction, and
// every power of two (where the lower neighbour is closer).
TEST(ShowDouble, AgreesWithTheExactRuleOnEveryExponent) {
  std::mt19937_64 random(7);
  std::vector<double> xs;
  // The biased exponent 2047 is left out because it holds the infinities and NaNs.
  for (std::uint64_t biased = 0; biased < 2047; ++biased) {
    std::uint64_t top = biased << 52;
    // The fraction has 52 bits, so the random word is shifted right by 12 to keep it clear of the
    // exponent.
    for (std::uint64_t fraction :
         {std::uint64_t{0}, std::uint64_t{1}, (std::uint64_t{1} << 52) - 1, random() >> 12}) {
      // Exponent and fraction both zero would be +0.0, which is not a power of two.
      if (biased != 0 || fraction != 0) xs.push_back(fromBits(top | fraction));
    }
  }
  expectExact(xs);
}

// The doubles nearest d * 10^k and a few neighbours: where the shortest
// digits are short and the midpoints lie close to them or on them.
TEST(ShowDouble, AgreesWithTheExactRuleNearShortDecimals) {
  std::vector<double> xs;
  for (int k = -324; k <= 308; ++k) {
    for (const char* digits : {"1", "2", "5", "9", "25", "99", "123"}) {
      double x = std::strtod((std::string(digits) + "e" + std::to_string(k)).c_str(), nullptr);
      // The exponents run past both ends of the range: "1e-324" reads as zero and "2e308" as
      // infinity.
      if (x == 0 || std::isinf(x)) continue;
      double y = x;
      // Three steps down and then seven values upward cover x and three neighbours on each side.
      for (int i = 0; i < 3; ++i) y = below(y);
      for (int i = 0; i < 7 && !std::isinf(y); ++i, y = above(y)) {
        // Next to the smallest subnormal the steps down reach zero and negative values, which are
        // dropped.
        if (y > 0) xs.push_back(y);
      }
    }
  }
  expectExact(xs);
}

TEST(ShowDouble, AgreesWithTheExactRuleAtTheEnds) {
  std::vector<double> xs;
  for (std::uint64_t c = 1; c <= 3000; ++c) xs.push_back(fromBits(c));  // subnormals
  double x = maxDouble;
  for (int i = 0; i < 300; ++i, x = below(x)) xs.push_back(x);
  x = std::numeric_limits<double>::min();
  // The first step down from the smallest normal value enters the subnormals, so this covers the
  // boundary from below.
  for (int i = 0; i < 300; ++i, x = below(x)) xs.push_back(x);
  for (double y = 1; y <= 3000; ++y) xs.push_back(y);
  x = 9007199254740992.0;  // 2^53
  for (int i = 0; i < 300; ++i, x = below(x)) xs.push_back(x);
  expectExact(xs);
}

// Between 2^50 and 2^51 the spacing is 1/4: the values ending in .25 and .75
// are exact ties between two 17-digit candidates.
TEST(ShowDouble, AgreesWithTheExactRuleOnTies) {
  std::mt19937_64 random(3);
  std::vector<double> xs;
  for (int i = 0; i < 3000; ++i) {
    // Shifting by 15 leaves 49 random bits, so the sum stays below 2^50 + 2^49 and the quarters
    // added next are represented exactly.
    double whole = std::ldexp(1.0, 50) + static_cast<double>(random() >> 15);
    xs.push_back(whole + 0.25);
    xs.push_back(whole + 0.75);
  }
  expectExact(xs);
}

}  // namespace
