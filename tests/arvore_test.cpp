/*
 * Checks trees that carry a value in each leaf and each inner node: their text form, equality,
 * mapping and destruction. Small trees are compared with literal results. Two element types watch
 * the library at work, one logging compared pairs in a global string and the other counting
 * comparisons in a global counter; neither resets itself, so a test must clear the one it reads
 * just before the operation it measures. The last group repeats the operations on long left and
 * right spines, run through onDefaultStack.
 */
#include "vandrel/arvore.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "deep_trees.hpp"
#include "support/rendered.hpp"
#include "vandrel/arvore_fmap.hpp"

namespace {

using namespace std::string_literals;
using prelude::Text;
using vandrel::Arvore;
using vandrel::Folha;
using vandrel::Nó;
using MInt = std::optional<std::int64_t>;

// Typed as MInt because a bare std::nullopt carries no element type for a tree.
constexpr MInt none = std::nullopt;

TEST(ArvoreShow, OptionalIntegerTrees) {
  struct Case {
    Arvore<MInt> tree;
    // Precedence of the surrounding context. Parentheses appear above 10: 10 gives none and 11
    // gives them, and the comparison is signed, so -1 and the minimum give none.
    std::int64_t d;
    const char* text;
  } cases[] = {
      {Folha(none), 0, "Folha Nothing"},
      {Folha(none), 11, "(Folha Nothing)"},
      {Folha(none), 10, "Folha Nothing"},
      {Folha(none), -1, "Folha Nothing"},
      {Folha(none), std::numeric_limits<std::int64_t>::min(), "Folha Nothing"},
      {Folha(none), std::numeric_limits<std::int64_t>::max(), "(Folha Nothing)"},
      {Folha(MInt(5)), 0, "Folha (Just 5)"},
      {Folha(MInt(-3)), 0, "Folha (Just (-3))"},
      {Nó(Folha(MInt(-3)), none, Folha(MInt(42))), 0,
       "Nó (Folha (Just (-3))) Nothing (Folha (Just 42))"},
      {Nó(Nó(Folha(MInt(10)), MInt(1), Folha(none)), MInt(0), Folha(none)), 0,
       "Nó (Nó (Folha (Just 10)) (Just 1) (Folha Nothing)) (Just 0) (Folha Nothing)"},
      {Nó(Folha(none), none, Nó(Folha(none), MInt(7), Folha(none))), 11,
       "(Nó (Folha Nothing) Nothing (Nó (Folha Nothing) (Just 7) (Folha Nothing)))"},
  };
  for (const Case& c : cases) EXPECT_EQ(rendered(c.d, c.tree), c.text) << c.text;
}

TEST(ArvoreShow, IntegerAndTextElements) {
  EXPECT_EQ(rendered(0, Folha(std::int64_t{5})), "Folha 5");
  // The element is rendered as an argument, so a negative number brings its own parentheses even
  // though the tree has none at 0.
  EXPECT_EQ(rendered(0, Folha(std::int64_t{-5})), "Folha (-5)");
  // The labels stand as they are; the element's rendering escapes its own text.
  EXPECT_EQ(rendered(0, Nó(Folha(U"ó"s), U"\"x\""s, Folha(U"Nó"s))),
            R"(Nó (Folha "\243") "\"x\"" (Folha "N\243"))");
}

TEST(ArvoreShow, AppendsAfterWhatTheBufferHolds) {
  // Starting with text in the buffer exposes a rendering that overwrites instead of appending.
  Text out = U"<";
  prelude::showsPrec(11, Folha(U"a"s), out);
  out += U">";
  EXPECT_EQ(prelude::toUtf8(out), R"(<(Folha "a")>)");
}

TEST(ArvoreShow, ListsOfTrees) {
  Text out;
  prelude::showList(std::vector<Arvore<Text>>{}, out);
  EXPECT_EQ(prelude::toUtf8(out), "[]");
  std::vector<Arvore<Text>> trees{Folha(U"a"s), Nó(Folha(U"a"s), U"b"s, Folha(U"c"s))};
  // List elements are rendered without outer parentheses and joined by a comma with no space.
  EXPECT_EQ(prelude::toUtf8(prelude::show(trees)), R"([Folha "a",Nó (Folha "a") "b" (Folha "c")])");
}

// An element whose equality records the pairs it is given, left operand first.
struct Marked {
  char c;
};
// Grows with each Marked comparison until a test clears it.
std::string seen;
bool operator==(const Marked& a, const Marked& b) {
  // Logged before the result is known, so the pair that ends a comparison is included: 'a' against
  // 'b' leaves "(ab)".
  seen += {'(', a.c, b.c, ')'};
  return a.c == b.c;
}

Arvore<Marked> F(char c) {
  return Folha(Marked{c});
}
Arvore<Marked> N(Arvore<Marked> l, char c, Arvore<Marked> r) {
  return Nó(std::move(l), Marked{c}, std::move(r));
}

TEST(ArvoreEquality, ComparesInOrderAndStopsAtTheFirstDifference) {
  Arvore<Marked> abc = N(F('a'), 'b', F('c'));
  struct Case {
    Arvore<Marked> a, b;
    bool equal;
    // Expected log. It is empty when a leaf meets a node before any values are compared, even one
    // level down: abc against N(abc, 'b', F('c')) differs in the left subtree's kind, which comes
    // before 'b'.
    const char* pairs;
  } cases[] = {
      {F('a'), F('a'), true, "(aa)"},
      {F('a'), F('b'), false, "(ab)"},
      {F('a'), abc, false, ""},
      {abc, F('a'), false, ""},
      {abc, N(F('a'), 'b', F('c')), true, "(aa)(bb)(cc)"},
      {abc, abc, true, "(aa)(bb)(cc)"},  // no shortcut for one shared tree
      {abc, N(F('x'), 'b', F('c')), false, "(ax)"},
      {abc, N(F('a'), 'y', F('c')), false, "(aa)(by)"},
      {abc, N(F('a'), 'b', F('z')), false, "(aa)(bb)(cz)"},
      {abc, N(abc, 'b', F('c')), false, ""},
      {N(abc, 'd', F('e')), N(abc, 'd', F('f')), false, "(aa)(bb)(cc)(dd)(ef)"},
      {N(F('a'), 'b', abc), N(F('a'), 'b', N(F('a'), 'x', F('c'))), false, "(aa)(bb)(aa)(bx)"},
  };
  for (const Case& c : cases) {
    seen.clear();
    EXPECT_EQ(c.a == c.b, c.equal) << c.pairs;
    EXPECT_EQ(seen, c.pairs);
    // Without this second clear, the log of != would follow that of == and an equal pair of leaves
    // would read "(aa)(aa)".
    seen.clear();
    EXPECT_EQ(c.a != c.b, !c.equal) << c.pairs;
    // Inequality must make the same comparisons in the same order and stop at the same place.
    EXPECT_EQ(seen, c.pairs);
  }
}

TEST(ArvoreEquality, OptionalIntegerElements) {
  EXPECT_TRUE(Folha(none) == Folha(none));
  EXPECT_TRUE(Folha(MInt(1)) != Folha(none));
  EXPECT_TRUE(Folha(none) != Folha(MInt(1)));
}

TEST(ArvoreFmap, MapsEachValueOnceKeepingTheShape) {
  auto plusOne = [](std::int64_t x) { return x + 1; };
  auto i = [](std::int64_t x) { return x; };
  auto t = Nó(Folha(std::int64_t{1}), 2, Folha(std::int64_t{3}));
  EXPECT_TRUE(vandrel::fmap(plusOne, t) == Nó(Folha(std::int64_t{2}), 3, Folha(std::int64_t{4})));
  EXPECT_TRUE(vandrel::fmap(i, t) == t);
  EXPECT_EQ(vandrel::fmap(plusOne, Folha(std::int64_t{1})).alternativa(),
            vandrel::AlternativaArvore::Folha);

  // Once per position, in order: left subtree, value, right subtree.
  std::string calls;
  auto log = [&calls](const Marked& m) {
    calls.push_back(m.c);
    // The result type differs from the element type, so fmap must build a tree of Text from a tree
    // of Marked.
    return Text(1, static_cast<char32_t>(m.c));
  };
  auto mapped = vandrel::fmap(log, N(N(F('a'), 'b', F('c')), 'd', N(F('e'), 'f', F('g'))));
  // Checked before anything reads the mapped tree, so fmap must have called the function already
  // instead of deferring it.
  EXPECT_EQ(calls, "abcdefg");
  EXPECT_EQ(prelude::toUtf8(prelude::show(mapped)),
            R"(Nó (Nó (Folha "a") "b" (Folha "c")) "d" (Nó (Folha "e") "f" (Folha "g")))");
  // A second rendering must use the stored values; recomputing them would lengthen calls.
  prelude::show(mapped);
  EXPECT_EQ(calls, "abcdefg");
}

TEST(ArvoreFmap, ReplaceValuesPutsOneValueEverywhere) {
  auto replaced = vandrel::replaceValues(U"x"s, N(F('a'), 'b', F('c')));
  EXPECT_TRUE(replaced == Nó(Folha(U"x"s), U"x"s, Folha(U"x"s)));
}

// An element whose equality counts its calls.
struct Counted {
  int v;
};
// Running total over all Counted comparisons; reset after building a tree and before comparing.
std::size_t comparisons = 0;
bool operator==(const Counted& a, const Counted& b) {
  ++comparisons;
  return a.v == b.v;
}

using vandrel::testing::bothSpines;
using vandrel::testing::deepLevels;
using vandrel::testing::onDefaultStack;

TEST(ArvoreDeep, EqualityWalksEveryLevel) {
  for (const auto& spine : bothSpines<Counted>) {
    SCOPED_TRACE(spine.name);
    onDefaultStack([&] {
      auto t = spine.build(deepLevels, Counted{0}, Counted{0}, Counted{0});
      comparisons = 0;
      EXPECT_TRUE(t == t);
      // Each level adds an inner value and a side leaf, and the spine ends in one more leaf: 3
      // levels would give 7. The full count also shows that comparing a tree with itself takes no
      // shortcut.
      EXPECT_EQ(comparisons, 2 * deepLevels + 1);
      auto u = spine.build(deepLevels, Counted{0}, Counted{0}, Counted{1});
      EXPECT_TRUE(t != u);
      EXPECT_FALSE(u == t);
    });
  }
}

TEST(ArvoreDeep, RenderingOfDeepSpines) {
  onDefaultStack([] {
    std::int64_t z = 0;
    Text left, right;
    // For two levels this builds "Nó (Nó (Folha 0) 0 (Folha 0)) 0 (Folha 0)": all openings, the
    // innermost leaf, then one closing piece per level.
    for (std::size_t i = 0; i < deepLevels; ++i) left += U"Nó (";
    left += U"Folha 0";
    for (std::size_t i = 0; i < deepLevels; ++i) left += U") 0 (Folha 0)";
    // Here the side leaf and value come before the nested part, so two levels give "Nó (Folha 0) 0
    // (Nó (Folha 0) 0 (Folha 0))".
    for (std::size_t i = 0; i < deepLevels; ++i) right += U"Nó (Folha 0) 0 (";
    right += U"Folha 0";
    right.append(deepLevels, U')');
    // EXPECT_TRUE on the comparison keeps a failure from printing both huge texts.
    EXPECT_TRUE(prelude::show(vandrel::testing::leftSpine(deepLevels, z, z, z)) == left);
    EXPECT_TRUE(prelude::show(vandrel::testing::rightSpine(deepLevels, z, z, z)) == right);
  });
}

TEST(ArvoreDeep, MappingDeepSpines) {
  for (const auto& spine : bothSpines<std::int64_t>) {
    SCOPED_TRACE(spine.name);
    onDefaultStack([&] {
      auto t = spine.build(deepLevels, 1, 2, 3);
      auto doubled = vandrel::fmap([](std::int64_t x) { return 2 * x; }, t);
      // Three distinct inputs become 2, 4 and 6, so values that changed places would be noticed.
      EXPECT_TRUE(doubled == spine.build(deepLevels, 2, 4, 6));
      EXPECT_TRUE(vandrel::replaceValues(std::int64_t{7}, t) == spine.build(deepLevels, 7, 7, 7));
    });
  }
}

TEST(ArvoreDeep, DestructionOfUniquelyOwnedSpines) {
  // There is no expectation: the test passes when both trees are destroyed at the end of the
  // lambda and it returns.
  onDefaultStack([] {
    auto left = Folha(std::int64_t{0});
    auto right = Folha(std::int64_t{0});
    for (std::size_t i = 0; i < deepLevels; ++i) {
      // Moving hands the old tree to its new parent, leaving no second owner outside it.
      left = Nó(std::move(left), 0, Folha(std::int64_t{0}));
      right = Nó(Folha(std::int64_t{0}), 0, std::move(right));
    }
  });
}

// Each level holds the level below it twice, as both subtrees: no child is
// uniquely owned, yet the parent is its only owner.
TEST(ArvoreDeep, DestructionOfSpinesWhoseNodesHoldOneChildTwice) {
  onDefaultStack([] {
    auto t = Folha(std::int64_t{0});
    // The assignment drops the old handle, so the new node's two slots are what keep the child
    // alive. Following both slots separately would double the work per level: 20 levels already
    // mean 1,048,576 paths to the bottom.
    for (std::size_t i = 0; i < deepLevels; ++i) t = Nó(t, 0, t);
  });
}

}  // namespace
