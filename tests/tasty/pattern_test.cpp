/*
 * Checks the pattern language in two stages: Pattern::parse, which refuses bad syntax with
 * PatternError, and matches, which evaluates a pattern on one path and may throw PatternEvalError.
 * Accepted patterns are run by selection over the six paths of kPaths, and the resulting string of
 * digits is compared with the expected one, so those strings depend on the order of the paths.
 * Further tables cover string escapes, error messages with their columns, and evaluation failures.
 * The remaining tests probe deep nesting, very long flat patterns and the branches of a
 * conditional.
 */
#include "tasty/pattern.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "prelude/show.hpp"
#include "prelude/text.hpp"

namespace {

using tasty::Pattern;
using tasty::PatternError;
using tasty::PatternEvalError;
using Path = std::vector<std::string>;

// The paths every pattern of the table is tried against, in this order.
const std::vector<Path> kPaths = {
    {"Tests", "Unit", "add"},          // 0
    {"Tests", "Unit", "longer name"},  // 1
    {"Tests", "Props", "10"},          // 2
    {"Root", "9"},                     // 3
    {"Árvore", "ação"},                // 4
    {"a/b\\c", "0"},                   // 5
};

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Digit i of the result belongs to kPaths[i]. An evaluation error on one path escapes and no
// string is returned, so a pattern in the table must be evaluable on all six paths.
std::string selection(const Pattern& pattern) {
  std::string bits;
  for (const Path& path : kPaths) bits += pattern.matches(path) ? '1' : '0';
  return bits;
}

// A pattern without the signs of an expression is taken as a plain substring of $0, the components
// joined with dots. "0" therefore selects the two paths containing that digit, while "(0)" is an
// expression, is false, and selects none.
TEST(Pattern, SelectsCases) {
  // Comparison depends on what both sides look like. "$NF < 10" compares numbers where it can, so
  // 9 and 0 pass. Against the literal "10" the comparison is textual, and "9" is then greater.
  // Joining a field with "" has the same effect: 9 is not above 10, but the text "9" is, which
  // puts a 1 in the fourth place of that row.
  struct Case {
    // Operators bind in this order, loosest last: prefix, '+' and '-', concatenation, comparison,
    // logic, conditional. "1 + 2 3" is thus 3 joined with 3, giving "33", and "!1 + 1" is 0 + 1.
    // Number literals wrap at 64 bits: 99999999999999999999 less five times 2^64 is
    // 7766279631452241919. In "NF01" the digits are read as the number 1, so with two components
    // the result is 21.
    const char* pattern;
    const char* selected;  // one digit a path of kPaths
  } cases[] = {
      // Plain patterns: a substring of $0, blanks and dots included.
      {"", "111111"},
      {"Unit", "110000"},
      {"longer name", "010000"},
      {"s.U", "110000"},
      {"0", "001001"},
      {"ção", "000010"},
      {"-", "000000"},
      {"NF", "000000"},  // plain, though also a name of the language
      {"- 3 1", "000000"},
      // Fields, NF, $0.
      {R"($1 == "Tests")", "111000"},
      {R"($NF == "add")", "100000"},
      {"NF == 2", "000111"},
      {R"($(NF-1) == "Unit")", "110000"},
      {R"($(1+1) == "Unit")", "110000"},
      {R"($0 == "Tests.Unit.add")", "100000"},
      {"(NF)", "111111"},
      {"(0)", "000000"},
      // A field beyond NF reads as "" (and 0) yet counts as true.
      {R"($3 && $3 == "")", "000111"},
      {"$3 && $3 == 0", "000111"},
      {"!$4", "000000"},
      {"$9 + 1 == 1", "111111"},
      {R"($NF)", "111111"},  // a field is a text: "0" is true
      // Substring tests, not regular expressions, case-sensitive.
      {"$2 ~ /ni/", "110000"},
      {"$2 !~ /ni/", "001111"},
      {"/Props/", "001000"},
      {"/ção/", "000010"},
      {"/a.d/", "000000"},
      {"/unit/", "000000"},
      {R"(/\//)", "000001"},
      {R"(/\\/)", "000001"},
      {"($1 ~ /s/) ~ /1/", "111000"},
      // Logic.
      {"!/Unit/", "001111"},
      {"/Unit/ && /add/", "100000"},
      {"/add/ || /9/", "100100"},
      {"/add/ || /9/ && /Unit/", "100000"},
      {"!0", "111111"},
      {R"(!"")", "111111"},
      {R"("")", "000000"},
      {R"("x")", "111111"},
      {R"(NF == 3 ? $2 == "Unit" : $1 == "Root")", "110100"},
      {"NF == 3 ? 0 : NF == 2 ? /Root/ : 1", "000100"},  // right-associative
      {"NF == 3 ? /add/ : /9/ ? 1 : 0", "100100"},
      {"1 ? 0 ? 1 : 0 : 1", "000000"},
      {"1 || 0 && 0", "111111"},
      {"!1 + 1 == 1", "111111"},
      // One prefix '!' or '-' an operand, then perhaps '$'.
      {"!(!/Unit/)", "110000"},
      {"!$1", "000000"},
      {"-(-NF) == 3", "111000"},
      {"1 - -1 == 2", "111111"},
      {R"(!$(NF-1) == 0 && $(NF - 1) != "")", "111111"},
      {"1 - 1 - 1 == -1", "111111"},
      {R"((1 ? 2 : 3) 4 == "24")", "111111"},
      // Concatenation binds tighter than comparison, looser than '+'.
      {R"($1 $2 == "TestsUnit")", "110000"},
      {R"($1 "." $2 == "Root.9")", "000100"},
      {R"(1 2 == 12)", "111111"},
      {R"((-3) 1 == "-31")", "111111"},
      {R"(1 + 2 3 == "33")", "111111"},
      {R"(1 !0 == "11")", "111111"},
      {R"($1 /Unit/ == "Tests1")", "110000"},
      // Numbers and numeric-looking fields compare as numbers, other texts
      // character by character.
      {"$NF < 10", "000101"},
      {"$NF == 10 - 1", "000100"},
      {R"($NF "" > 10)", "110110"},
      {R"("10" < "9")", "111111"},
      {R"($1 < $2)", "110000"},
      {"$NF == 0", "000001"},
      {R"($NF <= "10")", "001001"},
      {R"($NF >= 10)", "111010"},
      {R"($NF != 9)", "111011"},
      // Arithmetic: whole numbers that wrap; number-like texts take part.
      {"- 3 + 4 == 1", "111111"},
      {"9223372036854775807 + 1 < 0", "111111"},
      {"-(-9223372036854775807 - 1) < 0", "111111"},
      {"9223372036854775808 < 0", "111111"},
      {"18446744073709551617 == 1", "111111"},
      {"99999999999999999999 == 7766279631452241919", "111111"},
      // A field that looks like a whole number is one; a concatenation too.
      {"$NF ~ /1/ ? $NF + 1 == 11 : 0", "001000"},
      {"(1 2) + 1 == 13", "111111"},
      // NF followed directly by digits: NF joined with the number.
      {"NF1 == 31", "111000"},
      {"NF01 == 21", "000111"},
      {R"($NF007 == "add7")", "100000"},
      // Functions. Characters are code points.
      {"length() == 11", "000010"},
      {"length($1) == 5", "111001"},
      {"length(12345) == 5", "111111"},
      {R"(toupper($2) == "UNIT")", "110000"},
      {R"(tolower($1) == "tests")", "111000"},
      {R"(toupper($1) == "ÁRVORE")", "000010"},
      {R"(toupper($NF) == "AÇÃO" && tolower($1) == "árvore")", "000010"},
      {"match($0, /Unit/) == 7", "110000"},
      {"match($NF, /ç/) == 2", "000010"},
      {"match($2, /i/)", "110000"},
      {R"(substr($NF, 2) == "dd")", "100000"},
      {R"(substr($NF, 2, 2) == "çã")", "000010"},
      {R"(substr($1, 0, 2) == "Te")", "111000"},
      {R"(substr($1, -1, 3) == "Tes")", "111000"},
      {R"(substr($1, -1) == $1)", "111111"},
      {R"(substr($1, 2, 0) == "" && substr($1, 99) == "")", "111111"},
      {R"(substr($1, 3, 9223372036854775807) == substr($1, 3))", "111111"},
      {R"(substr($1, -9223372036854775807, 9223372036854775807) == $1)", "111111"},
      {R"(substr($1, 9223372036854775808, 2) == substr($1, 1, 2))", "111111"},
      {R"(substr($1, 9223372036854775807) == "")", "111111"},
      {R"(length ($1) == 4 && substr ("abc", 2) == "bc")", "000100"},
      {R"(substr(substr("abcd", 2), 1 + 1, (1)) == "c")", "111111"},
      {"match(toupper($2), /NIT/) == 2", "110000"},
      // Escapes in strings (see also StringEscapes).
      {R"("a\"b\\" == "a" "\"" "b" "\\" && length("\n\t") == 2)", "111111"},
      {"  $2 ~ /ni/\t&&\n/add/ ", "100000"},
  };
  // Positions in the function rows start at 1: "Tests." takes six characters, so match finds Unit
  // at 7. A start below 1 is raised to 1 before the length is applied, which makes substr("Tests",
  // -1, 3) equal to "Tes" and not "T".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // Both parsing and matching can throw. Catching here turns that into a failure of this row,
    // with its pattern in the trace, and the later rows still run.
    try {
      EXPECT_EQ(selection(Pattern::parse(c.pattern)), c.selected);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

// A string literal stands for the text its escapes spell: those of the
// platform's text literals.
TEST(Pattern, StringEscapes) {
  using namespace std::literals;
  // Numeric escapes take the longest run of digits and names the longest match, and \& adds
  // nothing but ends either. Without it, \x20\&1 would be read as \x201, and \SO\&H as the single
  // character \SOH.
  struct Case {
    const char* literal;  // between the double quotes
    // Expected texts that contain a NUL need the sv suffix, which keeps the literal's full length;
    // built from a plain pointer, the view would stop at the first NUL.
    std::u32string_view text;
  } cases[] = {
      {R"(\n\t\\\"\')", U"\n\t\\\"'"},
      {R"(\a\b\f\r\v)", U"\a\b\f\r\v"},
      {R"(\65\x41\xfF\o101)", U"AA\u00FFA"},
      {R"(\x201\x20\&1)", U"\u0201 1"},  // the longest run of digits
      {R"(\0000065\1234\&5)", U"A\u04D25"},
      {R"(\1114111\x10FFFF\o4177777)", U"\U0010FFFF\U0010FFFF\U0010FFFF"},
      {R"(a\&b\&)", U"ab"},
      {R"(\SOH\SO\&H\SO)", U"\x01\x0EH\x0E"},
      {R"(\^@\^A\^Z\^[\^\\^]\^^\^_)", U"\0\x01\x1A\x1B\x1C\x1D\x1E\x1F"sv},
      {R"(\NUL\STX\ETX\EOT\ENQ\ACK\BEL\BS\HT\LF\VT\FF\CR\SI\DLE)",
       U"\0\x02\x03\x04\x05\x06\a\b\t\n\v\f\r\x0F\x10"sv},
      {R"(\DC1\DC2\DC3\DC4\NAK\SYN\ETB\CAN\EM\SUB\ESC\FS\GS\RS\US\SP\DEL)",
       U"\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F \x7F"},
      // Gaps of blanks between two backslashes.
      {"a\\ \t\n\\b\\\u3000\\", U"ab"},
      // Other characters stand for themselves.
      {"é\t", U"é\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.literal);
    // The literal becomes the right side of a comparison with $1, and the expected text is the
    // only component of the path. The two are equal only if the escapes were decoded exactly.
    const std::string pattern = std::string("$1 == \"") + c.literal + "\"";
    EXPECT_TRUE(Pattern::parse(pattern).matches({prelude::toUtf8(c.text)}));
  }
}

// What the platform's rendering of a text writes reads back as that text.
TEST(Pattern, StringLiteralsReadTheRenderingOfTexts) {
  std::u32string all;
  // These 256 characters include NUL, the other control characters, the double quote and the
  // backslash.
  for (char32_t c = 0; c < 0x100; ++c) all.push_back(c);
  // The shorter texts put characters side by side whose escapes could run together: code 14 before
  // H, or a numeric escape before a digit. One literal is split in two because C++ would otherwise
  // read the 1 as part of \x7F.
  const std::u32string texts[] = {all,
                                  U"\x0EH",
                                  U"\x0E\x0E",
                                  U"\u00E91",
                                  U"\U0010FFFF9",
                                  U"\x7F"
                                  U"1",
                                  U"\\\"&",
                                  U""};
  for (const std::u32string& text : texts) {
    const std::string pattern = "$1 == " + prelude::toUtf8(prelude::show(text));
    SCOPED_TRACE(pattern);
    EXPECT_TRUE(Pattern::parse(pattern).matches({prelude::toUtf8(text)}));
    // Shows that the comparison can fail, so the check above does not pass merely because the
    // pattern is true for everything.
    EXPECT_FALSE(Pattern::parse(pattern).matches({prelude::toUtf8(text) + "x"}));
  }
}

// Error is named by the caller. An exception of another type is not caught, so it reaches the test
// framework and fails the test instead of passing as the expected kind.
template <typename Error>
std::string failure(auto&& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  // This text contains none of the expected message parts, so a pattern that is wrongly accepted
  // fails the substring check.
  return "no failure";
}

TEST(Pattern, RefusesMalformedPatterns) {
  struct Case {
    // A std::string and not a pointer, because some rows are generated and one contains a NUL,
    // which needs an explicit length to survive.
    std::string pattern;
    const char* message;  // a part of the message
  } cases[] = {
      {"(length)", "length() or length(e)"},
      {"length == 3", "length() or length(e) (at column 1)"},
      {"toupper == 1", "parentheses"},
      {"(- 3 1)", "concatenation cannot start with a prefix '-'"},
      {"- 3 1 == 0", "concatenation cannot start with a prefix '-'"},
      {R"(-3 "x")", "concatenation cannot start"},
      {"-$1 $2", "concatenation cannot start"},
      {R"($1 ~ "x")", "the right side of '~' must be a /.../ literal (at column 6)"},
      {"$1 !~ $2", "the right side of '!~' must be a /.../ literal"},
      {R"(match($1, "x"))", "must be a /.../ literal"},
      {"(1", "expected ')'"},
      {"((1)", "expected ')'"},
      {"1)", "unexpected ')' (at column 2)"},
      {"()", "expected an operand, found ')'"},
      {"length(", "expected an operand"},
      {"substr($1)", "expected ','"},
      {"substr($1, 1, 2, 3)", "expected ')'"},
      {R"("abc)", "unterminated string (at column 1)"},
      {R"(1 == "abc\)", "unterminated string (at column 6)"},
      {R"("a\ )", "unterminated string (at column 1)"},
      // Escapes in strings: only those of the platform's text literals.
      {R"("\q")", R"(unknown escape '\q' in a string (at column 2))"},
      {R"("ab\x")", R"(unknown escape '\x')"},
      {R"("\o8")", R"(unknown escape '\o')"},
      {R"("\X41")", R"(unknown escape '\X')"},
      {R"("\^a")", R"(unknown escape '\^')"},
      {R"("\S")", R"(unknown escape '\S')"},
      {R"("\1114112")",
       R"(escape '\1114112' is beyond the last character (\1114111) (at column 2))"},
      {R"("\x110000")", "beyond the last character"},
      {R"("é\99999999999999999999")", "beyond the last character (\\1114111) (at column 3)"},
      {R"("a\ b")", R"(a gap of blanks in a string must end with '\' (at column 3))"},
      {"/abc", "unterminated /.../ literal"},
      {R"(/abc\/)", "unterminated /.../ literal"},
      {R"(/b\c/)",
       R"(unknown escape '\c' in a /.../ literal; only \/ and \\ are escapes (at column 3))"},
      {R"($2 == "\Unit")", R"(unknown escape '\U' in a string (at column 8))"},
      {"1 < 2 < 3", "comparisons cannot be chained"},
      {"$1 ~ /a/ ~ /b/",
       "'~' and '!~' cannot be chained; put the first test in parentheses (at column 10)"},
      {"$1 !~ /a/ ~ /b/", "cannot be chained"},
      {"/a/ ~ /b/ !~ /c/", "cannot be chained"},
      // One prefix '!' or '-' an operand; '$' applies to an atom or an opening.
      {"!!1",
       "an operand takes one prefix '!' or '-' at most; put the inner one in parentheses (at "
       "column 2)"},
      {"!-1", "one prefix"},
      {"-!1", "one prefix"},
      {"(1 - - -1)", "one prefix"},
      {"!$!1", "'$' applies to an atom or a parenthesised expression, not to '!'"},
      {"$$1", "'$' applies to an atom or a parenthesised expression, not to '$' (at column 2)"},
      {"$-1", "not to '-'"},
      {"$!NF", "not to '!'"},
      // A tab or a line break makes a pattern an expression.
      {"longer\tname", "unknown name 'longer' (at column 1)"},
      {"Unit\n", "unknown name 'Unit'"},
      {"1 == 1 != 0", "comparisons cannot be chained"},
      {"1 +", "expected an operand (at the end of the pattern)"},
      {"1 &&", "expected an operand"},
      {"1 ||", "expected an operand"},
      {"!", "expected an operand"},
      {"$", "expected an operand"},
      {"1 ?", "expected an operand"},
      {"1 ? 2", "expected the ':' of 'c ? a : b'"},
      {"1 ? 2 :", "expected an operand"},
      {"1 : 2", "unexpected ':'"},
      {"1 ? 2 : 3 : 4", "unexpected ':'"},
      {"(1 ? 2) : 3", "expected the ':' of 'c ? a : b' (at column 7)"},
      {"(1, 2)", "unexpected ','"},
      {"toupper(1, 2)", "expected ')' after the argument, found ','"},
      {"toupper(1", "expected ')' after the arguments (at the end of the pattern)"},
      {"$1 ~ /T/ < 1", "unexpected '<'"},
      {R"($1 ~ /T/ "s")", "unexpected '\"s\"'"},
      {"~ /x/", "expected an operand, found '~'"},
      {"1 = 1", "equality is '=='"},
      {"1 & 1", "'&&'"},
      {"1 | 1", "'||'"},
      {"x + 1", "unknown name 'x'"},
      {"foo(1)", "unknown name 'foo'"},
      {"1.5 > 1", "whole numbers"},
      {"$1 @ 2", "unexpected character '@' (at column 4)"},
      {"\"é\" é", "unexpected character 'é' (at column 5)"},
      // Control characters are written as escapes, so that none cuts the message.
      {std::string("1 \0", 3), R"(unexpected character '\NUL' (at column 3))"},
      {"\"\x01\\q\"", R"(unknown escape '\q' in a string (at column 3))"},
      {"(\"\x01\\q\"", R"(unknown escape '\q' in a string (at column 4))"},
      {"$1 ~ /T/ \"\n\"", R"(unexpected '"\n"' (at column 10))"},
      {std::string(10000, '(') + "1" + std::string(10000, ')'), "nested too deeply"},
      {repeat("!(", 5000) + "1", "nested too deeply"},
      {repeat("$(", 5000) + "0", "nested too deeply"},
      {repeat("-(", 5000) + "1 == 1", "nested too deeply"},
  };
  for (const Case& c : cases) {
    // The generated patterns run to thousands of characters, so the trace shows only the first 40
    // bytes.
    SCOPED_TRACE(c.pattern.substr(0, 40));
    EXPECT_PRED_FORMAT2(testing::IsSubstring, c.message,
                        failure<PatternError>([&] { Pattern::parse(c.pattern); }));
    // The column carried is the one the message names.
    try {
      // Parsed a second time to get at the exception object, since failure returns only its text.
      // If nothing is thrown, the check above has already failed.
      Pattern::parse(c.pattern);
    } catch (const PatternError& e) {
      // Columns count code points from 1, so the pattern is decoded before it is measured. In the
      // row that ends with a bare é, that letter is in column 5, although it is the sixth byte.
      // One past the last character stands for the end: "1 +" has three characters, and its
      // missing operand is reported at 4.
      const std::size_t end = prelude::fromUtf8(c.pattern).size() + 1;
      // The bounds are fatal because the wording below is chosen by comparing the column with the
      // end.
      ASSERT_GE(e.column(), 1u);
      ASSERT_LE(e.column(), end);
      const std::string where = e.column() == end
                                    ? " (at the end of the pattern)"
                                    : " (at column " + std::to_string(e.column()) + ")";
      EXPECT_TRUE(std::string_view(e.what()).ends_with(where)) << e.what();
    }
  }
}

TEST(Pattern, NestingWithinTheLimitParses) {
  // The depth is limited, so these counts stay below the limit, while the 10000 parentheses of the
  // refused patterns exceed it.
  const std::string parens = std::string(900, '(') + "$1 == \"Root\"" + std::string(900, ')');
  EXPECT_EQ(selection(Pattern::parse(parens)), "000100");
  std::string ternaries;
  // The conditional is right-associative, so each piece puts the rest of the pattern into the else
  // branch of the one before. All conditions are 0, which leaves the final /Unit/ to decide.
  for (int i = 0; i < 300; ++i) ternaries += "0 ? 0 : ";
  EXPECT_EQ(selection(Pattern::parse(ternaries + "/Unit/")), "110000");
  // An even number of negations cancels out, so the selection is that of /Unit/ alone.
  EXPECT_EQ(selection(Pattern::parse(repeat("!(", 450) + "/Unit/" + std::string(450, ')'))),
            "110000");
}

// A chain of 200000 operators is long but not nested, so it must neither hit the depth limit nor
// use stack for each operator. The totals prove that nothing is dropped: 1 plus 200000 ones is
// 200001, and the empty string joined with 200000 letters has length 200000.
TEST(Pattern, LongFlatPatternsEvaluateWithoutRecursion) {
  std::string sum = "1";
  std::string words = R"("")";
  for (int i = 0; i < 200000; ++i) {
    sum += " + 1";
    words += R"( "a")";
  }
  EXPECT_TRUE(Pattern::parse(sum + " == 200001").matches({"g", "c"}));
  EXPECT_TRUE(Pattern::parse("length(" + words + ") == 200000").matches({"g", "c"}));
}

TEST(Pattern, EvaluationErrors) {
  // A field or a number joined from digits can take part in arithmetic, but a string literal or a
  // function's result cannot, even if it reads "1". A field beyond 64 bits is an error, whereas a
  // number literal of that size wraps. The path belongs to the row because the messages quote its
  // fields, and because NF decides cases such as $(NF-3), which is -1 with two components.
  struct Case {
    const char* pattern;
    Path path;
    const char* message;
  } cases[] = {
      {"$1 + 1", {"Tests", "a"}, R"('+' needs a number, and "Tests" is not one)"},
      {"1 - $NF", {"Tests", "a"}, R"('-' needs a number, and "a" is not one)"},
      {"-$1", {"Tests", "a"}, R"("Tests" is not one)"},
      // A string literal, or the text a function gives, is never a number.
      {R"("" + 1)", {"Tests", "a"}, R"('+' needs a number, and the string "" is not numeric)"},
      {R"("1" + 1)", {"Tests", "a"}, R"(the string "1" is not numeric)"},
      {R"(-tolower("1"))",
       {"Tests", "a"},
       R"('-' needs a number, and the string "1" is not numeric)"},
      {"toupper(1) - 1", {"Tests", "a"}, R"(the string "1" is not numeric)"},
      {"substr(12, 1) + 0", {"Tests", "a"}, R"(the string "12" is not numeric)"},
      {R"($"2")",
       {"Tests", "a"},
       R"(a field index needs a number, and the string "2" is not numeric)"},
      {R"(substr($1, "1"))",
       {"Tests", "a"},
       R"(the start of substr needs a number, and the string "1")"},
      // '&&' and '||' evaluate both sides.
      {R"(0 && "a" + 1)", {"Tests", "a"}, R"(the string "a" is not numeric)"},
      {"1 || $1 + 1", {"Tests", "a"}, R"("Tests" is not one)"},
      {"$1 + 1 || 1", {"Tests", "a"}, R"("Tests" is not one)"},
      {"$(-1)", {"Tests", "a"}, "a field index cannot be negative: $-1"},
      {"$(NF-3)", {"Tests", "a"}, "cannot be negative"},
      {"$($1)", {"Tests", "a"}, R"(a field index needs a number, and "Tests" is not one)"},
      {R"(substr($1, "a"))", {"Tests", "a"}, "the start of substr needs a number"},
      {R"(substr($1, 1, "a"))", {"Tests", "a"}, "the length of substr needs a number"},
      {"$NF + 0", {"g", "99999999999999999999"}, "out of the range of 64-bit numbers"},
      {"$NF + 0", {"g", std::string("a\0\x1B", 3)}, R"(and "a\NUL\ESC" is not one)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // Parsed outside the lambda, so that only errors raised during evaluation are compared with
    // the message.
    const Pattern pattern = Pattern::parse(c.pattern);
    EXPECT_PRED_FORMAT2(testing::IsSubstring, c.message,
                        failure<PatternEvalError>([&] { pattern.matches(c.path); }));
  }
}

TEST(Pattern, ConditionalEvaluatesOnlyTheBranchItTakes) {
  const Path path = {"Tests", "a"};
  // In both patterns the branch not taken adds 1 to "Tests", which would throw if it were
  // evaluated. This differs from '&&' and '||', which evaluate both sides.
  for (const char* text : {"1 ? 1 : $1 + 1", "0 ? $1 + 1 : 1"}) {
    SCOPED_TRACE(text);
    EXPECT_NO_THROW(Pattern::parse(text).matches(path));
  }
  // A text that is not a number compares as text: no failure.
  EXPECT_TRUE(Pattern::parse("$NF > 5").matches({"g", "99999999999999999999"}));
}

}  // namespace
