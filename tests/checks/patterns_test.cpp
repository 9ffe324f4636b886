// Patterns over the check tree, end to end: `vandrel-checks -l -p PATTERN`
// lists the cases a pattern selects, refuses one that does not parse and
// ends with the error of one that cannot be evaluated.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tasty/subprocess.hpp"

namespace {

using testing_support::runProgram;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The cases of the listing named by `selectors`: names of groups (all their
// cases) or of cases ("group.case"), separated by ","; "*" is every case.
std::vector<std::string> expand(const std::vector<std::string>& all, std::string_view selectors) {
  if (selectors == "*") return all;
  constexpr std::string_view root = "Testes da Vandrel.";
  std::vector<std::string> names;
  std::istringstream in{std::string(selectors)};
  for (std::string name; std::getline(in, name, ',');) names.push_back(std::string(root) + name);
  std::vector<std::string> out;
  for (const std::string& path : all) {
    for (const std::string& name : names) {
      if (path == name || path.starts_with(name + ".")) {
        out.push_back(path);
        break;
      }
    }
  }
  return out;
}

TEST(CheckPatterns, SelectRefuseOrFail) {
  const std::vector<std::string> all = lines(runProgram(VANDREL_CHECKS, {"-l"}).out);
  ASSERT_EQ(all.size(), 28u);
  const char* const refused = "option -p: Could not parse pattern";
  struct Case {
    const char* pattern;
    const char* selected;  // as expand() reads it; nullptr when the run fails
    const char* error;     // a part of the first line on standard error then
  } cases[] = {
      // Plain patterns: a substring of the full name; only the space is a blank.
      {"safeEval", "safeEval", nullptr},
      {"eval.Test 1", "eval.Test 1", nullptr},
      {"da Vandrel.show", "show", nullptr},
      {"test1",
       "Cesta.test1,show.test1,produtosCaros.test1,atualizaCatalogo.test1,somarCarrinho.test1",
       nullptr},
      {"eval\tTest", nullptr, refused},
      {"Test\n1", nullptr, refused},
      // Escapes of string literals, and of /.../.
      {R"($2 == "\97rvorePossui")", "arvorePossui", nullptr},
      {R"($NF == "Test\x20\&1" && $2 ~ /Eval/)", "safeEval.Test 1,functorEval.Test 1", nullptr},
      {R"($NF == "Test\SP\&2" && $2 ~ /eval/)", "eval.Test 2", nullptr},
      {R"($2 == "sh\  \\o157w")", "show", nullptr},
      {R"($NF == "test\o63" && $2 != "show" || $2 == "\^@")",
       "produtosCaros.test3,"
       "atualizaCatalogo.test3,somarCarrinho.test3",
       nullptr},
      {R"($2 == "\q")", nullptr, refused},
      {R"($2 == "\1114112")", nullptr, refused},
      {R"($2 ~ /E\val/)", nullptr, refused},
      {R"($2 ~ /\\/ || $2 ~ /\//)", "", nullptr},
      // One prefix '!' or '-' an operand; '$' applies to an atom or an opening.
      {"!!1", nullptr, refused},
      {"!-1", nullptr, refused},
      {"-!1", nullptr, refused},
      {"!(!/Cesta/)", "Cesta", nullptr},
      {"$$1", nullptr, refused},
      {"$-1", nullptr, refused},
      {"$!NF", nullptr, refused},
      {"!$1", "", nullptr},
      {R"($(NF-1) == "eval")", "eval", nullptr},
      // '~' and '!~' do not chain.
      {"$2 ~ /Eval/ ~ /1/", nullptr, refused},
      {"($2 ~ /Eval/) ~ /1/", "safeEval,functorEval", nullptr},
      // NF followed by digits; numbers too large for 64 bits wrap.
      {"NF1 == 31", "*", nullptr},
      {R"($NF007 == "Test 37")", "arvorePossui.Test 3,eval.Test 3", nullptr},
      {"NF == 18446744073709551619 && 9223372036854775808 < 0", "*", nullptr},
      // '&&' and '||' evaluate both sides.
      {R"(0 && "a" + 1)", nullptr, R"(the string "a" is not numeric)"},
      {"/Cesta/ || $2 + 1", nullptr, R"('+' needs a number, and "arvorePossui" is not one)"},
      // A string literal, or the text of a function, is never a number.
      {R"("1" + 1)", nullptr, R"('+' needs a number, and the string "1" is not numeric)"},
      {R"(-tolower("1"))", nullptr, R"('-' needs a number, and the string "1" is not numeric)"},
      {"substr($NF, 6) + 0", nullptr, R"(the string "1" is not numeric)"},
      // Case mapping of every character; substr from the start.
      {R"(toupper($2) == "SAFEEVAL")", "safeEval", nullptr},
      {R"(toupper("é") == "É" && tolower($2) == "cesta")", "Cesta", nullptr},
      {R"(substr($2, 0, 2) == "ev")", "eval", nullptr},
      {R"(substr($2, -1, 3) == "eva")", "eval", nullptr},
      {R"(substr($2, 5) == "Eval" && substr($NF, 2, 0) == "")", "safeEval", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const auto run = runProgram(VANDREL_CHECKS, {"-l", "-p", c.pattern});
    if (c.selected) {
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(lines(run.out), expand(all, c.selected));
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_PRED_FORMAT2(testing::IsSubstring, c.error, lines(run.err).at(0));
    }
  }
}

}  // namespace
