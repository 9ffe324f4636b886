/*
 * Checks what assertEqual throws when its values differ: the full text, the location and the
 * message, and the order in which it compares its operands. Most tests build a call stack by hand
 * with site, and failureText turns the exception into a string that can be compared whole. One
 * test passes no stack, to check the default location against its own line number.
 */
#include "tasty/hunit.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using tasty::hunit::assertEqual;
using tasty::hunit::HUnitFailure;

// Only the file and the first line number appear in the expected texts; the other fields are fixed
// filler.
prelude::CallSite site(const char* file, std::int64_t line) {
  return {"assertEqual", {"main", "Main", file, line, 7, line, 40}};
}

// Callers name T explicitly, because arguments such as 4 or std::nullopt would not deduce it.
template <class T>
std::string failureText(const T& expected, const T& actual, prelude::CallStack stack,
                        std::string prefix = "Test 2") {
  try {
    assertEqual(prefix, expected, actual, std::move(stack));
  } catch (const HUnitFailure& failure) {
    return failure.what();
  }
  // Reached only when the values compare equal.
  return "passed";
}

TEST(TastyHUnit, FailureText) {
  EXPECT_EQ(failureText<std::int64_t>(4, 5, {site("test/Spec", 52)}),
            "test/Spec:52:\nTest 2\nexpected: 4\n but got: 5");
  EXPECT_EQ(failureText<std::int64_t>(4, 5, {site("test/Spec", 52)}, ""),
            "test/Spec:52:\nexpected: 4\n but got: 5");
  // No location: the text starts at the prefix.
  EXPECT_EQ(failureText<std::int64_t>(4, 5, {}), "Test 2\nexpected: 4\n but got: 5");
  // The outermost entry is the last one.
  EXPECT_EQ(failureText<std::int64_t>(1, 2, {site("inner", 1), site("outer", 99)}),
            "outer:99:\nTest 2\nexpected: 1\n but got: 2");
  // Renderings at precedence 0, through show.
  EXPECT_EQ(failureText<std::optional<std::int64_t>>(std::nullopt, -3, {}),
            "Test 2\nexpected: Nothing\n but got: Just (-3)");
  EXPECT_EQ(failureText<std::int64_t>(-1, 0, {}), "Test 2\nexpected: -1\n but got: 0");
  // The letter U+00F3 is shown as its decimal code, 243.
  EXPECT_EQ(failureText<prelude::Text>(U"Nó", U"a\"b", {}),
            "Test 2\nexpected: \"N\\243\"\n but got: \"a\\\"b\"");
  EXPECT_EQ(failureText<std::vector<bool>>({true}, {true}, {}), "passed");
}

TEST(TastyHUnit, FailureKeepsLocationAndMessage) {
  try {
    assertEqual("p", 1, 2, {site("f", 3)});
    FAIL();
  } catch (const HUnitFailure& failure) {
    ASSERT_TRUE(failure.location());
    EXPECT_EQ(failure.location()->file, "f");
    EXPECT_EQ(failure.location()->startLine, 3);
    EXPECT_EQ(failure.message(), "p\nexpected: 1\n but got: 2");
  }
}

TEST(TastyHUnit, DefaultLocationIsTheCallSite) {
  // The offset counts down to the assertEqual call, so the lines between must not grow or shrink.
  const auto line = static_cast<std::int64_t>(__LINE__ + 2);
  try {
    assertEqual("", 1, 2);
    FAIL();
  } catch (const HUnitFailure& failure) {
    ASSERT_TRUE(failure.location());
    EXPECT_TRUE(failure.location()->file.ends_with("hunit_test.cpp")) << failure.location()->file;
    EXPECT_EQ(failure.location()->startLine, line);
  }
}

// Records the order of its operands: the actual value must be on the left.
struct Probe {
  int id;
  std::vector<std::pair<int, int>>* calls;
  bool operator==(const Probe& other) const {
    calls->emplace_back(id, other.id);
    return true;
  }
};

}  // namespace

// The specialization cannot be declared inside the unnamed namespace, which is therefore closed
// here and reopened below.
template <>
struct prelude::Show<Probe> {
  static void showsPrec(std::int64_t, const Probe&, Text& out) { out += U"Probe"; }
};

namespace {

TEST(TastyHUnit, ComparesActualWithExpected) {
  std::vector<std::pair<int, int>> calls;
  assertEqual("", Probe{1, &calls}, Probe{2, &calls});
  // One pair means one comparison; 2 comes first because it belongs to the actual value.
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{2, 1}}));
}

}  // namespace
