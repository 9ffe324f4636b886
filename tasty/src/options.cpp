#include "tasty/options.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <thread>
#include <vector>

#include "prelude/text.hpp"
#include "tasty/pattern.hpp"

namespace tasty {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::string baseName(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// One option of the table: its names, the argument it takes (none for a
// switch), and how a value given for it is applied to the options (what is
// wrong with the value when it is bad).
struct OptionSpec {
  std::string shortName;  // may be empty
  std::string longName;
  const char* argument;  // nullptr for a switch
  const char* help;
  std::function<std::optional<std::string>(const std::string&, Options&)> apply;

  OptionSpec(std::string s, std::string l, const char* a, const char* h,
             std::function<std::optional<std::string>(const std::string&, Options&)> f)
      : shortName(std::move(s)),
        longName(std::move(l)),
        argument(a),
        help(h),
        apply(std::move(f)) {}

  std::string variable() const {
    std::string name = "TASTY_" + longName;
    for (char& c : name) {
      c = c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
  }
  std::string cliNames() const {
    return (shortName.empty() ? "" : "-" + shortName + ",") + "--" + longName;
  }
};

std::function<std::optional<std::string>(const std::string&, Options&)> applySwitch(
    bool Options::*field) {
  return [field](const std::string& text, Options& options) -> std::optional<std::string> {
    const auto value = parseBool(text);
    if (!value) return "expected true or false";
    options.*field = *value;
    return std::nullopt;
  };
}

std::optional<std::string> applyPattern(const std::string& text, Options& options) {
  if (text.empty()) {
    options.pattern.reset();
    return std::nullopt;
  }
  try {
    options.pattern = std::make_shared<const Pattern>(Pattern::parse(text));
  } catch (const PatternError& e) {
    return e.what();
  }
  return std::nullopt;
}

// The runner adds the length to readings of a nanosecond clock; past this
// (longer than any run) it would overflow, so longer limits are cut to it.
constexpr std::chrono::microseconds longestTimeout = std::chrono::hours(24 * 365 * 100);

std::optional<std::string> applyTimeout(const std::string& text, Options& options) {
  const auto duration = parseDuration(text);
  if (!duration) {
    return "expected a number, then nothing (seconds), ms, s, m or h";
  }
  if (const auto* length = std::get_if<std::chrono::microseconds>(&*duration)) {
    options.timeout = Timeout{std::min(*length, longestTimeout), text};
  } else {
    options.timeout.reset();
  }
  return std::nullopt;
}

std::optional<std::string> applyNumThreads(const std::string& text, Options& options) {
  const auto n = parseNumThreads(text);
  if (!n) return "expected a whole number above 0";
  options.numThreads = *n;
  return std::nullopt;
}

std::optional<std::string> applyColor(const std::string& text, Options& options) {
  const auto color = parseUseColor(text);
  if (!color) return "expected never, always or auto";
  options.color = *color;
  return std::nullopt;
}

// The options, in the order of the help.
const std::vector<OptionSpec>& optionTable() {
  static const std::vector<OptionSpec> specs = [] {
    std::vector<OptionSpec> table;
    table.emplace_back("p", "pattern", "PATTERN",
                       "Select only tests which satisfy a pattern or awk expression", applyPattern);
    table.emplace_back("t", "timeout", "DURATION",
                       "Timeout for individual tests (suffixes: ms,s,m,h; default: s)",
                       applyTimeout);
    table.emplace_back("l", "list-tests", nullptr, "Do not run the tests; just print their names",
                       applySwitch(&Options::listTests));
    table.emplace_back("j", "num-threads", "NUMBER", "Number of threads to use for tests execution",
                       applyNumThreads);
    table.emplace_back("q", "quiet", nullptr,
                       "Do not produce any output; indicate success only by the exit code",
                       applySwitch(&Options::quiet));
    table.emplace_back("", "hide-successes", nullptr, "Do not print tests that passed successfully",
                       applySwitch(&Options::hideSuccesses));
    table.emplace_back("", "color", "never|always|auto",
                       "When to use colored output (default: 'auto')", applyColor);
    return table;
  }();
  return specs;
}

template <class Matches>
std::optional<std::size_t> findOption(const std::vector<OptionSpec>& specs, Matches matches) {
  const auto it = std::find_if(specs.begin(), specs.end(), matches);
  if (it == specs.end()) return std::nullopt;
  return static_cast<std::size_t>(it - specs.begin());
}

// The usage line of a bad command line: every option, with its argument.
std::string synopsis(const std::vector<OptionSpec>& specs, const std::string& programName) {
  std::string line = "Usage: " + programName;
  for (const OptionSpec& spec : specs) {
    line += " [" + (spec.shortName.empty() ? "" : "-" + spec.shortName + "|") + "--" +
            spec.longName + (spec.argument ? std::string(" ") + spec.argument : "") + "]";
  }
  return line;
}

std::string helpText(const std::vector<OptionSpec>& specs, const std::string& programName) {
  CLI::App app{"Mmm... tasty test suite", programName};
  app.set_help_flag("-h,--help", "Show this help text");
  std::string unused;
  for (const OptionSpec& spec : specs) {
    if (spec.argument) {
      app.add_option(spec.cliNames(), unused, spec.help)->type_name(spec.argument);
    } else {
      app.add_flag(spec.cliNames(), spec.help);
    }
  }
  return app.help();
}

// A number as the platform's reader of numbers takes it from the start of a
// text (see parseDuration in the header): its sign, its whole part, the
// first six digits of its fraction, and where it ends.
struct Number {
  bool negative = false;
  std::uint64_t whole = 0;
  bool tooLarge = false;    // the whole part does not fit in 64 bits
  std::uint64_t micro = 0;  // the fraction in millionths, cut
  std::size_t end = 0;
};

bool isWhiteSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The value of a byte as a digit of base, or base when it is none.
unsigned digitValue(char c, unsigned base) {
  return prelude::digitValue(static_cast<unsigned char>(c), base);
}

// withFraction: whether a "." and decimal digits may follow decimal digits
// (a number with a fraction is not read at all otherwise). A negative zero
// is not negative.
std::optional<Number> readNumber(std::string_view text, bool withFraction) {
  std::size_t i = 0;
  const auto skipWhiteSpace = [&] {
    while (i < text.size() && isWhiteSpace(text[i])) ++i;
  };
  const auto isDigit = [&](std::size_t at, unsigned base) {
    return at < text.size() && digitValue(text[at], base) < base;
  };
  Number number;
  const auto digits = [&](unsigned base) {
    for (; isDigit(i, base); ++i) {
      const std::uint64_t d = digitValue(text[i], base);
      number.tooLarge = number.tooLarge ||
                        __builtin_mul_overflow(number.whole, base, &number.whole) ||
                        __builtin_add_overflow(number.whole, d, &number.whole);
    }
  };

  std::size_t parentheses = 0;
  for (skipWhiteSpace(); i < text.size() && text[i] == '('; skipWhiteSpace()) {
    ++parentheses;
    ++i;
  }
  if (i < text.size() && text[i] == '-') {
    number.negative = true;
    ++i;
    skipWhiteSpace();
  }
  const auto lower = [&](std::size_t at) {
    return at < text.size() ? static_cast<char>(text[at] | 0x20) : '\0';
  };
  const unsigned base = i < text.size() && text[i] == '0' ? (lower(i + 1) == 'x'   ? 16
                                                             : lower(i + 1) == 'o' ? 8
                                                                                   : 10)
                                                          : 10;
  if (base != 10 && isDigit(i + 2, base)) {
    i += 2;
    digits(base);
  } else {
    if (!isDigit(i, 10)) return std::nullopt;
    digits(10);
    if (i < text.size() && text[i] == '.' && isDigit(i + 1, 10)) {
      if (!withFraction) return std::nullopt;
      unsigned place = 100'000;
      for (++i; isDigit(i, 10); ++i, place /= 10) {
        number.micro += static_cast<std::uint64_t>(digitValue(text[i], 10) * place);
      }
    }
    // An exponent: "e" or "E", an optional sign, digits.
    if (lower(i) == 'e') {
      const std::size_t at =
          i + 1 + (i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-'));
      if (isDigit(at, 10)) return std::nullopt;
    }
  }
  for (; parentheses > 0; --parentheses, ++i) {
    skipWhiteSpace();
    if (i == text.size() || text[i] != ')') return std::nullopt;
  }
  number.negative = number.negative && (number.whole != 0 || number.tooLarge || number.micro != 0);
  number.end = i;
  return number;
}

}  // namespace

std::optional<std::string> processEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<Duration> parseDuration(std::string_view text) {
  const auto number = readNumber(text, true);
  if (!number) return std::nullopt;
  const std::string_view unit = text.substr(number->end);
  std::uint64_t unitMicros = 0;
  if (unit.empty() || unit == "s") {
    unitMicros = 1'000'000;
  } else if (unit == "ms") {
    unitMicros = 1'000;
  } else if (unit == "m") {
    unitMicros = 60'000'000;
  } else if (unit == "h") {
    unitMicros = 3'600'000'000;
  } else {
    return std::nullopt;
  }
  // The fraction's share, in the six-decimal arithmetic: a part of a
  // microsecond rounds down, which for a negative number is away from 0.
  const std::uint64_t scaled = number->micro * unitMicros;
  std::uint64_t micros = scaled / 1'000'000;
  if (number->negative && scaled % 1'000'000 != 0) ++micros;
  std::uint64_t wholeMicros = 0;
  if (number->tooLarge || __builtin_mul_overflow(number->whole, unitMicros, &wholeMicros) ||
      __builtin_add_overflow(micros, wholeMicros, &micros) ||
      micros > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ||
      (number->negative && micros != 0)) {
    return NoLimit{};
  }
  return std::chrono::microseconds(static_cast<std::int64_t>(micros));
}

std::optional<std::size_t> parseNumThreads(std::string_view text) {
  const auto number = readNumber(text, false);
  if (!number || number->end != text.size() || number->negative || number->tooLarge ||
      number->whole == 0 ||
      number->whole > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(number->whole);
}

std::optional<bool> parseBool(std::string_view text) {
  if (equalsIgnoringCase(text, "true")) return true;
  if (equalsIgnoringCase(text, "false")) return false;
  return std::nullopt;
}

std::optional<UseColor> parseUseColor(std::string_view text) {
  if (equalsIgnoringCase(text, "never")) return UseColor::Never;
  if (equalsIgnoringCase(text, "always")) return UseColor::Always;
  if (equalsIgnoringCase(text, "auto")) return UseColor::Auto;
  return std::nullopt;
}

std::variant<Options, OptionsExit> parseOptions(int argc, const char* const* argv,
                                                const Environment& environment) {
  Options options;
  options.programName = argc > 0 ? baseName(argv[0]) : "tasty";
  options.numThreads = std::max(1u, std::thread::hardware_concurrency());
  const std::vector<OptionSpec>& specs = optionTable();
  const auto bad = [&](const std::string& message) {
    return OptionsExit{options.programName, "",
                       message + "\n\n" + synopsis(specs, options.programName) + "\n", 1};
  };
  const auto help = [&] {
    return OptionsExit{options.programName, helpText(specs, options.programName), "", 0};
  };

  // The command line, read from left to right: the first bad argument, or
  // the help, decides, and an option may be given once. CLI11 reads all of
  // it before it reports and lets the help win over earlier errors, so the
  // framework reads it itself: "--name=VALUE", "--name VALUE", "-nVALUE",
  // "-n VALUE" (the next argument, whatever it looks like), switches bundled
  // as in "-lq", and "--" before arguments only.
  std::vector<bool> given(specs.size(), false);
  int k = 1;
  // Applies option i, spelled `name`, with the value attached to it or else
  // the next argument.
  const auto take = [&](std::size_t i, const std::string& name,
                        std::optional<std::string_view> attached) -> std::optional<OptionsExit> {
    const OptionSpec& spec = specs[i];
    given[i] = true;
    std::string value = "true";
    if (spec.argument) {
      if (attached) {
        value = *attached;
      } else if (k + 1 < argc) {
        value = argv[++k];
      } else {
        return bad("The option `" + name + "` expects an argument.");
      }
    }
    if (const auto reason = spec.apply(value, options)) {
      return bad("option " + name + ": Could not parse " + spec.longName + "\n'" + value +
                 "': " + *reason);
    }
    return std::nullopt;
  };
  const auto invalidOption = [&](std::string_view spelling) {
    return bad("Invalid option `" + std::string(spelling) + "'");
  };
  for (bool onlyArguments = false; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg == "--" && !onlyArguments) {
      onlyArguments = true;
    } else if (onlyArguments || arg.size() < 2 || arg[0] != '-') {
      return bad("Invalid argument `" + std::string(arg) + "'");
    } else if (arg[1] == '-') {
      const std::size_t equals = arg.find('=');
      const std::string_view name = arg.substr(0, equals);
      std::optional<std::string_view> attached;
      if (equals != std::string_view::npos) attached = arg.substr(equals + 1);
      if (name == "--help" && !attached) return help();
      const auto i =
          findOption(specs, [&](const OptionSpec& s) { return "--" + s.longName == name; });
      if (!i || given[*i] || (attached && !specs[*i].argument)) return invalidOption(arg);
      if (auto exit = take(*i, std::string(name), attached)) return *exit;
    } else {
      // Bundled short options: switches, then at most one with a value, which
      // is the rest of the argument when there is one.
      for (std::size_t j = 1; j < arg.size(); ++j) {
        if (arg[j] == 'h') return help();
        const auto i = findOption(specs, [&](const OptionSpec& s) {
          return s.shortName == std::string_view(&arg[j], 1);
        });
        // Where the option is bad, the rest of the argument is its spelling.
        if (!i || given[*i]) return invalidOption("-" + std::string(arg.substr(j)));
        const bool takesValue = specs[*i].argument != nullptr;
        std::optional<std::string_view> attached;
        if (takesValue && j + 1 < arg.size()) attached = arg.substr(j + 1);
        if (auto exit = take(*i, "-" + specs[*i].shortName, attached)) return *exit;
        if (takesValue) break;
      }
    }
  }

  // Every variable is checked, also those that the command line overrides.
  Options overridden = options;
  for (std::size_t i = 0; i < specs.size(); ++i) {
    const std::string variable = specs[i].variable();
    const auto value = environment(variable);
    if (value && specs[i].apply(*value, given[i] ? overridden : options)) {
      return OptionsExit{options.programName, "",
                         options.programName + ": Bad environment variable " + variable + "='" +
                             *value + "' (parsed as option " + specs[i].longName + ")\n",
                         1};
    }
  }
  return options;
}

}  // namespace tasty
