// Error calls: the ErrorCall failure, call-site records and call stacks, and
// the error routines that raise them.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace prelude {

// Where a call stands in the source.
struct SrcLoc {
  std::string package;
  std::string module;
  std::string file;
  std::int64_t startLine = 0;
  std::int64_t startColumn = 0;
  std::int64_t endLine = 0;
  std::int64_t endColumn = 0;
};

// One entry of a call stack: the function called and where it was called.
struct CallSite {
  std::string function;
  SrcLoc location;
};

// Most recent call first.
using CallStack = std::vector<CallSite>;

// "CallStack (from HasCallStack):" and one line per entry,
// "  f, called at file:line:column in package:module", joined by newlines,
// no final newline; the empty stack gives the empty text.
std::string prettyCallStack(const CallStack& stack);

// The failure of an error call: a message and a location text (UTF-8). Its
// rendering is the message, then, when the location is not empty, a newline
// and the location.
class ErrorCall : public std::exception {
 public:
  ErrorCall(std::string message, std::string location);
  const std::string& message() const noexcept { return message_; }
  const std::string& location() const noexcept { return location_; }
  const char* what() const noexcept override { return rendering_.c_str(); }

 private:
  std::string message_;
  std::string location_;
  std::string rendering_;
};

// Raises ErrorCall with the message and the rendering of the caller's stack
// with the error routine's own entry in front.
[[noreturn]] void error(std::string message, CallStack callers);

// Raises ErrorCall with the message alone.
[[noreturn]] void errorWithoutStackTrace(std::string message);

// Raises the "Prelude.undefined" error call; callers holds the caller's entry.
[[noreturn]] void undefined(CallStack callers);

}  // namespace prelude
