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
  std::chrono::microseconds length;  // 0 up to 100 years (longer ones are cut)
  std::string text;
};

struct Options {
  std::string programName;                 // for messages
  std::shared_ptr<const Pattern> pattern;  // none: every case
  std::optional<Timeout> timeout;          // none: no limit; length 0 is a limit
  bool listTests = false;
  std::size_t numThreads = 1;
  bool quiet = false;
  bool hideSuccesses = false;
  UseColor color = UseColor::Auto;
};

// What to do instead of running: text for standard output and standard
// error, and the exit status (help, or a bad option or variable).
struct OptionsExit {
  std::string programName;  // for messages, as in Options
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

// A time limit that is no limit: what a duration below zero, or one too long
// for 64 bits of microseconds, means.
struct NoLimit {
  bool operator==(const NoLimit&) const = default;
};

// A duration as read: a whole number of microseconds, 0 or more, or no limit.
using Duration = std::variant<std::chrono::microseconds, NoLimit>;

// The values of the options, as in variables and on the command line.
//
// Both numbers are read as the platform reads numbers: leading white space,
// any number of parentheses around the number (white space allowed before
// each parenthesis), an optional "-" followed by optional white space, then
// decimal digits or the 0x/0X (hexadecimal) and 0o/0O (octal) forms. Nothing
// may follow the number or its closing parentheses, not even white space,
// except where a unit is allowed.
//
// Durations: such a number, where decimal digits may go on with "." and a
// fraction, of which the digits beyond the sixth are cut off (no exponent),
// followed directly by nothing (seconds), "ms", "s", "m" or "h". The number
// is a fixed-point value of six decimals, scaled by the unit in that
// arithmetic: "ms" divides it by 1000 rounding down, so "0.0009ms" and
// "-0.0000009ms" are zero while "-0.0009ms" is below zero. The result in
// microseconds is a length when it is 0 or more and fits in 64 bits, and no
// limit otherwise.
std::optional<Duration> parseDuration(std::string_view text);
// Such a number without a fraction that fits in a signed 64-bit integer and
// is above 0.
std::optional<std::size_t> parseNumThreads(std::string_view text);
// "true" or "false" in any case.
std::optional<bool> parseBool(std::string_view text);
// "never", "always" or "auto" in any case.
std::optional<UseColor> parseUseColor(std::string_view text);

}  // namespace tasty
