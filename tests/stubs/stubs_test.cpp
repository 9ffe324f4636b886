// The stub edition: the failure text of every placeholder, the operations
// that run over the placeholders, and the equality and rendering that it
// shares with the completed edition.
#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "prelude/error.hpp"
#include "prelude/show.hpp"
#include "vandrel/vandrel.hpp"

namespace {

using namespace vandrel;
using prelude::Text;

// The build has to define the macro as a string literal. The expected failure texts below embed
// this value, so a wrong identifier breaks nearly all the placeholder rows as well as the package
// test.
const std::string packageIdOfStubs = VANDREL_STUBS_PACKAGE_ID;

// The whole rendering of the failure of the placeholder at line:column.
std::string placeholderText(int line, int column) {
  // The `error` frame is fixed, and only the `undefined` frame varies: (46, 8) gives
  // "src/Vandrel:46:8 in " followed by the package identifier. The text has no newline at its end.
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
  // Nothing is asserted here. A use that returns or raises another standard exception yields a
  // text that differs from the expected one, and the caller's comparison then fails. The ErrorCall
  // handler comes first so that it is tried before the general one.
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
  // The prefix has 16 characters, so the whole identifier must have 38. The assertion is fatal
  // because `substr(prefix.size())` below would throw on a string shorter than the prefix.
  ASSERT_EQ(packageIdOfStubs.size(), prefix.size() + 22);
  EXPECT_EQ(packageIdOfStubs.substr(0, prefix.size()), prefix);
  for (char c : packageIdOfStubs.substr(prefix.size())) EXPECT_TRUE(std::isalnum(c)) << c;
}

const Arvore<Text> arvore = Nó(Folha<Text>(U"10"), U"1", Folha<Text>(U"teste"));
// Arguments that the completed operations would fail on: the placeholders
// never look at them.
const Expressão<std::int64_t> divisãoPorZero =
    Div(Constante<std::int64_t>(1), Constante<std::int64_t>(0));

const Cesta alface{{U"Alface", U"Ovo"}, 2.5};
// A price that `==` cannot tell from 0.0; a lost sign shows up only in the bitwise comparison of
// expectSameBasket.
const Cesta repolho{{U"Repolho"}, -0.0};
// With a NaN price this basket is unequal even to itself, so tests that expect it back unchanged
// must compare bits.
const Cesta nada{{}, std::numeric_limits<double>::quiet_NaN()};

// `use` is run more than once, so it must not depend on state that an earlier run changed.
// `expected` is the entire text, not a part of it.
struct FailureCase {
  const char* name;
  std::function<void()> use;
  std::string expected;
};

void expectFailures(const std::vector<FailureCase>& cases) {
  for (const FailureCase& c : cases) {
    // The trace names the row in a failure message. The checks below are not fatal, so one wrong
    // row does not hide those after it.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failureOf(c.use), c.expected);
    // Every use fails again, with the same text.
    EXPECT_EQ(failureOf(c.use), c.expected);
  }
}

// No two rows share a position, so a placeholder that failed through another one would be caught
// by its numbers. The positions are part of the expected text and have to follow the placeholders
// when those move.
TEST(Placeholders, FailWithTheirOwnPosition) {
  expectFailures({
      {"arvorePossui", [] { arvorePossui(arvore, Text(U"1")); }, placeholderText(22, 16)},
      {"convertString2MInt", [] { convertString2MInt(arvore); }, placeholderText(30, 22)},
      {"frutasDaArvore", [] { frutasDaArvore(arvore); }, placeholderText(39, 18)},
      {"eval", [] { eval(divisãoPorZero); }, placeholderText(46, 8)},
      {"safeEval", [] { safeEval(divisãoPorZero); }, placeholderText(54, 12)},
      {"fmap", [] { fmap([](std::int64_t x) { return x + 1; }, divisãoPorZero); },
       placeholderText(64, 10)},
      {"<>", [] { alface + repolho; }, placeholderText(77, 12)},
      {"mempty", [] { mempty(); }, placeholderText(80, 12)},
      {"show", [] { prelude::show(alface); }, placeholderText(89, 10)},
      {"produtosCaros",
       [] {
         produtosCaros({alface, repolho}, 1.0);
       },
       placeholderText(97, 17)},
      {"atualizaCatalogo", [] { atualizaCatalogo({}); }, placeholderText(106, 20)},
      {"somarCarrinho", [] { somarCarrinho({}); }, placeholderText(111, 17)},
  });
}

// The operations written over the placeholders reach the placeholder's own
// failure, or succeed where they need none of them.
TEST(OverPlaceholders, FailWithThePlaceholderTheyReach) {
  const std::string combine = placeholderText(77, 12);
  const std::string show = placeholderText(89, 10);
  // An empty mconcat reports the position of mempty. With a single basket it already reports that
  // of the combination, so a combination is reached there too, and its failure comes before that
  // of mempty. Replacing values (`<$`) reports the position of fmap.
  expectFailures({
      {"sconcat of two", [] { sconcat(alface, std::vector{repolho}); }, combine},
      {"sconcat of three",
       [] {
         // Whichever pair is combined first, the failure is the same, so this row does not fix the
         // direction of the fold.
         sconcat(alface, std::vector{repolho, nada});
       },
       combine},
      {"mconcat of none", [] { mconcat(std::vector<Cesta>{}); }, placeholderText(80, 12)},
      {"mconcat of one", [] { mconcat(std::vector{alface}); }, combine},
      {"mconcat of two",
       [] {
         mconcat(std::vector{alface, repolho});
       },
       combine},
      {"mappend", [] { mappend(alface, repolho); }, combine},
      {"stimes 0", [] { stimes(0, alface); }, "stimes: positive multiplier expected"},
      {"stimes -1", [] { stimes(-1, alface); }, "stimes: positive multiplier expected"},
      {"stimes 2", [] { stimes(2, alface); }, combine},
      {"stimes 5u", [] { stimes(5u, alface); }, combine},
      {"showsPrec 0",
       [] {
         // The text is discarded here, as only the failure counts. The rows with 0, 11 and -1 show
         // that the precedence makes no difference to it.
         prelude::Text out;
         prelude::showsPrec(0, alface, out);
       },
       show},
      {"showsPrec 11",
       [] {
         prelude::Text out;
         prelude::showsPrec(11, nada, out);
       },
       show},
      {"showsPrec -1",
       [] {
         prelude::Text out;
         prelude::showsPrec(-1, alface, out);
       },
       show},
      {"showList of one", [] { prelude::show(std::vector{alface}); }, show},
      {"<$", [] { replaceValues(std::int64_t{7}, divisãoPorZero); }, placeholderText(64, 10)},
  });
}

// The same basket, bit for bit.
void expectSameBasket(const Cesta& actual, const Cesta& expected) {
  // Comparing the bits tells -0.0 from 0.0, which `==` takes as equal, and accepts a NaN that came
  // through unchanged, which `==` would reject.
  EXPECT_EQ(actual.produtos, expected.produtos);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(actual.preco),
            std::bit_cast<std::uint64_t>(expected.preco));
}

