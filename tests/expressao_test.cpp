/*
 * Checks how expression trees compare, render, map and have their values replaced, with elements
 * that are 64-bit integers, doubles, optionals, GMP integers and a Probe that logs its
 * comparisons. C, K and CZ build the constants from which the tests put together small trees. The
 * equality tests read the order of the walk from the log that Probe's operator== fills, so a test
 * has to clear that log before relying on it. The deep tests repeat the main operations on trees
 * of a million levels, on a thread with the default stack, where one call frame per level would
 * overflow.
 */
#include "vandrel/expressao.hpp"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "expressao_chains.hpp"
#include "prelude/show_gmp.hpp"
#include "support/rendered.hpp"
#include "vandrel/expressao_fmap.hpp"

namespace {

using prelude::Text;
using vandrel::Constante;
using vandrel::Div;
using vandrel::Expressão;
using vandrel::Mul;
using vandrel::Soma;
using vandrel::Sub;
using E = Expressão<std::int64_t>;

// The parameter fixes the element type: C(5) holds a std::int64_t, where Constante(5) would deduce
// int and not fit into an E.
E C(std::int64_t v) {
  return Constante(v);
}

// An element whose equality records each pair it is given, left value first,
// and fails for a poisoned value (a negative id).
struct Probe {
  int id;
};
// Each thread has its own log, so a comparison is visible only to a test that reads it on the same
// thread. Entries stay from one test to the next until cleared.
thread_local std::vector<std::pair<int, int>> compared;
// The pair is logged before the check for a poisoned value, so a comparison that throws still
// leaves its trace.
bool operator==(const Probe& a, const Probe& b) {
  compared.emplace_back(a.id, b.id);
  if (a.id < 0 || b.id < 0) throw std::runtime_error("poisoned value compared");
  return a.id == b.id;
}

using P = Expressão<Probe>;
P K(int id) {
  return Constante(Probe{id});
}

// Each case states both the result and the exact element comparisons that lead to it. Poisoned
// values mark operands that must not be reached: for Soma(K(1), K(-1)) against Soma(K(2), K(-2))
// the walk ends at the pair {1, 2}, and going on to the right operands would throw.
TEST(ExpressaoEquality, ComparesAlternativesThenFieldsLeftToRightAndStopsAtFirstDifference) {
  P shared = Soma(K(1), K(2));
  struct Case {
    const char* what;
    P a, b;
    bool equal;
    // Expected comparisons in order, the value from a first. The list is empty when the outermost
    // alternatives already differ, since no element is then looked at.
    std::vector<std::pair<int, int>> pairs;
  } cases[] = {
      {"equal sums", Soma(K(1), K(2)), Soma(K(1), K(2)), true, {{1, 1}, {2, 2}}},
      {"left value first", K(7), K(8), false, {{7, 8}}},
      {"different alternatives, same fields", Mul(K(2), K(3)), Soma(K(2), K(3)), false, {}},
      {"constant against a sum", K(1), Soma(K(1), K(1)), false, {}},
      {"operands are not reordered", Sub(K(1), K(2)), Sub(K(2), K(1)), false, {{1, 2}}},
      {"right operands never reached", Soma(K(1), K(-1)), Soma(K(2), K(-2)), false, {{1, 2}}},
      {"difference inside the left operand",
       Soma(Mul(K(1), K(2)), K(-3)),
       Soma(Mul(K(1), K(4)), K(-5)),
       false,
       {{1, 1}, {2, 4}}},
      {"difference deep on the right",
       Soma(K(1), Div(K(2), K(3))),
       Soma(K(1), Div(K(2), K(9))),
       false,
       {{1, 1}, {2, 2}, {3, 9}}},
      {"alternatives of the right operands differ",
       Soma(K(1), K(2)),
       Soma(K(1), Mul(K(2), K(2))),
       false,
       {{1, 1}}},
      {"one expression twice is walked all the same", shared, shared, true, {{1, 1}, {2, 2}}},
  };
  for (const Case& c : cases) {
    // The log still holds what the previous case left, including the pairs from its != check.
    compared.clear();
    EXPECT_EQ(c.a == c.b, c.equal) << c.what;
    // This has to come before the != below, which compares elements again and would add to the
    // log.
    EXPECT_EQ(compared, c.pairs) << c.what;
    EXPECT_EQ(c.a != c.b, !c.equal) << c.what;
  }
}

TEST(ExpressaoEquality, ElementFailurePropagates) {
  // The left operands are equal, so the walk goes on to the pair {-1, 2}, whose comparison throws.
  // The result is cast away because only the exception matters.
  EXPECT_THROW((void)(Soma(K(1), K(-1)) == Soma(K(1), K(2))), std::runtime_error);
}

// The same object stands on both sides, and 1.0 equals itself, so only the NaN in the right
// operand can decide. A shortcut that took one object as equal to itself would break this.
TEST(ExpressaoEquality, NonReflexiveElementMakesAnExpressionUnequalToItself) {
  Expressão<double> e = Soma(Constante(1.0), Constante(std::nan("")));
  EXPECT_FALSE(e == e);
  EXPECT_TRUE(e != e);
}

// An expression gets parentheses from precedence 11 upwards, whatever the constructor. The operand
// of Constante is judged separately, so -5 is wrapped even at 0, and at 11 both pairs appear:
// "(Constante (-5))". The extreme precedences check that the comparison holds at both ends of the
// 64-bit range.
TEST(ExpressaoShow, Int64Renderings) {
  constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::int64_t d;
    E e;
    // Text that follows the rendering directly, outside any closing parenthesis: at precedence 11,
    // C(5) with "!" gives "(Constante 5)!".
    Text rest;
    const char* text;
  } cases[] = {
      {0, C(5), U"", "Constante 5"},
      {0, C(-5), U"", "Constante (-5)"},
      {0, C(0), U"", "Constante 0"},
      {11, C(-5), U"", "(Constante (-5))"},
      {10, C(5), U"!", "Constante 5!"},
      {11, C(5), U"!", "(Constante 5)!"},
      {12, C(5), U"", "(Constante 5)"},
      {max, C(5), U"", "(Constante 5)"},
      {-1, C(5), U"", "Constante 5"},
      {min, C(5), U"", "Constante 5"},
      {0, Soma(C(2), C(3)), U"", "Soma (Constante 2) (Constante 3)"},
      {0, Mul(Sub(C(2), C(3)), C(4)), U"", "Mul (Sub (Constante 2) (Constante 3)) (Constante 4)"},
      {0, Soma(C(1), Mul(C(2), C(-3))), U"",
       "Soma (Constante 1) (Mul (Constante 2) (Constante (-3)))"},
      {11, Div(C(1), C(2)), U"!", "(Div (Constante 1) (Constante 2))!"},
      {10, Div(C(1), C(2)), U"!", "Div (Constante 1) (Constante 2)!"},
      {0, C(min), U"", "Constante (-9223372036854775808)"},
      {0, Soma(Soma(C(1), C(2)), Sub(C(3), Div(C(4), C(5)))), U"",
       "Soma (Soma (Constante 1) (Constante 2)) (Sub (Constante 3) (Div (Constante 4) (Constante "
       "5)))"},
  };
  for (const Case& c : cases) EXPECT_EQ(rendered(c.d, c.e, c.rest), c.text);
}

