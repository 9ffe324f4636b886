/*
 * Checks 64-bit integer division that rounds down, its two failures, and arithmetic that wraps,
 * with most of the weight on the limits of the range.
 */
#include "prelude/arith.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Built-in division truncates, giving -7 / 2 = -3; here -3.5 goes down to -4. An exact quotient
// such as 6 / -3 must not be lowered further.
TEST(FloorDiv, RoundsTowardMinusInfinity) {
  struct Case {
    std::int64_t x, y, q;
  } cases[] = {
      {9, 3, 3},         {0, 5, 0},       {7, 2, 3},
      {-7, 2, -4},       {7, -2, -4},     {-7, -2, 3},
      {-1, 2, -1},       {1, -2, -1},     {kMin, 2, -4611686018427387904},
      {kMax, -1, -kMax}, {kMin, kMin, 1}, {kMax, kMin, -1},
      {kMin, kMax, -2},  {kMin, 1, kMin}, {kMax, 1, kMax},
      {6, -3, -2},       {-6, 3, -2},     {0, -5, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(prelude::floorDiv(c.x, c.y), c.q) << c.x << " div " << c.y;
}

// Turns the exception into its text; the fallback string matches none of the expected messages, so
// a missing throw fails the test.
std::string failure(std::int64_t x, std::int64_t y) {
  try {
    prelude::floorDiv(x, y);
  } catch (const prelude::ArithException& e) {
    return e.what();
  }
  return "no failure";
}

// A zero divisor fails whatever the dividend. The minimum divided by -1 would be 2^63, one above
// the maximum.
TEST(FloorDiv, Failures) {
  EXPECT_EQ(failure(9, 0), "divide by zero");
  EXPECT_EQ(failure(0, 0), "divide by zero");
  EXPECT_EQ(failure(kMin, 0), "divide by zero");
  EXPECT_EQ(failure(kMin, -1), "arithmetic overflow");
}

// 4294967296 is 2^32, so its square is 2^64, whose low 64 bits are zero.
TEST(Wrapping, LowSixtyFourBits) {
  EXPECT_EQ(prelude::wrappingAdd(kMax, 1), kMin);
  EXPECT_EQ(prelude::wrappingSub(kMin, 1), kMax);
  EXPECT_EQ(prelude::wrappingMul(kMin, -1), kMin);
  EXPECT_EQ(prelude::wrappingMul(4294967296, 4294967296), 0);
  EXPECT_EQ(prelude::wrappingNeg(kMin), kMin);
  EXPECT_EQ(prelude::wrappingMul(-3, 5), -15);
}

}  // namespace
