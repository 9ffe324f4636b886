// Assertions for check cases: assertEqual and the failure it raises.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

#include "prelude/error.hpp"
#include "prelude/show.hpp"
#include "prelude/text.hpp"

namespace tasty::hunit {

// A failed assertion: where it was made, when known, and what went wrong.
// what() is the failure text that the report shows.
class HUnitFailure : public std::exception {
 public:
  HUnitFailure(std::optional<prelude::SrcLoc> location, std::string message);
  const std::optional<prelude::SrcLoc>& location() const noexcept { return location_; }
  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::optional<prelude::SrcLoc> location_;
  std::string message_;
  std::string text_;
};

// The call-stack entry of an assertion made in `file` at `line` and `column`.
prelude::CallSite assertionSite(const char* file, std::uint_least32_t line,
                                std::uint_least32_t column);

// The caller's position as a default argument: std::source_location where the
// standard library has it; clang++ 14 with libstdc++ 12 has not, but has the
// builtins (which g++ 12 lacks in part).
#if defined(__cpp_lib_source_location)
inline prelude::CallSite assertionSite(const std::source_location& where) {
  return assertionSite(where.file_name(), where.line(), where.column());
}
#define TASTY_CALL_SITE ::tasty::hunit::assertionSite(std::source_location::current())
#else
#define TASTY_CALL_SITE \
  ::tasty::hunit::assertionSite(__builtin_FILE(), __builtin_LINE(), __builtin_COLUMN())
#endif

// Raises HUnitFailure located at the outermost entry of `stack` (its last
// element), if any, with the message: the prefix and a newline unless the
// prefix is empty, "expected: ", the expected rendering, "\n but got: ", the
// actual rendering.
[[noreturn]] void failEqual(const std::string& prefix, const prelude::Text& expected,
                            const prelude::Text& actual, const prelude::CallStack& stack);

// Succeeds when actual == expected (actual on the left); otherwise raises
// HUnitFailure with both values rendered by prelude::show.
template <prelude::Showable T>
void assertEqual(std::string prefix, const std::type_identity_t<T>& expected, const T& actual,
                 prelude::CallStack stack = {TASTY_CALL_SITE}) {
  if (actual == expected) return;
  failEqual(prefix, prelude::show(expected), prelude::show(actual), stack);
}

}  // namespace tasty::hunit
