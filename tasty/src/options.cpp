#include "tasty/options.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <thread>
#include <vector>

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

const char* const helpPointer = "Run with --help for more information.\n";

// One option of the table: its names, the argument it takes (none for a
// switch), and how a value given for it is applied to the options (an error
// text when the value is bad).
struct OptionSpec {
  std::string shortName;  // may be empty
  std::string longName;
  const char* argument;  // nullptr for a switch
  const char* help;
  std::function<std::optional<std::string>(const std::string&, Options&)> apply;
  CLI::Option* cli = nullptr;
  std::string value;  // the command line's value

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
  std::string shownName() const { return shortName.empty() ? "--" + longName : "-" + shortName; }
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
    return "Could not parse pattern '" + text + "': " + e.what();
  }
  return std::nullopt;
}

std::optional<std::string> applyTimeout(const std::string& text, Options& options) {
  const auto length = parseDuration(text);
  if (!length) {
    return "Could not parse timeout '" + text +
           "': expected a number, then nothing (seconds), ms, s, m or h";
  }
  options.timeout = Timeout{*length, text};
  return std::nullopt;
}

std::optional<std::string> applyNumThreads(const std::string& text, Options& options) {
  const auto n = parseNumThreads(text);
  if (!n) return "Could not parse num-threads '" + text + "': expected a whole number above 0";
  options.numThreads = *n;
  return std::nullopt;
}

std::optional<std::string> applyColor(const std::string& text, Options& options) {
  const auto color = parseUseColor(text);
  if (!color) return "Could not parse color '" + text + "': expected never, always or auto";
  options.color = *color;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> processEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::chrono::microseconds> parseDuration(std::string_view text) {
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return text.substr(from, i - from);
  };
  const std::string_view whole = digits();
  if (whole.empty()) return std::nullopt;
  std::string_view fraction;
  if (i < text.size() && text[i] == '.') {
    ++i;
    fraction = digits();
    if (fraction.empty()) return std::nullopt;
  }
  const std::string_view suffix = text.substr(i);
  long double unit = 0;  // microseconds
  if (suffix.empty() || suffix == "s") {
    unit = 1e6L;
  } else if (suffix == "ms") {
    unit = 1e3L;
  } else if (suffix == "m") {
    unit = 60e6L;
  } else if (suffix == "h") {
    unit = 3600e6L;
  } else {
    return std::nullopt;
  }
  long double value = 0;
  for (char c : whole) value = value * 10 + (c - '0');
  long double scale = 1;
  for (char c : fraction) {
    scale /= 10;
    value += (c - '0') * scale;
  }
  constexpr long double cap = 100.0L * 365 * 24 * 3600e6L;
  const long double micros = std::min(value * unit, cap);
  return std::chrono::microseconds(static_cast<std::int64_t>(micros + 0.5L));
}

std::optional<std::size_t> parseNumThreads(std::string_view text) {
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::size_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc{} || end != text.data() + text.size() || n == 0) return std::nullopt;
  return n;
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

  CLI::App app{"Mmm... tasty test suite", options.programName};
  app.set_help_flag("-h,--help", "Show this help text");

  std::vector<OptionSpec> specs;
  specs.emplace_back("p", "pattern", "PATTERN",
                     "Select only tests which satisfy a pattern or awk expression", applyPattern);
  specs.emplace_back("t", "timeout", "DURATION",
                     "Timeout for individual tests (suffixes: ms,s,m,h; default: s)", applyTimeout);
  specs.emplace_back("l", "list-tests", nullptr, "Do not run the tests; just print their names",
                     applySwitch(&Options::listTests));
  specs.emplace_back("j", "num-threads", "NUMBER", "Number of threads to use for tests execution",
                     applyNumThreads);
  specs.emplace_back("q", "quiet", nullptr,
                     "Do not produce any output; indicate success only by the exit code",
                     applySwitch(&Options::quiet));
  specs.emplace_back("", "hide-successes", nullptr, "Do not print tests that passed successfully",
                     applySwitch(&Options::hideSuccesses));
  specs.emplace_back("", "color", "never|always|auto",
                     "When to use colored output (default: 'auto')", applyColor);
  for (OptionSpec& spec : specs) {
    spec.cli = spec.argument
                   ? app.add_option(spec.cliNames(), spec.value, std::string(spec.help))
                         ->type_name(spec.argument)
                   : app.add_flag(spec.cliNames())->description(spec.help)->disable_flag_override();
    spec.cli->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }

  // CLI11 reads "--name=" as "--name" followed by the next argument; it means
  // the empty value.
  std::vector<std::string> args;
  for (int i = argc - 1; i >= 1; --i) {
    const std::string_view arg = argv[i];
    if (arg.size() > 3 && arg.starts_with("--") && arg.ends_with("=") &&
        arg.find('=') == arg.size() - 1) {
      args.emplace_back();
      args.emplace_back(arg.substr(0, arg.size() - 1));
    } else {
      args.emplace_back(arg);
    }
  }
  try {
    app.parse(args);  // the arguments in reverse order
  } catch (const CLI::CallForHelp&) {
    return OptionsExit{app.help(), "", 0};
  } catch (const CLI::ParseError& e) {
    return OptionsExit{"", std::string(e.what()) + "\n" + helpPointer, 1};
  }

  // Every variable is checked, also those that the command line overrides.
  for (const OptionSpec& spec : specs) {
    const std::string variable = spec.variable();
    const auto value = environment(variable);
    if (value && spec.apply(*value, options)) {
      return OptionsExit{"",
                         options.programName + ": Bad environment variable " + variable + "='" +
                             *value + "' (parsed as option " + spec.longName + ")\n",
                         1};
    }
  }
  for (const OptionSpec& spec : specs) {
    if (spec.cli->count() == 0) continue;
    if (const auto error = spec.apply(spec.argument ? spec.value : "true", options)) {
      return OptionsExit{"", "option " + spec.shownName() + ": " + *error + "\n" + helpPointer, 1};
    }
  }
  return options;
}

}  // namespace tasty
