/*
 * Checks the textual form of integers, booleans, optionals, lists and texts, and the conversion
 * between Text and UTF-8. The cases centre on when the surrounding precedence calls for
 * parentheses and on which characters must be escaped so that the result reads back unambiguously.
 */
#include "prelude/show.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>
#include "support/rendered.hpp"

namespace {

using prelude::show;
using prelude::Text;

// Only negatives are wrapped, from precedence 7 on. The minimum has a row because its magnitude
// does not fit in the signed type.
TEST(ShowInteger, DecimalWithParenthesesForNegativesAbovePrecedenceSix) {
  struct Case {
    std::int64_t d;
    std::int64_t x;
    const char* text;
  } cases[] = {
      {0, 0, "0"},
      {11, 5, "5"},
      {0, -5, "-5"},
      {6, -5, "-5"},
      {7, -5, "(-5)"},
      {11, -42, "(-42)"},
      {-3, -1, "-1"},
      {0, std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
      {11, std::numeric_limits<std::int64_t>::min(), "(-9223372036854775808)"},
      {0, std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
  };
  for (const Case& c : cases) EXPECT_EQ(rendered(c.d, c.x), c.text) << c.x << " at " << c.d;
}

TEST(ShowBool, TrueAndFalse) {
  EXPECT_EQ(prelude::toUtf8(show(true)), "True");
  EXPECT_EQ(prelude::toUtf8(show(false)), "False");
}

// The inner value is shown as an argument, so -3 has parentheses even at precedence 0, while the
// outer pair appears only from 11. The third argument is text expected after the rendering.
TEST(ShowOptional, NothingBareJustParenthesisedFromElevenOn) {
  using Opt = std::optional<std::int64_t>;
  EXPECT_EQ(rendered(0, Opt{}), "Nothing");
  EXPECT_EQ(rendered(11, Opt{}), "Nothing");
  EXPECT_EQ(rendered(0, Opt{3}), "Just 3");
  EXPECT_EQ(rendered(10, Opt{3}), "Just 3");
  EXPECT_EQ(rendered(11, Opt{3}), "(Just 3)");
  EXPECT_EQ(rendered(0, Opt{-3}), "Just (-3)");
  EXPECT_EQ(rendered(11, Opt{-3}, U"!"), "(Just (-3))!");
  EXPECT_EQ(rendered(-1, Opt{7}), "Just 7");
}

// Elements are shown as if at precedence 0, so -2 and "Just 4" stay bare even when the list itself
// is at 11.
TEST(ShowList, BracketsCommasNoBlanks) {
  EXPECT_EQ(rendered(0, std::vector<std::int64_t>{}), "[]");
  EXPECT_EQ(rendered(11, std::vector<std::int64_t>{1, -2, 3}), "[1,-2,3]");
  EXPECT_EQ(rendered(0, std::vector<std::optional<std::int64_t>>{std::nullopt, 4}),
            "[Nothing,Just 4]");
}

// An empty escape \& separates an escape from a character that would extend it: \SO before H would
// read as \SOH, and \243 before 1 as \2431. Before "h" or "a" none is needed. Some inputs are
// split into two literals because a C++ hex escape would swallow the digit that follows.
TEST(ShowText, Escapes) {
  struct Case {
    Text text;
    const char* rendering;
  } cases[] = {
      {U"", R"("")"},
      {U"Ignorar", R"("Ignorar")"},
      {U"a\"b", R"("a\"b")"},
      {U"back\\slash", R"("back\\slash")"},
      {U" ~", R"(" ~")"},
      {U"\x7F", R"("\DEL")"},
      {U"\a\b\t\n\v\f\r", R"("\a\b\t\n\v\f\r")"},
      {U"\x0E", R"("\SO")"},
      {U"\x0EH", R"("\SO\&H")"},
      {U"\x0Eh", R"("\SOh")"},
      {U"\x0E\x0E", R"("\SO\SO")"},
      {Text(1, U'\0'), R"("\NUL")"},
      {U"\x01\x06\x0F\x10\x1B\x1F", R"("\SOH\ACK\SI\DLE\ESC\US")"},
      {U"N\u00F3", R"("N\243")"},
      {U"\u00F3"
       U"1",
       R"("\243\&1")"},
      {U"\u00F3"
       U"a",
       R"("\243a")"},
      {U"\u00F3\u00F3", R"("\243\243")"},
      {U"\x80", R"("\128")"},
      {U"\U0001F600", R"("\128512")"},
      {U"\x7F"
       U"1",
       R"("\DEL1")"},
      {U"\x01"
       U"1",
       R"("\SOH1")"},
  };
  for (const Case& c : cases) EXPECT_EQ(prelude::toUtf8(show(c.text)), c.rendering);
}

TEST(ShowText, PrecedenceAndRemainderAreNotLookedAt) {
  EXPECT_EQ(rendered(11, Text(U"x"), U"!"), R"("x"!)");
}

TEST(Utf8, RoundTripAndReplacement) {
  // Covers characters of one, two, three and four UTF-8 bytes.
  Text text = U"Nó \u3000 \U0001F600";
  EXPECT_EQ(prelude::fromUtf8(prelude::toUtf8(text)), text);
  EXPECT_EQ(prelude::toUtf8(U"N\u00F3"), "N\xC3\xB3");
  // The byte 0xFF never occurs in UTF-8 and becomes U+FFFD, with the text around it kept. The
  // literal is split because "b" is also a hex digit.
  EXPECT_EQ(prelude::fromUtf8("a\xFF"
                              "b"),
            U"a\uFFFDb");
  // A lone surrogate has no UTF-8 form, so the three bytes of U+FFFD take its place.
  EXPECT_EQ(prelude::toUtf8(Text(1, char32_t{0xD800})), "\xEF\xBF\xBD");
}

}  // namespace
