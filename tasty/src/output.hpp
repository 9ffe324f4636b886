// The framework's writes to standard output and standard error. Each text is
// written and flushed at once, and a failure is never passed over.
#pragma once

#include <stdexcept>
#include <string_view>

namespace tasty::detail {

// Standard output could not be written; what() is "cannot write to standard
// output: " and the system's reason.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every write of the report, the listing and the help goes through here: a
// failure throws OutputError.
void writeOutput(std::string_view text);
// Writes to standard error; whether it worked (there is nowhere to report it).
bool writeError(std::string_view text);

}  // namespace tasty::detail
