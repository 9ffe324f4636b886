/*
 * Turns an unequal comparison into an exception: failEqual words the message and picks a location
 * from the call stack, and HUnitFailure puts that file and line ahead of it.
 */
#include "tasty/hunit.hpp"

namespace tasty::hunit {

HUnitFailure::HUnitFailure(std::optional<prelude::SrcLoc> location, std::string message)
    : location_(std::move(location)), message_(std::move(message)) {
  if (location_) {
    text_ = location_->file + ":" + std::to_string(location_->startLine) + ":\n";
  }
  text_ += message_;
}

prelude::CallSite assertionSite(const char* file, std::uint_least32_t line,
                                std::uint_least32_t column) {
  const auto l = static_cast<std::int64_t>(line);
  const auto c = static_cast<std::int64_t>(column);
  // The one known position serves as both start and end of the span.
  return {"assertEqual", {"", "", file, l, c, l, c}};
}

void failEqual(const std::string& prefix, const prelude::Text& expected,
               const prelude::Text& actual, const prelude::CallStack& stack) {
  std::string message;
  if (!prefix.empty()) message = prefix + "\n";
  // Both labels are ten characters wide, so the values line up.
  message += "expected: " + prelude::toUtf8(expected) + "\n but got: " + prelude::toUtf8(actual);
  std::optional<prelude::SrcLoc> location;
  // back() needs a non-empty stack; without one the text has no location line.
  if (!stack.empty()) location = stack.back().location;
  throw HUnitFailure(std::move(location), std::move(message));
}

}  // namespace tasty::hunit
