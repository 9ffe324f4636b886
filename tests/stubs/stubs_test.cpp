// The stub edition: the failure text of every placeholder, the operations
// that run over the placeholders, and the equality and rendering that it
// shares with the completed edition.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "prelude/error.hpp"
#include "prelude/show.hpp"
#include "vandrel/vandrel.hpp"

namespace {

using namespace vandrel;
using prelude::Text;

const std::string packageIdOfStubs = VANDREL_STUBS_PACKAGE_ID;

// The whole rendering of the failure of the placeholder at line:column.
std::string placeholderText(int line, int column) {
  return "Prelude.undefined\n"
         "CallStack (from HasCallStack):\n"
         "  error, called at prelude/src/error.cpp:78:14 in vandrel-prelude-0.1.0.0:Prelude.Error\n"
         "  undefined, called at src/Vandrel:" +
         std::to_string(line) + ":" + std::to_string(column) + " in " + packageIdOfStubs +
         ":Vandrel";
}

// The rendering of the ErrorCall that `use` raises; fails the test when it
// returns or raises anything else.
std::string failureOf(const std::function<void()>& use) {
  try {
    use();
  } catch (const prelude::ErrorCall& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("unexpected exception: ") + e.what();
  }
  return "no failure";
}

TEST(StubPackage, IdentifierIsVersionAndBuildIdentifier) {
  EXPECT_EQ(std::string(packageId()), packageIdOfStubs);
  const std::string prefix = "vandrel-0.1.0.0-";
  ASSERT_EQ(packageIdOfStubs.size(), prefix.size() + 22);
  EXPECT_EQ(packageIdOfStubs.substr(0, prefix.size()), prefix);
  for (char c : packageIdOfStubs.substr(prefix.size())) EXPECT_TRUE(std::isalnum(c)) << c;
}

const Arvore<Text> arvore = Nó(Folha<Text>(U"10"), U"1", Folha<Text>(U"teste"));
// Arguments that the completed operations would fail on: the placeholders
// never look at them.
const Expressão<std::int64_t> divisãoPorZero =
    Div(Constante<std::int64_t>(1), Constante<std::int64_t>(0));

struct PlaceholderCase {
  const char* name;
  std::function<void()> use;
  int line;
  int column;
};

const std::vector<PlaceholderCase> placeholderCases = {
    {"arvorePossui", [] { arvorePossui(arvore, Text(U"1")); }, 22, 16},
    {"convertString2MInt", [] { convertString2MInt(arvore); }, 30, 22},
    {"frutasDaArvore", [] { frutasDaArvore(arvore); }, 39, 18},
    {"eval", [] { eval(divisãoPorZero); }, 46, 8},
    {"safeEval", [] { safeEval(divisãoPorZero); }, 54, 12},
    {"fmap", [] { fmap([](std::int64_t x) { return x + 1; }, divisãoPorZero); }, 64, 10},
};

TEST(Placeholders, FailWithTheirOwnPosition) {
  for (const PlaceholderCase& c : placeholderCases) {
    SCOPED_TRACE(c.name);
    const std::string expected = placeholderText(c.line, c.column);
    EXPECT_EQ(failureOf(c.use), expected);
    // Every use fails again, with the same text.
    EXPECT_EQ(failureOf(c.use), expected);
  }
}

TEST(Placeholders, FailureCarriesMessageAndLocation) {
  try {
    eval(Constante<std::int64_t>(3));
    FAIL() << "eval returned";
  } catch (const prelude::ErrorCall& e) {
    EXPECT_EQ(e.message(), "Prelude.undefined");
    EXPECT_EQ(e.location(),
              placeholderText(46, 8).substr(std::string("Prelude.undefined\n").size()));
  }
}

TEST(OverPlaceholders, ReplaceValuesOfExpressionReachesFmap) {
  EXPECT_EQ(failureOf([] { replaceValues(std::int64_t{7}, divisãoPorZero); }),
            placeholderText(64, 10));
}

// Equality and rendering are the completed edition's own.
TEST(SharedOperations, ExpressionEqualityAndRendering) {
  const auto e = Div(Constante<std::int64_t>(9),
                     Soma(Constante<std::int64_t>(-3), Constante<std::int64_t>(4)));
  EXPECT_EQ(prelude::show(e), U"Div (Constante 9) (Soma (Constante (-3)) (Constante 4))");
  Text out;
  prelude::showsPrec(11, Constante<std::int64_t>(2), out);
  EXPECT_EQ(out, U"(Constante 2)");
  EXPECT_TRUE(e == Div(Constante<std::int64_t>(9),
                       Soma(Constante<std::int64_t>(-3), Constante<std::int64_t>(4))));
  EXPECT_FALSE(e == Div(Constante<std::int64_t>(9),
                        Soma(Constante<std::int64_t>(-3), Constante<std::int64_t>(5))));
  EXPECT_TRUE(e != Mul(Constante<std::int64_t>(9), Constante<std::int64_t>(0)));
  EXPECT_EQ(prelude::show(std::vector{Constante<std::int64_t>(1), Constante<std::int64_t>(2)}),
            U"[Constante 1,Constante 2]");
}

TEST(SharedOperations, TreeEqualityAndRendering) {
  EXPECT_EQ(prelude::show(arvore), U"Nó (Folha \"10\") \"1\" (Folha \"teste\")");
  const Arvore<std::optional<std::int64_t>> números = Nó(
      Folha<std::optional<std::int64_t>>(-1), std::nullopt, Folha<std::optional<std::int64_t>>(4));
  EXPECT_EQ(prelude::show(números), U"Nó (Folha (Just (-1))) Nothing (Folha (Just 4))");
  EXPECT_TRUE(arvore == Nó(Folha<Text>(U"10"), U"1", Folha<Text>(U"teste")));
  EXPECT_FALSE(arvore == Nó(Folha<Text>(U"10"), U"1", Folha<Text>(U"Teste")));
  EXPECT_TRUE(arvore != Folha<Text>(U"10"));
}

}  // namespace
