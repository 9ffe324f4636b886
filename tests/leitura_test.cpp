/*
 * Checks lerInteiro, which reads a whole text as one 64-bit integer and gives an empty optional
 * when the text does not fit its grammar. A table covers the accepted and refused spellings, and
 * two further tests cover inputs of great length: digits far beyond 64 bits, and parentheses a
 * million deep. A number that is too large is not refused but wraps modulo 2^64.
 */
#include "leitura.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "prelude/text.hpp"

namespace {

using vandrel::detail::lerInteiro;
using MInt = std::optional<std::int64_t>;

constexpr MInt none = std::nullopt;
constexpr std::int64_t min64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t max64 = std::numeric_limits<std::int64_t>::max();

// Blanks may stand around the number, inside parentheses and after the minus, but not after 0x or
// 0o. The minus belongs to the digits, so "(- 42)" is read and "-(42)" is not. Leading zeros stay
// decimal, and a fraction or exponent is refused even where the value is whole, as in "1.0".
// Wrapping gives 1 for 18446744073709551617, which is 2^64 + 1.
TEST(LerInteiro, Grammar) {
  struct Case {
    // An owning string keeps its length, so the last case can hold a NUL between its digits; built
    // from a plain literal, it would end at the NUL.
    std::u32string text;
    MInt value;
  } cases[] = {
      {U"42", 42},
      {U"  42  ", 42},
      {U"\t42\n", 42},
      {U"\v\f\r 42", 42},
      {U"-42", -42},
      {U"- 42", -42},
      {U"-\t 42", -42},
      {U"-0", 0},
      {U"(42)", 42},
      {U"( 42 )", 42},
      {U"((-42))", -42},
      {U"(- 42)", -42},
      {U" ( ( 7 ) ) ", 7},
      {U"-(42)", none},
      {U"(42", none},
      {U"42)", none},
      {U"()", none},
      {U"(()42)", none},
      {U"((42)", none},
      {U"(42))", none},
      {U"+42", none},
      {U"--42", none},
      {U"- -42", none},
      {U"-", none},
      {U"(-)", none},
      {U"42-", none},
      {U"007", 7},
      {U"0x1F", 31},
      {U"0X1f", 31},
      {U"0xaBcDeF", 0xABCDEF},
      {U"0x007", 7},
      {U"-0x10", -16},
      {U"0o17", 15},
      {U"0O17", 15},
      {U"0o007", 7},
      {U"0x", none},
      {U"0o", none},
      {U"0X ", none},
      {U"0x 1", none},
      {U"0o8", none},
      {U"0o18", none},
      {U"0xg", none},
      {U"0b101", none},
      {U"0x-1", none},
      {U"00x1", none},
      {U"x1", none},
      {U"1.5", none},
      {U"1.0", none},
      {U"1.", none},
      {U".5", none},
      {U"1e3", none},
      {U"1E3", none},
      {U"1e+3", none},
      {U"1_000", none},
      {U"1,000", none},
      {U"1 2", none},
      {U"(1) 2", none},
      {U"42abc", none},
      {U"", none},
      {U"   ", none},
      {U"teste", none},
      {U"prefeito", none},
      {U"!", none},
      {U"9223372036854775807", max64},
      {U"9223372036854775808", min64},
      {U"18446744073709551615", -1},
      {U"18446744073709551616", 0},
      {U"18446744073709551617", 1},
      {U"-9223372036854775808", min64},
      {U"-9223372036854775809", max64},
      {U"-18446744073709551615", 1},
      {U"0xFFFFFFFFFFFFFFFF", -1},
      {U"0x8000000000000000", min64},
      {U"0x10000000000000001", 1},
      {U"0o1777777777777777777777", -1},
      {U"000000000000000000000000000000042", 42},
      {U"42\u00A0", 42},
      {U"\u3000"
       U"42",
       42},
      {U"\u1680\u2000\u2005\u200A\u202F\u205F"
       U"42",
       42},
      {U"42\u2028", none},
      {U"42\u2029", none},
      {U"42\u0085", none},
      {U"\u200B"
       U"42",
       none},
      {U"\uFEFF"
       U"42",
       none},
      {U"\u0663", none},
      {U"4\u0663", none},
      {U"\uFF14\uFF12", none},  // full-width digits
      {U"\u221242", none},      // the minus sign U+2212
      {std::u32string(U"4\0"
                      U"2",
                      3),
       none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lerInteiro(c.text), c.value) << prelude::toUtf8(c.text);
  }
}

TEST(LerInteiro, ManyDigitsWrap) {
  // 10^40 mod 2^64, and a thousand nines: 10^1000 - 1 mod 2^64.
  std::u32string tenTo40 = U"1" + std::u32string(40, U'0');
  // The remainder is larger than max64, so the cast turns it into a negative number, just as the
  // reader must.
  EXPECT_EQ(lerInteiro(tenTo40), static_cast<std::int64_t>(13399722918938673152ull));
  // Works out the expected value with unsigned arithmetic, which wraps by definition; the same
  // loop on a signed type would overflow.
  std::uint64_t nines = 0;
  for (int i = 0; i < 1000; ++i) nines = nines * 10 + 9;
  EXPECT_EQ(lerInteiro(std::u32string(1000, U'9')), static_cast<std::int64_t>(nines));
}

// Reading one parenthesis per call could exhaust the stack at this depth.
TEST(LerInteiro, DeepParentheses) {
  constexpr std::size_t depth = 1'000'000;
  std::u32string text = std::u32string(depth, U'(') + U"-5" + std::u32string(depth, U')');
  EXPECT_EQ(lerInteiro(text), -5);
  // Without its last closing parenthesis the text is unbalanced by one, which shows only at the
  // very end, after the number has been read.
  text.pop_back();
  EXPECT_EQ(lerInteiro(text), none);
  EXPECT_EQ(lerInteiro(std::u32string(depth, U'(')), none);
}

}  // namespace
