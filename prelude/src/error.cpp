/*
 * Builds and throws error calls: undefined goes through error, which renders its own entry and the
 * callers' into the location text, while errorWithoutStackTrace leaves the location empty.
 */
#include "prelude/error.hpp"

#include <utility>

namespace prelude {

namespace {

// The entry that the error routine puts in front of its caller's stack.
CallSite errorEntry() {
  return CallSite{"error", SrcLoc{"vandrel-prelude-0.1.0.0", "Prelude.Error",
                                  "prelude/src/error.cpp", 78, 14, 78, 39}};
}

}  // namespace

std::string prettyCallStack(const CallStack& stack) {
  if (stack.empty()) return {};
  std::string out = "CallStack (from HasCallStack):";
  for (const CallSite& site : stack) {
    const SrcLoc& loc = site.location;
    out += "\n  " + site.function + ", called at " + loc.file + ":" +
           std::to_string(loc.startLine) + ":" + std::to_string(loc.startColumn) + " in " +
           loc.package + ":" + loc.module;
  }
  return out;
}

// rendering_ copies the member message_, since the parameter is already moved from; this relies on
// message_ being declared before rendering_.
ErrorCall::ErrorCall(std::string message, std::string location)
    : message_(std::move(message)), location_(std::move(location)), rendering_(message_) {
  if (!location_.empty()) rendering_ += "\n" + location_;
}

void error(std::string message, CallStack callers) {
  // The stack now has at least one entry, so the location is never empty, even without callers.
  callers.insert(callers.begin(), errorEntry());
  throw ErrorCall(std::move(message), prettyCallStack(callers));
}

void errorWithoutStackTrace(std::string message) {
  throw ErrorCall(std::move(message), {});
}

void undefined(CallStack callers) {
  error("Prelude.undefined", std::move(callers));
}

}  // namespace prelude
