// The framework's options, read from the command line and, for each option
// absent there, from its TASTY_ environment variable.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tasty {

class Pattern;

enum class UseColor { Never, Always, Auto };

// A time limit for each case, with the text the user wrote for it.
struct Timeout {
  std::chrono::microseconds length;
  std::string text;
};

struct Options {
  std::string programName;                 // for messages
  std::shared_ptr<const Pattern> pattern;  // none: every case
  std::optional<Timeout> timeout;
  bool listTests = false;
  std::size_t numThreads = 1;
  bool quiet = false;
  bool hideSuccesses = false;
  UseColor color = UseColor::Auto;
};

// What to do instead of running: text for standard output and standard
// error, and the exit status (help, or a bad option or variable).
struct OptionsExit {
  std::string out;
  std::string err;
  int status;
};

// Looks up an environment variable; nothing when it is not set.
using Environment = std::function<std::optional<std::string>(const std::string&)>;

// The process's own environment.
std::optional<std::string> processEnvironment(const std::string& name);

// Reads the options from argv (argv[0] is the program) and the environment.
std::variant<Options, OptionsExit> parseOptions(int argc, const char* const* argv,
                                                const Environment& environment);

// The values of the options, as in variables and on the command line.
// Durations: a decimal number, optionally with a fraction, then nothing
// (seconds), "ms", "s", "m" or "h"; very long ones are capped at 100 years.
std::optional<std::chrono::microseconds> parseDuration(std::string_view text);
// A whole number above 0.
std::optional<std::size_t> parseNumThreads(std::string_view text);
// "true" or "false" in any case.
std::optional<bool> parseBool(std::string_view text);
// "never", "always" or "auto" in any case.
std::optional<UseColor> parseUseColor(std::string_view text);

}  // namespace tasty
