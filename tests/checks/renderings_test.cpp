// The renderings of the check program's expected values, as they follow
// "expected: " in a failure text.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "prelude/show_double.hpp"
#include "prelude/show_gmp.hpp"
#include "support/rendered.hpp"
#include "vandrel/vandrel.hpp"

namespace {

using prelude::Text;
using namespace vandrel;
using MaybeInt = std::optional<std::int64_t>;

// Rendered on its own, a negative number has no parentheses, and a whole double keeps its ".0". An
// optional with a value renders as a constructor applied to it.
TEST(CheckRenderings, ScalarsAndOptionals) {
  EXPECT_EQ(rendered(std::int64_t{5}), "5");
  EXPECT_EQ(rendered(std::int64_t{-4}), "-4");
  EXPECT_EQ(rendered(std::int64_t{10}), "10");
  EXPECT_EQ(rendered(false), "False");
  EXPECT_EQ(rendered(true), "True");
  EXPECT_EQ(rendered(MaybeInt{3}), "Just 3");
  EXPECT_EQ(rendered(MaybeInt{}), "Nothing");
  EXPECT_EQ(rendered(MaybeInt{11}), "Just 11");
  EXPECT_EQ(rendered(MaybeInt{0}), "Just 0");
  EXPECT_EQ(rendered(11.0), "11.0");
  EXPECT_EQ(rendered(-6.0), "-6.0");
  EXPECT_EQ(rendered(105.49), "105.49");
}

// A constructor with an argument gets parentheses when it is itself an operand, while the
// outermost one does not. Nothing takes no argument and stays bare, hence "Folha Nothing" beside
// "Folha (Just 10)".
TEST(CheckRenderings, ExpressionsAndTrees) {
  auto g = [](long v) { return Constante(mpz_class(v)); };
  EXPECT_EQ(rendered(Div(g(10), g(4))), "Div (Constante 10) (Constante 4)");
  EXPECT_EQ(rendered(Div(g(9), g(3))), "Div (Constante 9) (Constante 3)");
  // The parameter type lets f(10) hold a value and f({}) hold none, so both leaves have the same
  // element type.
  auto f = [](MaybeInt v) { return Folha(v); };
  EXPECT_EQ(rendered(Nó(Nó(f(10), MaybeInt{1}, f({})), MaybeInt{0}, f({}))),
            "Nó (Nó (Folha (Just 10)) (Just 1) (Folha Nothing)) (Just 0) (Folha Nothing)");
  EXPECT_EQ(rendered(Nó(Nó(f(10), MaybeInt{1}, f(67)), MaybeInt{0}, f(4))),
            "Nó (Nó (Folha (Just 10)) (Just 1) (Folha (Just 67))) (Just 0) (Folha (Just 4))");
}

// A text is quoted, but a basket shows its product names bare, joined by commas, and leaves out
// its number.
TEST(CheckRenderings, BasketsTextsAndLists) {
  EXPECT_EQ(rendered(Cesta{{U"notebook"}, 1000.0}), "notebook");
  EXPECT_EQ(rendered(Cesta{{U"notebook", U"Abacaxi"}, 1150.0}), "notebook,Abacaxi");
  EXPECT_EQ(rendered(Text(U"Alface,Ovo,Repolho")), "\"Alface,Ovo,Repolho\"");
  EXPECT_EQ(rendered(Text(U"")), "\"\"");
  EXPECT_EQ(rendered(Text(U"Foo")), "\"Foo\"");
  EXPECT_EQ(rendered(Cesta{{U"Alface", U"Ovo"}, 13.1}), "Alface,Ovo");
  EXPECT_EQ(rendered(Cesta{{U"Cenoura"}, 12.1}), "Cenoura");
  EXPECT_EQ(rendered(Cesta{{}, 0.0}), "");
  // The list separator is also a comma, so three baskets of one product each render exactly as one
  // basket of those three products would inside the brackets.
  EXPECT_EQ(rendered(std::vector<Cesta>{{{U"Alface"}, 2.1}, {{U"Ovo"}, 11.0}, {{U"Repolho"}, 2.1}}),
            "[Alface,Ovo,Repolho]");
  EXPECT_EQ(rendered(std::vector<Cesta>{{{U"Cenoura"}, 12.1}, {{U"Carne"}, 88.39}}),
            "[Cenoura,Carne]");
  EXPECT_EQ(rendered(std::vector<Cesta>{{{U"Cenoura"}, 0.0}}), "[Cenoura]");
}

}  // namespace
