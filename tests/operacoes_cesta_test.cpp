/*
 * Checks the totals, threshold selection and price clean-up of lists of baskets, mostly on raw
 * double bits so that signed zeros and rounding count. Totals and selections are compared with
 * mconcat, which ties the functions to one order of addition, from the last basket onto zero. NaN
 * and infinite values have rows of their own, because the selection functions do not treat NaN
 * alike.
 */
#include "vandrel/operacoes_cesta.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "cesta_support.hpp"

namespace {

using cesta_test::bits;
using cesta_test::cesta;
using cesta_test::inf;
using cesta_test::nan;
using cesta_test::sameBasket;
using vandrel::Cesta;

TEST(SomarCarrinho, AddsFromTheLastBasketOntoZero) {
  struct Case {
    std::vector<Cesta> cestas;
    double total;
  } cases[] = {
      {{}, 0.0},
      {{cesta({"Alface"}, 2.0), cesta({"Ovo"}, 11.0), cesta({"Repolho"}, -2.0)}, 11.0},
      {{cesta({"Cenoura"}, 4.0), cesta({"Carne"}, -10.0)}, -6.0},
      {{cesta({"a"}, 12.1), cesta({"b"}, 5.0), cesta({"c"}, 0.0), cesta({"d"}, 88.39)}, 105.49},
      {{cesta({"a"}, -0.0)}, 0.0},
      {{cesta({}, -0.0), cesta({"", ""}, -0.0)}, 0.0},
      {{cesta({}, 1.5), cesta({""}, 2.5)}, 4.0},
      {{cesta({}, nan), cesta({}, 1.0)}, nan},
  };
  for (const Case& c : cases) {
    const double total = vandrel::somarCarrinho(c.cestas);
    // NaN has many bit patterns, so the table only asks for some NaN; ordinary totals must match
    // bit for bit.
    if (std::isnan(c.total)) {
      EXPECT_TRUE(std::isnan(total));
    } else {
      EXPECT_EQ(bits(total), bits(c.total)) << total << " for " << c.cestas.size() << " baskets";
    }
    // This holds for the NaN row too: both functions must end with the same bits.
    EXPECT_EQ(bits(total), bits(vandrel::mconcat(c.cestas).preco));
  }
  // The same prices as the four-basket row, with the total given as bits so that a change in
  // grouping that alters the last place is noticed.
  EXPECT_EQ(bits(vandrel::somarCarrinho(
                {cesta({}, 12.1), cesta({}, 5.0), cesta({}, 0.0), cesta({}, 88.39)})),
            0x405A5F5C28F5C28Fu);
}

// A price must be strictly above the threshold, so 5.0 against 5.0 is left out, and so is either
// zero against the other. With a NaN on either side produtosCaros keeps the basket, while the
// other two drop it; hence two expected columns.
TEST(ProdutosCaros, CombinesTheBasketsAboveTheThreshold) {
  const std::vector<Cesta> receipt{cesta({"a"}, 12.1), cesta({"b"}, 5.0), cesta({"c"}, 0.0),
                                   cesta({"d"}, 88.39)};
  // The expected result when nothing is selected: no products and a price of +0.0.
  const Cesta none{{}, 0.0};
  struct Case {
    const char* what;
    std::vector<Cesta> cestas;
    double limite;
    Cesta caros;   // produtosCaros
    Cesta caros2;  // produtosCaros2 and produtosCaros3
  } cases[] = {
      {"worked example",
       {cesta({"Alface"}, 2.1), cesta({"Ovo"}, 11.0), cesta({"Repolho"}, -2.1)},
       2.0,
       cesta({"Alface", "Ovo"}, 2.1 + (11.0 + 0.0)),
       cesta({"Alface", "Ovo"}, 2.1 + (11.0 + 0.0))},
      {"negative price left out",
       {cesta({"Cenoura"}, 12.1), cesta({"Carne"}, -88.39)},
       5.0,
       cesta({"Cenoura"}, 12.1),
       cesta({"Cenoura"}, 12.1)},
      {"all left out", {cesta({"Cenoura"}, 12.1), cesta({"Carne"}, 88.39)}, 100.0, none, none},
      {"zero price left out, right-nested total", receipt, 0.0, cesta({"a", "b", "d"}, 105.49),
       cesta({"a", "b", "d"}, 105.49)},
      {"price at the threshold",
       {cesta({"x"}, 5.0), cesta({"y"}, 5.5)},
       5.0,
       cesta({"y"}, 5.5),
       cesta({"y"}, 5.5)},
      {"-0.0 against 0.0", {cesta({"x"}, -0.0)}, 0.0, none, none},
      {"0.0 against -0.0", {cesta({"x"}, 0.0)}, -0.0, none, none},
      {"-0.0 selected comes out +0.0",
       {cesta({"x"}, -0.0)},
       -1.0,
       cesta({"x"}, 0.0),
       cesta({"x"}, 0.0)},
      {"NaN price",
       {cesta({"x"}, 1.0), cesta({"n", ""}, nan)},
       0.5,
       cesta({"x", "n", ""}, nan),
       cesta({"x"}, 1.0)},
      {"NaN threshold",
       {cesta({"x"}, 1.0), cesta({"y"}, -inf)},
       nan,
       cesta({"x", "y"}, -inf),
       none},
      {"infinite threshold", {cesta({"x"}, inf), cesta({"y"}, 1.0)}, inf, none, none},
      {"empty list, NaN threshold", {}, nan, none, none},
      {"empty list, zero threshold", {}, 0.0, none, none},
      {"empty list, -inf threshold", {}, -inf, none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Some expected prices are NaN, which ordinary equality would never match, so the baskets go
    // through sameBasket.
    EXPECT_TRUE(sameBasket(vandrel::produtosCaros(c.cestas, c.limite), c.caros));
    EXPECT_TRUE(sameBasket(vandrel::produtosCaros2(c.cestas, c.limite), c.caros2));
    EXPECT_TRUE(sameBasket(vandrel::produtosCaros3(c.cestas, c.limite), c.caros2));
  }
  EXPECT_EQ(bits(vandrel::produtosCaros(receipt, 0.0).preco), 0x405A5F5C28F5C28Fu);
}

TEST(ProdutosCaros, EqualsMconcatOfTheSelectedBaskets) {
  // Prices whose sum depends on the grouping; names that must keep their order.
  std::vector<Cesta> cestas, selected;
  // Multiples of three cost -1.0 and are dropped; the others cost 0.1 * i. At i = 5 the price
  // equals the limit of 0.5 and is dropped as well, so the first basket kept is i = 7, with
  // products "aaa" and "z".
  for (int i = 0; i < 40; ++i) {
    const double preco = (i % 3 == 0) ? -1.0 : 0.1 * i;
    cestas.push_back(Cesta{{prelude::Text(static_cast<std::size_t>(i % 4), U'a'), U"z"}, preco});
    if (preco > 0.5) selected.push_back(cestas.back());
  }
  EXPECT_TRUE(sameBasket(vandrel::produtosCaros(cestas, 0.5), vandrel::mconcat(selected)));
  EXPECT_TRUE(sameBasket(vandrel::produtosCaros2(cestas, 0.5), vandrel::mconcat(selected)));
}

// Results are compared as bits because -0.0 == 0.0 would hide a sign left in place. A NaN keeps
// its payload: 0xFFF8000000000123 becomes 0x7FF8000000000123.
TEST(AtualizaCatalogo, ClearsTheSignBitOnly) {
  const double negativeNan = std::bit_cast<double>(std::uint64_t{0xFFF8000000000123});
  struct Case {
    double in;
    std::uint64_t out;
  } cases[] = {
      {2.1, bits(2.1)},
      {-2.1, bits(2.1)},
      {0.0, bits(0.0)},
      {-0.0, bits(0.0)},
      {-inf, bits(inf)},
      {inf, bits(inf)},
      {-std::numeric_limits<double>::denorm_min(), bits(std::numeric_limits<double>::denorm_min())},
      {negativeNan, 0x7FF8000000000123u},
      {nan, bits(nan)},
  };
  std::vector<Cesta> cestas;
  // The first product name has length i, so the product lists all differ and a swapped or altered
  // basket shows up below.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    cestas.push_back(Cesta{{prelude::Text(i, U'n'), U""}, cases[i].in});
  }
  const std::vector<Cesta> result = vandrel::atualizaCatalogo(cestas);
  ASSERT_EQ(result.size(), cestas.size());
  for (std::size_t i = 0; i < result.size(); ++i) {
    EXPECT_EQ(bits(result[i].preco), cases[i].out) << cases[i].in;
    EXPECT_EQ(result[i].produtos, cestas[i].produtos);
  }
  // The last row's price is NaN, so the basket must differ even from itself: basket equality
  // follows floating-point comparison, not bits.
  EXPECT_NE(result.back(), result.back());
  EXPECT_TRUE(vandrel::atualizaCatalogo({}).empty());
}

TEST(AtualizaCatalogo, WorkedExamples) {
  const std::vector<Cesta> in{cesta({"Alface"}, 2.1), cesta({"Ovo"}, 11.0),
                              cesta({"Repolho"}, -2.1)};
  const std::vector<Cesta> expected{cesta({"Alface"}, 2.1), cesta({"Ovo"}, 11.0),
                                    cesta({"Repolho"}, 2.1)};
  EXPECT_EQ(vandrel::atualizaCatalogo(in), expected);
  EXPECT_EQ(vandrel::atualizaCatalogo({cesta({"Cenoura"}, 0.0)}),
            std::vector<Cesta>{cesta({"Cenoura"}, 0.0)});
}

}  // namespace
