#include "tasty/pattern.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

std::string selection(const Pattern& pattern) {
  std::string bits;
  for (const Path& path : kPaths) bits += pattern.matches(path) ? '1' : '0';
  return bits;
}

TEST(Pattern, SelectsCases) {
  struct Case {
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
      {R"($"2" == "Unit")", "110000"},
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
      {R"(/b\c/)", "000001"},
      {"$1 ~ /s/ ~ /1/", "111000"},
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
      {R"("12" + 1 == 13)", "111111"},
      {R"(" -7 " + 0 == -7)", "111111"},
      // Functions. Characters are code points.
      {"length() == 11", "000010"},
      {"length($1) == 5", "111001"},
      {"length(12345) == 5", "111111"},
      {R"(toupper($2) == "UNIT")", "110000"},
      {R"(tolower($1) == "tests")", "111000"},
      {R"(toupper($1) == "ÁRVORE")", "000010"},
      {"match($0, /Unit/) == 7", "110000"},
      {"match($NF, /ç/) == 2", "000010"},
      {"match($2, /i/)", "110000"},
      {R"(substr($NF, 2) == "dd")", "100000"},
      {R"(substr($NF, 2, 2) == "çã")", "000010"},
      {R"(substr($1, 0, 2) == "T")", "111000"},
      {R"(substr($1, -1) == $1)", "111111"},
      {R"(substr($1, 2, 0) == "" && substr($1, 99) == "")", "111111"},
      {R"(substr($1, 3, 9223372036854775807) == substr($1, 3))", "111111"},
      {R"(substr($1, -9223372036854775807, 9223372036854775807) == "")", "111111"},
      {R"(length ($1) == 4 && substr ("abc", 2) == "bc")", "000100"},
      {R"(substr(substr("abcd", 2), 1 + 1, (1)) == "c")", "111111"},
      {"match(toupper($2), /NIT/) == 2", "110000"},
      // Escapes in strings.
      {R"($2 == "\Unit")", "110000"},
      {R"("a\"b\\" == "a" "\"" "b" "\\" && length("\n\t") == 2)", "111111"},
      {"  $2 ~ /ni/\t&&\n/add/ ", "100000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    try {
      EXPECT_EQ(selection(Pattern::parse(c.pattern)), c.selected);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

template <typename Error>
std::string failure(auto&& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "no failure";
}

TEST(Pattern, RefusesMalformedPatterns) {
  struct Case {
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
      {"/abc", "unterminated /.../ literal"},
      {R"(/abc\/)", "unterminated /.../ literal"},
      {"1 < 2 < 3", "comparisons cannot be chained"},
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
      {"99999999999999999999 > 1", "too large"},
      {"$1 @ 2", "unexpected character '@' (at column 4)"},
      {"\"é\" é", "unexpected character 'é' (at column 5)"},
      {std::string(10000, '(') + "1" + std::string(10000, ')'), "nested too deeply"},
      {std::string(10000, '!') + "1", "nested too deeply"},
      {std::string(10000, '$') + "0", "nested too deeply"},
      {std::string(5000, '-') + "1 == 1", "nested too deeply"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern.substr(0, 40));
    EXPECT_PRED_FORMAT2(testing::IsSubstring, c.message,
                        failure<PatternError>([&] { Pattern::parse(c.pattern); }));
  }
}

TEST(Pattern, NestingWithinTheLimitParses) {
  const std::string parens = std::string(900, '(') + "$1 == \"Root\"" + std::string(900, ')');
  EXPECT_EQ(selection(Pattern::parse(parens)), "000100");
  std::string ternaries;
  for (int i = 0; i < 300; ++i) ternaries += "0 ? 0 : ";
  EXPECT_EQ(selection(Pattern::parse(ternaries + "/Unit/")), "110000");
  EXPECT_EQ(selection(Pattern::parse(std::string(900, '!') + "/Unit/")), "110000");
}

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
  struct Case {
    const char* pattern;
    Path path;
    const char* message;
  } cases[] = {
      {"$1 + 1", {"Tests", "a"}, R"('+' needs a number, and "Tests" is not one)"},
      {"1 - $NF", {"Tests", "a"}, R"('-' needs a number, and "a" is not one)"},
      {"-$1", {"Tests", "a"}, R"("Tests" is not one)"},
      {R"("" + 1)", {"Tests", "a"}, R"("" is not one)"},
      {"$(-1)", {"Tests", "a"}, "a field index cannot be negative: $-1"},
      {"$-1", {"Tests", "a"}, "cannot be negative"},
      {"$(NF-3)", {"Tests", "a"}, "cannot be negative"},
      {"$$1", {"Tests", "a"}, R"(a field index needs a number, and "Tests" is not one)"},
      {R"(substr($1, "a"))", {"Tests", "a"}, "the start of substr needs a number"},
      {R"(substr($1, 1, "a"))", {"Tests", "a"}, "the length of substr needs a number"},
      {"$NF + 0", {"g", "99999999999999999999"}, "out of the range of 64-bit numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const Pattern pattern = Pattern::parse(c.pattern);
    EXPECT_PRED_FORMAT2(testing::IsSubstring, c.message,
                        failure<PatternEvalError>([&] { pattern.matches(c.path); }));
  }
}

TEST(Pattern, EvaluatesOnlyTheBranchesItNeeds) {
  const Path path = {"Tests", "a"};
  for (const char* text : {"1 || $1 + 1", "0 && $1 + 1", "1 ? 1 : $1 + 1", "0 ? $1 + 1 : 1"}) {
    SCOPED_TRACE(text);
    EXPECT_NO_THROW(Pattern::parse(text).matches(path));
  }
  // A text that is not a number compares as text: no failure.
  EXPECT_TRUE(Pattern::parse("$NF > 5").matches({"g", "99999999999999999999"}));
}

}  // namespace
