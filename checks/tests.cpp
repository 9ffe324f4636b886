// The 28 checks of "Testes da Vandrel". Each case makes one equality
// assertion whose call-site record is fixed: the line and columns below are
// part of the failure texts the report shows.
#include "tests.hpp"

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "prelude/show_double.hpp"
#include "prelude/show_gmp.hpp"
#include "vandrel/vandrel.hpp"

namespace checks {

namespace {

using prelude::Text;
using tasty::testCase;
using tasty::testGroup;
using tasty::hunit::assertEqual;
using namespace vandrel;

using Inteiro = std::int64_t;
using MaybeInt = std::optional<std::int64_t>;

// The record of one assertion: function "assertEqual" in package "main",
// module "Main", file "test/Spec", on one line.
prelude::CallStack at(std::int64_t line, std::int64_t startColumn, std::int64_t endColumn) {
  // The assertion starts and ends on the same line, so line is given twice: at(27, 33, 87) spans
  // 27:33 to 27:87. The numbers refer to "test/Spec", not to this file, so moving or reformatting
  // a case here must leave them as they are.
  return {{"assertEqual", {"main", "Main", "test/Spec", line, startColumn, line, endColumn}}};
}

// Fixes the value type to Inteiro, so that a plain literal such as C(2) does not make an
// expression over int.
Expressão<Inteiro> C(Inteiro v) {
  return Constante(v);
}
// The same leaf over GMP integers, which the functorEval cases use on both sides of their
// comparison.
Expressão<mpz_class> G(long v) {
  return Constante(mpz_class(v));
}
// The argument picks the overload: a U"..." literal converts to Text only, a MaybeInt matches the
// one below.
Arvore<Text> F(Text v) {
  return Folha(std::move(v));
}
Arvore<MaybeInt> F(MaybeInt v) {
  return Folha(v);
}

// The sample trees are shared by several groups, so changing one text can change the expected
// value of more than one case. This one is a lone leaf, the smallest tree.
const Arvore<Text> folha = F(U"11");
// Five nodes: the root "0", its left branch "1" over the leaves "10" and "teste", and the right
// leaf "prefeito". Three texts are numbers and two are not.
const Arvore<Text> arvore1 = Nó(Nó(F(U"10"), U"1", F(U"teste")), U"0", F(U"prefeito"));
// The shape of arvore1 with a number in every node, so that no conversion fails.
const Arvore<Text> arvore2 = Nó(Nó(F(U"10"), U"1", F(U"67")), U"0", F(U"4"));
// No node holds a number, and one leaf is the empty text.
const Arvore<Text> arvore4 = Nó(F(U"teste"), U"!", F(U""));

#ifdef VANDREL_CHECKS_FAULT
// A test-only build that makes the second safeEval case fail, so that its
// failure text can be checked end to end.
constexpr Inteiro safeEvalTest2Divisor = 3;
#else
// Dividing 9 by zero is what makes safeEval give nothing. With 3 the quotient would be 3, and the
// case, which expects nothing, would fail.
constexpr Inteiro safeEvalTest2Divisor = 0;
#endif

const tasty::TestTree arvorePossuiTest = testGroup(
    "arvorePossui",
    {
        testCase("Test 1",
                 [] {
                   // The expected value comes before the computed one, here and in the cases
                   // below; swapping them would swap their roles in a failure text. "42" is in no
                   // node, so the answer needs the whole tree.
                   assertEqual("Test 1", false, arvorePossui(arvore1, Text(U"42")), at(27, 33, 87));
                 }),
        testCase("Test 2",
                 [] {
                   // The match is a leaf two levels down, the right child of the left branch:
                   // looking at the root and its direct children is not enough.
                   assertEqual("Test 2", true, arvorePossui(arvore1, Text(U"teste")),
                               at(28, 32, 88));
                 }),
        testCase("Test 3",
                 [] {
                   assertEqual("Test 3", false, arvorePossui(folha, Text(U"teste")),
                               at(29, 32, 87));
                 }),
    });

// The conversion keeps the shape and turns each text into an optional number, so one bad text
// empties its own node and not the whole tree.
const tasty::TestTree convertString2MIntTest =
    testGroup("convertString2MInt",
              {
                  testCase("Test 1",
                           [] {
                             // "10", "1" and "0" become numbers; "teste" and "prefeito" become
                             // empty values in the same places.
                             assertEqual("Test 1",
                                         Nó(Nó(F(MaybeInt{10}), MaybeInt{1}, F(MaybeInt{})),
                                            MaybeInt{0}, F(MaybeInt{})),
                                         convertString2MInt(arvore1), at(34, 33, 160));
                           }),
                  testCase("Test 2",
                           [] {
                             assertEqual("Test 2",
                                         Nó(Nó(F(MaybeInt{10}), MaybeInt{1}, F(MaybeInt{67})),
                                            MaybeInt{0}, F(MaybeInt{4})),
                                         convertString2MInt(arvore2), at(35, 33, 163));
                           }),
              });

// The sum runs over branches and leaves, and a text that is no number adds nothing: arvore1 gives
// 10 + 1 + 0 = 11. With no number at all, as in arvore4, the result is a present 0, not an empty
// value.
const tasty::TestTree frutasDaArvoreTest = testGroup(
    "frutasDaArvore",
    {
        testCase(
            "Test 1",
            [] { assertEqual("Test 1", MaybeInt{11}, frutasDaArvore(arvore1), at(39, 33, 89)); }),
        testCase(
            "Test 2",
            [] { assertEqual("Test 2", MaybeInt{0}, frutasDaArvore(arvore4), at(40, 33, 87)); }),
    });

const tasty::TestTree evalTest = testGroup(
    "eval",
    {
        testCase("Test 1",
                 [] { assertEqual("Test 1", Inteiro{5}, eval(Soma(C(2), C(3))), at(45, 33, 97)); }),
        testCase("Test 2",
                 [] {
                   // (2 - 3) * 4 = -4: the nesting carries the grouping, and swapped operands of
                   // Sub would give 4.
                   assertEqual("Test 2", Inteiro{-4}, eval(Mul(Sub(C(2), C(3)), C(4))),
                               at(46, 33, 119));
                 }),
        testCase("Test 3",
                 [] {
                   assertEqual("Test 3", Inteiro{10}, eval(Soma(Mul(C(2), C(3)), C(4))),
                               at(47, 33, 118));
                 }),
    });

// A division that works gives a present value, 9 / 3 = 3; a zero divisor gives an empty one.
const tasty::TestTree safeEvalTest = testGroup(
    "safeEval",
    {
        testCase(
            "Test 1",
            [] { assertEqual("Test 1", MaybeInt{3}, safeEval(Div(C(9), C(3))), at(51, 33, 107)); }),
        testCase("Test 2",
                 [] {
                   assertEqual("Test 2", MaybeInt{}, safeEval(Div(C(9), C(safeEvalTest2Divisor))),
                               at(52, 33, 106));
                 }),
    });

const tasty::TestTree functorEvalTest = testGroup(
    "functorEval",
    {
        testCase("Test 1",
                 [] {
                   // fmap changes the leaves and leaves Div unevaluated: 9 and 3 become 10 and 4.
                   // The return type is spelled out because 1 + x on GMP classes is an expression
                   // object that refers to its operands, not an mpz_class.
                   assertEqual(
                       "Test 1", Div(G(10), G(4)),
                       fmap([](const mpz_class& x) -> mpz_class { return 1 + x; }, Div(G(9), G(3))),
                       at(56, 33, 138));
                 }),
        testCase("Test 2",
                 [] {
                   // Mapping the identity must give back an equal expression.
                   assertEqual(
                       "Test 2", Div(G(9), G(3)),
                       fmap([](const mpz_class& x) -> mpz_class { return x; }, Div(G(9), G(3))),
                       at(57, 33, 133));
                 }),
    });

const Cesta notebook{{U"notebook"}, 1000.0};
const Cesta notebookEAbacaxi{{U"notebook", U"Abacaxi"}, 1150.0};

// The case names are lower case, "test1", while the assertion texts say "Test 1"; the two are
// separate strings and are meant to differ here.
const tasty::TestTree cestasTest = testGroup(
    "Cesta",
    {
        testCase("test1",
                 [] {
                   // The right side is built afresh, so the comparison is of contents and not of
                   // one object with itself.
                   assertEqual("Test 1", notebook, Cesta{{U"notebook"}, 1000.0}, at(61, 32, 118));
                 }),
        testCase("test2",
                 [] {
                   assertEqual("Test 2", notebookEAbacaxi, Cesta{{U"notebook", U"Abacaxi"}, 1150.0},
                               at(62, 31, 140));
                 }),
    });

const tasty::TestTree showCestaTest = testGroup(
    "show",
    {
        testCase("test1",
                 [] {
                   // The names are joined by commas without spaces, in basket order, and the price
                   // is not shown.
                   assertEqual("Test 1", Text(U"Alface,Ovo,Repolho"),
                               prelude::show(Cesta{{U"Alface", U"Ovo", U"Repolho"}, 0.0}),
                               at(67, 32, 120));
                 }),
        testCase("test2",
                 [] {
                   // The edge of the joining: no name gives the empty text, and a single name, in
                   // the next case, has no comma.
                   assertEqual("Test 2", Text(U""), prelude::show(Cesta{{}, 0.0}), at(68, 31, 77));
                 }),
        testCase("test3",
                 [] {
                   assertEqual("Test 3", Text(U"Foo"), prelude::show(Cesta{{U"Foo"}, 0.0}),
                               at(69, 31, 85));
                 }),
    });

const tasty::TestTree produtosCarosTest = testGroup(
    "produtosCaros",
    {
        testCase("test1",
                 [] {
                   // Above the limit of 2.0 are 2.1 and 11.0; their names are kept in order and
                   // their prices summed, 13.1. The basket at -2.1 is dropped.
                   assertEqual(
                       "Test 1", Cesta{{U"Alface", U"Ovo"}, 13.1},
                       produtosCaros({{{U"Alface"}, 2.1}, {{U"Ovo"}, 11.0}, {{U"Repolho"}, -2.1}},
                                     2.0),
                       at(73, 32, 175));
                 }),
        testCase("test2",
                 [] {
                   // The limit is compared with the signed price: -88.39 is larger than 5.0 in
                   // size but is left out.
                   assertEqual("Test 2", Cesta{{U"Cenoura"}, 12.1},
                               produtosCaros({{{U"Cenoura"}, 12.1}, {{U"Carne"}, -88.39}}, 5.0),
                               at(74, 31, 153));
                 }),
        testCase("test3",
                 [] {
                   // When nothing is above the limit the result is still a basket, with no names
                   // and a price of zero.
                   assertEqual("Test 3", Cesta{{}, 0.0},
                               produtosCaros({{{U"Cenoura"}, 12.1}, {{U"Carne"}, 88.39}}, 100.0),
                               at(75, 31, 142));
                 }),
    });

const tasty::TestTree atualizaCatalogoTest = testGroup(
    "atualizaCatalogo",
    {
        testCase(
            "test1",
            [] {
              // Only the negative price changes, from -2.1 to 2.1; the baskets stay separate and
              // in order.
              assertEqual(
                  "Test 1",
                  std::vector<Cesta>{{{U"Alface"}, 2.1}, {{U"Ovo"}, 11.0}, {{U"Repolho"}, 2.1}},
                  atualizaCatalogo({{{U"Alface"}, 2.1}, {{U"Ovo"}, 11.0}, {{U"Repolho"}, -2.1}}),
                  at(80, 32, 217));
            }),
        testCase("test2",
                 [] {
                   assertEqual("Test 2",
                               std::vector<Cesta>{{{U"Cenoura"}, 12.1}, {{U"Carne"}, 88.39}},
                               atualizaCatalogo({{{U"Cenoura"}, 12.1}, {{U"Carne"}, 88.39}}),
                               at(81, 31, 177));
                 }),
        testCase("test3",
                 [] {
                   // Zero is the border between the two signs and stays zero.
                   assertEqual("Test 3", std::vector<Cesta>{{{U"Cenoura"}, 0.0}},
                               atualizaCatalogo({{{U"Cenoura"}, 0.0}}), at(82, 31, 121));
                 }),
    });

const tasty::TestTree somarCarrinhoTest = testGroup(
    "somarCarrinho",
    {
        testCase("test1",
                 [] {
                   // Negative prices count with their sign: 2 + 11 - 2 = 11.
                   assertEqual(
                       "Test 1", 11.0,
                       somarCarrinho({{{U"Alface"}, 2.0}, {{U"Ovo"}, 11.0}, {{U"Repolho"}, -2.0}}),
                       at(86, 32, 143));
                 }),
        testCase("test2",
                 [] {
                   // The total may itself be negative: 4 - 10 = -6.
                   assertEqual("Test 2", -6.0,
                               somarCarrinho({{{U"Cenoura"}, 4.0}, {{U"Carne"}, -10.0}}),
                               at(87, 31, 124));
                 }),
        testCase("test3",
                 [] {
                   // 12.1 + 5 + 0 + 88.39 = 105.49. Prices such as 12.1 have no exact binary form,
                   // so adding them in another order can change the last bits of the sum.
                   assertEqual("Test 3", 105.49,
                               somarCarrinho({{{U"Cenoura"}, 12.1},
                                              {{U"Vinagre"}, 5.0},
                                              {{U"Leite"}, 0.0},
                                              {{U"Carne"}, 88.39}}),
                               at(88, 31, 173));
                 }),
    });

}  // namespace

// Must stay below the groups: objects at namespace scope in one file are initialised in the order
// they are defined, and this one is built from the others. A new group runs only once it is listed
// here.
const tasty::TestTree tests = testGroup("Testes da Vandrel", {
                                                                 arvorePossuiTest,
                                                                 convertString2MIntTest,
                                                                 frutasDaArvoreTest,
                                                                 evalTest,
                                                                 safeEvalTest,
                                                                 functorEvalTest,
                                                                 cestasTest,
                                                                 showCestaTest,
                                                                 produtosCarosTest,
                                                                 atualizaCatalogoTest,
                                                                 somarCarrinhoTest,
                                                             });

}  // namespace checks