// With nothing to combine, the argument comes back as it was. The baskets priced -0.0 and NaN are
// used because a price that had gone through arithmetic could lose its sign or its bits.
TEST(OverPlaceholders, SucceedWhereNoPlaceholderIsReached) {
  expectSameBasket(sconcat(repolho, std::vector<Cesta>{}), repolho);
  expectSameBasket(sconcat(nada, std::vector<Cesta>{}), nada);
  expectSameBasket(stimes(1, repolho), repolho);
  expectSameBasket(stimes(std::uint8_t{1}, nada), nada);
  EXPECT_EQ(prelude::show(std::vector<Cesta>{}), U"[]");
}

TEST(OverPlaceholders, ShowListDeliversTheOpeningBracketFirst) {
  Text out = U"prefix ";
  EXPECT_EQ(failureOf([&] {
              // `out` is captured by reference so that what was written before the failure can be
              // examined afterwards.
              prelude::showList(std::vector{alface, repolho}, out);
            }),
            placeholderText(89, 10));
  // Output is appended as it is produced and not taken back on failure: "prefix " has gained the
  // bracket when the first element fails.
  EXPECT_EQ(out, U"prefix [");
  out = U"prefix ";
  prelude::showList(std::vector<Cesta>{}, out);
  EXPECT_EQ(out, U"prefix []");
}

TEST(OverPlaceholders, StimesFailureHasNoCallStack) {
  try {
    stimes(0, alface);
    // FAIL records the failure and leaves the test body, so the handler below is not what reports
    // a normal return.
    FAIL() << "stimes returned";
  } catch (const prelude::ErrorCall& e) {
    EXPECT_EQ(e.location(), "");
  }
}