// Elements are separated by a comma without a space, and a sum gets no parentheses of its own as
// an element.
TEST(ExpressaoShow, Lists) {
  EXPECT_EQ(rendered(0, std::vector<E>{C(1), Soma(C(2), C(-3))}),
            "[Constante 1,Soma (Constante 2) (Constante (-3))]");
  EXPECT_EQ(rendered(0, std::vector<E>{C(1)}), "[Constante 1]");
  EXPECT_EQ(rendered(0, std::vector<E>{}), "[]");
}

// Constante does not wrap its operand itself: Just 5 adds parentheses in that position and Nothing
// adds none.
TEST(ExpressaoShow, ElementDecidesItsOwnParentheses) {
  using O = std::optional<std::int64_t>;
  EXPECT_EQ(rendered(0, Soma(Constante(O{5}), Constante(O{}))),
            "Soma (Constante (Just 5)) (Constante Nothing)");
}

// The limit for a negative number is 6, not the 10 of a constructor: -5 is bare at 6 and wrapped
// at 7. The long values do not fit into 64 bits.
TEST(ShowMpz, DecimalWithParenthesesForNegativesAbovePrecedenceSix) {
  struct Case {
    std::int64_t d;
    const char* value;
    const char* text;
  } cases[] = {
      {0, "0", "0"},
      {11, "42", "42"},
      {6, "-5", "-5"},
      {7, "-5", "(-5)"},
      {0, "-1180591620717411303424", "-1180591620717411303424"},
      {11, "1180591620717411303424", "1180591620717411303424"},
      {11, "-1180591620717411303424", "(-1180591620717411303424)"},
  };
  for (const Case& c : cases) EXPECT_EQ(rendered(c.d, mpz_class(c.value)), c.text);
}

using Z = Expressão<mpz_class>;
Z CZ(long v) {
  return Constante(mpz_class(v));
}

TEST(ExpressaoShow, MpzRenderings) {
  EXPECT_EQ(rendered(0, Div(CZ(9), CZ(3))), "Div (Constante 9) (Constante 3)");
  EXPECT_EQ(rendered(11, Div(CZ(10), CZ(4))), "(Div (Constante 10) (Constante 4))");
  EXPECT_EQ(rendered(0, Soma(CZ(-5), Constante(mpz_class("100000000000000000000")))),
            "Soma (Constante (-5)) (Constante 100000000000000000000)");
}

