/*
 * Checks tree search, text-to-integer conversion and summing against small hand-built trees, then
 * against spines of great depth. The builders turn literals into trees, and the results of
 * conversion also serve as input for the inner sum. The search test maps the texts into a type
 * whose equality writes to a shared log, so it can check the order and number of comparisons as
 * well as the answer.
 */
#include "vandrel/operacoes_arvore.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "deep_trees.hpp"
#include "vandrel/arvore_fmap.hpp"

namespace {

using namespace std::string_literals;
using prelude::Text;
using vandrel::Arvore;
using vandrel::Folha;
using vandrel::Nó;
using MInt = std::optional<std::int64_t>;

constexpr MInt none = std::nullopt;
constexpr std::int64_t min64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t max64 = std::numeric_limits<std::int64_t>::max();

Arvore<Text> F(const char32_t* s) {
  return Folha(Text(s));
}
Arvore<Text> N(Arvore<Text> l, const char32_t* s, Arvore<Text> r) {
  return Nó(std::move(l), Text(s), std::move(r));
}
// An absent value stands for a text that does not read as an integer, so expected trees can be
// written in the shape of their sources.
Arvore<MInt> FI(MInt v) {
  return Folha(v);
}
Arvore<MInt> NI(Arvore<MInt> l, MInt v, Arvore<MInt> r) {
  return Nó(std::move(l), v, std::move(r));
}

// The sample trees of the check program.
const Arvore<Text> arvore1 = N(N(F(U"10"), U"1", F(U"teste")), U"0", F(U"prefeito"));
// Four of the five texts differ from zero, and the sum is 0 + 1 + 10 + 67 + 4 = 82.
const Arvore<Text> arvore2 = N(N(F(U"10"), U"1", F(U"67")), U"0", F(U"4"));
const Arvore<Text> arvore4 = N(F(U"teste"), U"!", F(U""));
const Arvore<Text> folha = F(U"11");

// A text whose equality records the pairs it is given: "tree value=sought".
struct Logged {
  Text s;
};
// Shared by all searches over Logged values; it has to be cleared before a search whose
// comparisons are to be checked.
std::vector<std::string> compared;
// The left operand is logged first, so the expected strings also fix the argument order: the value
// from the tree on the left, the sought one on the right.
bool operator==(const Logged& a, const Logged& b) {
  compared.push_back(prelude::toUtf8(a.s) + "=" + prelude::toUtf8(b.s));
  return a.s == b.s;
}

TEST(ArvorePossui, ComparesInPreOrderUntilTheFirstMatch) {
  auto logged = [](const Arvore<Text>& t) {
    return vandrel::fmap([](const Text& s) { return Logged{s}; }, t);
  };
  // The tree is held by reference, which is sound because the rows name trees at namespace scope
  // that outlive the test.
  struct Case {
    const Arvore<Text>& tree;
    Text sought;
    bool found;
    std::vector<std::string> compared;
  } cases[] = {
      {arvore1, U"42", false, {"0=42", "1=42", "10=42", "teste=42", "prefeito=42"}},
      {arvore1, U"teste", true, {"0=teste", "1=teste", "10=teste", "teste=teste"}},
      {arvore1, U"0", true, {"0=0"}},
      {arvore1,
       U"prefeito",
       true,
       {"0=prefeito", "1=prefeito", "10=prefeito", "teste=prefeito", "prefeito=prefeito"}},
      {folha, U"teste", false, {"11=teste"}},
      {folha, U"11", true, {"11=11"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(prelude::toUtf8(c.sought));
    compared.clear();
    EXPECT_EQ(vandrel::arvorePossui(logged(c.tree), Logged{c.sought}), c.found);
    EXPECT_EQ(compared, c.compared);
    // The plain Text search must give the same answer as the logged one.
    EXPECT_EQ(vandrel::arvorePossui(c.tree, c.sought), c.found);
  }
}

// Unreadable texts become absent values and leave the shape alone. The reader takes more than
// plain digits: "0x10" gives 16 and "(2)" gives 2, while "1.5" and the empty text give nothing.
TEST(ConvertString2MInt, ReadsEveryTextInPlace) {
  struct Case {
    Arvore<Text> tree;
    Arvore<MInt> converted;
  } cases[] = {
      {arvore1, NI(NI(FI(10), 1, FI(none)), 0, FI(none))},
      {arvore2, NI(NI(FI(10), 1, FI(67)), 0, FI(4))},
      {arvore4, NI(FI(none), none, FI(none))},
      {F(U"-5"), FI(-5)},
      {N(F(U"0x10"), U"(2)", F(U"1.5")), NI(FI(16), 2, FI(none))},
      {N(F(U"a"), U"b", N(F(U"1"), U"2", F(U"3"))), NI(FI(none), none, NI(FI(1), 2, FI(3)))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(prelude::toUtf8(prelude::show(c.tree)));
    // The rendered comparison comes first because its failure message shows both trees; the
    // equality checks below then cover both conversion functions.
    EXPECT_EQ(prelude::show(vandrel::convertString2MInt(c.tree)), prelude::show(c.converted));
    EXPECT_TRUE(vandrel::convertString2MInt(c.tree) == c.converted);
    EXPECT_TRUE(vandrel::convertString2MInt_(c.tree) == c.converted);
  }
}

// Texts that do not read add nothing: arvore1 gives 0 + 1 + 10 = 11. Addition wraps, so the
// largest integer plus 1 gives the smallest.
TEST(FrutasDaArvore, SumsTheTextsThatRead) {
  struct Case {
    Arvore<Text> tree;
    std::int64_t sum;
  } cases[] = {
      {arvore1, 11},
      {arvore2, 82},
      {arvore4, 0},
      {folha, 11},
      {F(U"abc"), 0},
      {N(F(U"9223372036854775807"), U"1", F(U"")), min64},
      {N(F(U"0x10"), U"(2)", F(U"1.5")), 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(prelude::toUtf8(prelude::show(c.tree)));
    // The result is an optional that holds a value even when no text reads: arvore4 gives a
    // present 0, not an absent value.
    EXPECT_EQ(vandrel::frutasDaArvore(c.tree), MInt(c.sum));
  }
}

// The accumulator is the starting sum, so an absent leaf returns it unchanged. In the wrapping
// row, -9223372036854775807 - 1 reaches the minimum and the second -1 wraps round to the maximum.
TEST(FrutasDaArvore, InnerFunctionAddsToTheAccumulator) {
  struct Case {
    Arvore<MInt> tree;
    std::int64_t acc;
    std::int64_t result;
  } cases[] = {
      {FI(none), 7, 7},
      {FI(5), 7, 12},
      {vandrel::convertString2MInt(arvore1), 0, 11},
      {vandrel::convertString2MInt(arvore1), 100, 111},
      {NI(FI(-1), none, FI(-1)), -9223372036854775807, max64},
      {NI(FI(max64), 1, FI(none)), 0, min64},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vandrel::frutasDaArvore_(c.tree, c.acc), c.result)
        << prelude::toUtf8(prelude::show(c.tree));
  }
}

using vandrel::testing::deepLevels;
using vandrel::testing::leftSpine;
using vandrel::testing::rightSpine;
using vandrel::testing::Spine;

TEST(ArvoreOperationsDeep, SearchConvertAndSumDeepSpines) {
  struct Shape {
    const char* name;
    Spine<Text> texts;
    Spine<MInt> numbers;
  } shapes[] = {{"left", &leftSpine<Text>, &leftSpine<MInt>},
                {"right", &rightSpine<Text>, &rightSpine<MInt>}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    vandrel::testing::onDefaultStack([&] {
      // Every node "1", every side leaf "x", the deepest leaf "2".
      auto t = shape.texts(deepLevels, U"1"s, U"x"s, U"2"s);
      EXPECT_TRUE(vandrel::arvorePossui(t, U"2"s));
      // No value matches, so this search has to go through the whole spine.
      EXPECT_FALSE(vandrel::arvorePossui(t, U"3"s));
      auto expected = shape.numbers(deepLevels, MInt(1), none, MInt(2));
      EXPECT_TRUE(vandrel::convertString2MInt(t) == expected);
      EXPECT_TRUE(vandrel::convertString2MInt_(t) == expected);
      // The nodes contribute deepLevels ones, the deepest leaf 2, and the side leaves nothing
      // because "x" does not read.
      EXPECT_EQ(vandrel::frutasDaArvore(t), MInt(static_cast<std::int64_t>(deepLevels) + 2));
    });
  }
}

}  // namespace