TEST(Placeholders, FailureCarriesMessageAndLocation) {
  try {
    // A plain constant would need no further evaluation, yet the failure is the same as for the
    // division by zero.
    eval(Constante<std::int64_t>(3));
    FAIL() << "eval returned";
  } catch (const prelude::ErrorCall& e) {
    EXPECT_EQ(e.message(), "Prelude.undefined");
    // Dropping the message and its newline, 18 characters, leaves the text from "CallStack" on.
    // The newline between the two parts thus belongs to neither.
    EXPECT_EQ(e.location(),
              placeholderText(46, 8).substr(std::string("Prelude.undefined\n").size()));
  }
}

// Equality and rendering are the completed edition's own.
TEST(SharedOperations, ExpressionEqualityAndRendering) {
  const auto e = Div(Constante<std::int64_t>(9),
                     Soma(Constante<std::int64_t>(-3), Constante<std::int64_t>(4)));
  // Compound arguments get parentheses, and so does a negative number: `Constante (-3)` beside
  // `Constante 4`.
  EXPECT_EQ(prelude::show(e), U"Div (Constante 9) (Soma (Constante (-3)) (Constante 4))");
  Text out;
  // Precedence 11 is that of a constructor's argument, hence the parentheses, which plain `show`
  // leaves out.
  prelude::showsPrec(11, Constante<std::int64_t>(2), out);
  EXPECT_EQ(out, U"(Constante 2)");
  EXPECT_TRUE(e == Div(Constante<std::int64_t>(9),
                       Soma(Constante<std::int64_t>(-3), Constante<std::int64_t>(4))));
  // The two differ only in the innermost constant, 4 against 5, so the comparison has to go down
  // the whole expression.
  EXPECT_FALSE(e == Div(Constante<std::int64_t>(9),
                        Soma(Constante<std::int64_t>(-3), Constante<std::int64_t>(5))));
  EXPECT_TRUE(e != Mul(Constante<std::int64_t>(9), Constante<std::int64_t>(0)));
  // List elements are rendered without parentheses and separated by a comma with no space.
  EXPECT_EQ(prelude::show(std::vector{Constante<std::int64_t>(1), Constante<std::int64_t>(2)}),
            U"[Constante 1,Constante 2]");
}

TEST(SharedOperations, TreeEqualityAndRendering) {
  EXPECT_EQ(prelude::show(arvore), U"Nó (Folha \"10\") \"1\" (Folha \"teste\")");
  const Arvore<std::optional<std::int64_t>> números = Nó(
      Folha<std::optional<std::int64_t>>(-1), std::nullopt, Folha<std::optional<std::int64_t>>(4));
  // An optional shows as `Nothing` or `Just`, with parentheses where it is an argument and again
  // around a negative value inside it.
  EXPECT_EQ(prelude::show(números), U"Nó (Folha (Just (-1))) Nothing (Folha (Just 4))");
  EXPECT_TRUE(arvore == Nó(Folha<Text>(U"10"), U"1", Folha<Text>(U"teste")));
  EXPECT_FALSE(arvore == Nó(Folha<Text>(U"10"), U"1", Folha<Text>(U"Teste")));
  // The leaf equals the left subtree of `arvore`, but a leaf and a node are unequal whatever they
  // hold.
  EXPECT_TRUE(arvore != Folha<Text>(U"10"));
}

TEST(SharedOperations, BasketEquality) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    Cesta a, b;
    bool equal;
  };
  // Prices compare as numbers, so 0.0 equals -0.0 and NaN equals nothing. Products compare in
  // order and by count: swapping two, or adding an empty name, makes the baskets unequal.
  const Row rows[] = {
      {{{U"Ovo"}, 0.0}, {{U"Ovo"}, -0.0}, true},
      {{{U"Ovo", U"Alface"}, 1.0}, {{U"Alface", U"Ovo"}, 1.0}, false},
      {{{U"Ovo"}, 1.0}, {{U"Ovo", U""}, 1.0}, false},
      {{{U"Ovo"}, nan}, {{U"Ovo"}, nan}, false},
      {{{U"Ovo"}, nan}, {{U"Alface"}, 1.0}, false},
      {{{}, 2.5}, {{}, 2.5}, true},
  };
  for (const Row& row : rows) {
    // The first product labels the row; the check for an empty list avoids indexing into it.
    SCOPED_TRACE(prelude::toUtf8(row.a.produtos.empty() ? U"" : row.a.produtos[0]));
    EXPECT_EQ(row.a == row.b, row.equal);
    EXPECT_EQ(row.a != row.b, !row.equal);
  }
  // Even one and the same object is unequal to itself here, so equality must not take a shortcut
  // through identity.
  EXPECT_FALSE(nada == nada);
}

}  // namespace