TEST(ExpressaoFmap, MapsEachValueOnceLeftToRightKeepingTheShape) {
  // The return type is spelled out because v + 1 on GMP numbers yields an expression object that
  // refers to its operands, not an mpz_class.
  EXPECT_EQ(fmap([](const mpz_class& v) -> mpz_class { return v + 1; }, Div(CZ(9), CZ(3))),
            Div(CZ(10), CZ(4)));
  E e = Sub(Mul(C(1), C(2)), Soma(C(3), Div(C(4), C(5))));
  EXPECT_EQ(fmap([](std::int64_t v) { return v; }, e), e);

  // A shared operand is mapped at each place it stands.
  E two = C(2);
  // Records the calls in order. The operand two stands in two places, so 2 appears twice in a row,
  // once from the end of Mul and once from the start of the inner Soma.
  std::vector<std::int64_t> seen;
  auto mapped = fmap(
      [&seen](std::int64_t v) {
        seen.push_back(v);
        return std::to_string(v * 10);
      },
      Sub(Mul(C(1), two), Soma(two, Div(C(4), C(5)))));
  EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 2, 4, 5}));
  EXPECT_EQ(mapped, Sub(Mul(Constante(std::string("10")), Constante(std::string("20"))),
                        Soma(Constante(std::string("20")),
                             Div(Constante(std::string("40")), Constante(std::string("50"))))));
}

TEST(ExpressaoFmap, FailureOfTheFunctionPropagates) {
  auto failAtThree = [](std::int64_t v) {
    if (v == 3) throw std::runtime_error("three");
    return v;
  };
  // The value 3 is the last one visited, so the exception has to leave fmap after 1 and 2 have
  // been mapped.
  EXPECT_THROW(fmap(failAtThree, Soma(C(1), Mul(C(2), C(3)))), std::runtime_error);
}

TEST(ExpressaoReplaceValues, PutsOneValueEverywhere) {
  // Pairs logged by earlier tests on this thread would make the final check fail.
  compared.clear();
  EXPECT_EQ(replaceValues(std::int64_t{7}, Soma(C(1), Mul(C(2), C(3)))),
            Soma(C(7), Mul(C(7), C(7))));
  // Another element type; the values replaced are never compared.
  EXPECT_EQ(replaceValues(mpz_class(0), Div(K(-1), K(-2))), Div(CZ(0), CZ(0)));
  EXPECT_TRUE(compared.empty());
}

// Structures far deeper than the call stack could follow, on a thread with the
// default stack: comparison, rendering, mapping and destruction.
constexpr std::int64_t deep = 1'000'000;

TEST(ExpressaoDeep, LeftNested) {
  vandrel::testing::onThread([] {
    E e = vandrel::testing::leftChain(deep);
    EXPECT_TRUE(e == e);
    // The trees differ only in the bottom constant, which is the leftmost value, so the walk goes
    // down all levels before its first element comparison. The element type is given explicitly
    // because C(2) and the literal 1 would deduce different ones.
    EXPECT_FALSE(e == vandrel::testing::leftChain<std::int64_t>(deep, C(2), 1));

    // Builds the text without recursion. With two levels it would be "Soma (Soma (Constante 1)
    // (Constante 1)) (Constante 1)": the outermost Soma has no parentheses, so both loops start at
    // 1.
    std::string expected = "Soma ";
    for (std::int64_t i = 1; i < deep; ++i) expected += "(Soma ";
    expected += "(Constante 1)";
    for (std::int64_t i = 1; i < deep; ++i) expected += " (Constante 1))";
    expected += " (Constante 1)";
    EXPECT_EQ(prelude::toUtf8(prelude::show(e)), expected);

    E doubled = fmap([](std::int64_t v) { return 2 * v; }, e);
    EXPECT_EQ(doubled, vandrel::testing::leftChain<std::int64_t>(deep, C(2), 2));
  });
}

TEST(ExpressaoDeep, RightNested) {
  vandrel::testing::onThread([] {
    E e = vandrel::testing::rightChain(deep);
    EXPECT_TRUE(e == e);
    // Here the bottom constant is the rightmost value, so a million equal constants are compared
    // before the difference is found.
    EXPECT_FALSE(e == vandrel::testing::rightChain<std::int64_t>(deep, C(2), 1));

    // The openings pile up on the right, so all the closing parentheses come together at the end,
    // one fewer than there are levels because the outermost Soma has none.
    std::string expected;
    for (std::int64_t i = 0; i < deep; ++i)
      expected += i == 0 ? "Soma (Constante 1) " : "(Soma (Constante 1) ";
    expected += "(Constante 1)";
    for (std::int64_t i = 1; i < deep; ++i) expected += ")";
    EXPECT_EQ(prelude::toUtf8(prelude::show(e)), expected);

    E doubled = fmap([](std::int64_t v) { return 2 * v; }, e);
    EXPECT_EQ(doubled, vandrel::testing::rightChain<std::int64_t>(deep, C(2), 2));
  });
}

}  // namespace
