/*
 * Checks that case selection follows tree order, that very deep trees can be built, walked and
 * destroyed, and that text width is measured in terminal columns. The first two groups of checks
 * build trees and inspect the resulting plan through its cases, their levels and their paths.
 */
#include <gtest/gtest.h>

#include "plan.hpp"
#include "tasty/tree.hpp"

namespace {

// A group nested `depth` levels deep around one case.
tasty::TestTree deepTree(std::size_t depth) {
  tasty::TestTree tree = tasty::testCase("bottom", [] {});
  // Wraps from the inside out, so depth 2 gives g, g, bottom: the case has level 2 and a path of
  // three names.
  for (std::size_t i = 0; i < depth; ++i) tree = tasty::testGroup("g", {std::move(tree)});
  return tree;
}

TEST(TastyTree, SelectionInTreeOrder) {
  const tasty::TestTree tree = tasty::testGroup(
      "root",
      {tasty::testCase("a", [] {}),
       tasty::testGroup("inner", {tasty::testCase("b", [] {}), tasty::testGroup("none", {})}),
       tasty::testCase("c", [] {})});
  const tasty::detail::Plan plan = tasty::detail::selectCases(tree, nullptr);
  ASSERT_EQ(plan.cases.size(), 3u);
  EXPECT_EQ(plan.path(plan.cases[0]), (std::vector<std::string>{"root", "a"}));
  EXPECT_EQ(plan.path(plan.cases[1]), (std::vector<std::string>{"root", "inner", "b"}));
  // The level counts the enclosing groups, here root and inner, so it is one less than the path
  // length. The empty group "none" adds no case.
  EXPECT_EQ(plan.cases[1].level, 2u);
  EXPECT_EQ(plan.path(plan.cases[2]), (std::vector<std::string>{"root", "c"}));

  const tasty::detail::Plan single =
      tasty::detail::selectCases(tasty::testCase("only", [] {}), nullptr);
  ASSERT_EQ(single.cases.size(), 1u);
  EXPECT_EQ(single.cases[0].level, 0u);
  EXPECT_EQ(single.path(single.cases[0]), std::vector<std::string>{"only"});
}

TEST(TastyTree, DeepNestingWalksAndDiesWithoutRecursion) {
  // Deep enough that one stack frame per level would overflow a usual stack.
  constexpr std::size_t depth = 1'000'000;
  {
    // The inner scope makes the tree's destruction part of the test.
    const tasty::TestTree tree = deepTree(depth);
    const tasty::detail::Plan plan = tasty::detail::selectCases(tree, nullptr);
    ASSERT_EQ(plan.cases.size(), 1u);
    EXPECT_EQ(plan.cases[0].level, depth);
    EXPECT_EQ(plan.path(plan.cases[0]).size(), depth + 1);
  }
  // A shared subtree survives its first owner.
  tasty::TestTree shared = deepTree(1000);
  { const tasty::TestTree outer = tasty::testGroup("o", {shared, deepTree(depth)}); }
  EXPECT_EQ(tasty::detail::selectCases(shared, nullptr).cases.size(), 1u);
}

TEST(TastyTree, DisplayWidth) {
  EXPECT_EQ(tasty::detail::displayWidth(""), 0u);
  EXPECT_EQ(tasty::detail::displayWidth("Test 1"), 6u);
  // Two characters in six UTF-8 bytes, each two columns wide, so neither bytes nor characters give
  // the answer.
  EXPECT_EQ(tasty::detail::displayWidth("名前"), 4u);
  EXPECT_EQ(tasty::detail::displayWidth("Nó"), 2u);
  EXPECT_EQ(tasty::detail::displayWidth("e\xCC\x81"), 1u);  // a combining accent takes no column
  EXPECT_EQ(tasty::detail::displayWidth("a\xFF"), 2u);      // a malformed byte counts as one
}

}  // namespace
