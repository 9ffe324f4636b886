/*
 * Checks how error messages and call stacks are turned into text, first from hand-made call sites
 * and then through the functions that throw. The message and the location are stored apart and
 * joined by a newline in what().
 */
#include "prelude/error.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// The end column is nine past the start, but the rendered text shows only the start line and
// column.
prelude::CallSite site(std::string function, std::int64_t line, std::int64_t column) {
  return {std::move(function), {"pkg-1", "Mod.Name", "dir/File", line, column, line, column + 9}};
}

TEST(CallStack, Rendering) {
  EXPECT_EQ(prelude::prettyCallStack({}), "");
  EXPECT_EQ(prelude::prettyCallStack({site("f", 3, 7)}),
            "CallStack (from HasCallStack):\n  f, called at dir/File:3:7 in pkg-1:Mod.Name");
  // Sites are printed in the order given, under a single heading and with no newline at the end.
  EXPECT_EQ(prelude::prettyCallStack({site("g", 1, 2), site("h", 30, 40)}),
            "CallStack (from HasCallStack):\n"
            "  g, called at dir/File:1:2 in pkg-1:Mod.Name\n"
            "  h, called at dir/File:30:40 in pkg-1:Mod.Name");
}

TEST(ErrorCall, RenderingIsMessageThenLocation) {
  // An empty location adds no newline after the message.
  EXPECT_STREQ(prelude::ErrorCall("boom", "").what(), "boom");
  EXPECT_STREQ(prelude::ErrorCall("boom", "here").what(), "boom\nhere");
}

// The throwing function puts its own entry before the caller's. That entry includes a position in
// the prelude source, so the expected text must follow if the reported position changes.
TEST(ErrorCall, UndefinedPutsTheErrorRoutineInFront) {
  try {
    prelude::undefined({site("undefined", 46, 8)});
    // Reached only if nothing was thrown.
    FAIL() << "undefined returned";
  } catch (const prelude::ErrorCall& e) {
    EXPECT_EQ(e.message(), "Prelude.undefined");
    EXPECT_EQ(
        std::string(e.what()),
        "Prelude.undefined\n"
        "CallStack (from HasCallStack):\n"
        "  error, called at prelude/src/error.cpp:78:14 in vandrel-prelude-0.1.0.0:Prelude.Error\n"
        "  undefined, called at dir/File:46:8 in pkg-1:Mod.Name");
  }
}

TEST(ErrorCall, WithoutStackTrace) {
  try {
    prelude::errorWithoutStackTrace("stimes: positive multiplier expected");
    FAIL();
  } catch (const prelude::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "stimes: positive multiplier expected");
    EXPECT_EQ(e.location(), "");
  }
}

}  // namespace
