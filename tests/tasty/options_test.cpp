/*
 * Checks option reading on two levels: the parsers of single values, then parseOptions over a
 * whole command line with its environment variables. The parsers are driven by tables of accepted
 * and refused texts. For parseOptions, run supplies a program path and looks variables up in a
 * map, so the real environment plays no part, and parse unwraps the result where success is
 * expected. The error tests call run directly and inspect the OptionsExit it yields.
 */
#include "tasty/options.hpp"

#include "tasty/pattern.hpp"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <variant>

namespace {

using namespace std::chrono_literals;

using tasty::Duration;
using tasty::NoLimit;

// Each form of a duration: what it reads as, or nothing when it is refused.
TEST(TastyOptions, Durations) {
  // A row has one of three outcomes: a length, NoLimit for a value below zero or too long for 64
  // bits of microseconds, or nullopt for a refused text. The order of cutting and dividing decides
  // the small negative values. "-0.0009ms" is -900 millionths, and dividing by 1000 with rounding
  // down gives -1, so there is no limit. "-0.0000009ms" loses its seventh decimal first, becomes 0
  // and stays a length of zero.
  const std::vector<std::pair<std::string, std::optional<Duration>>> cases = {
      // Units.
      {"1", 1s},
      {"2s", 2s},
      {"100ms", 100ms},
      {"2m", 120s},
      {"1.5h", 5400s},
      {"0.25s", 250ms},
      {"0.5ms", 500us},
      {"007", 7s},
      // Blanks before, parentheses, the sign, the other bases.
      {" 1", 1s},
      {"\t\n 1ms", 1ms},
      {"(1)", 1s},
      {"( ( 1 ) )ms", 1ms},
      {"(-1)", NoLimit{}},
      {"( - 1 )", NoLimit{}},
      {"- 1", NoLimit{}},
      {"-1", NoLimit{}},
      {"-1.5h", NoLimit{}},
      {"0x10", 16s},
      {"0X1f", 31s},
      {"0xAh", 10h},
      {"0o17ms", 15ms},
      {"0O7", 7s},
      // Digits beyond the sixth are cut off; "ms" divides the six-decimal
      // number by 1000, rounding down.
      {"1.0000019", 1000001us},
      {"0.000001", 1us},
      {"0.0015ms", 1us},
      {"0.1234569ms", 123us},
      {"0", 0us},
      {"0ms", 0us},
      {"-0", 0us},
      {"0.0000009", 0us},
      {"-0.0000009", 0us},
      {"0.0000009ms", 0us},
      {"-0.0000009ms", 0us},
      {"0.0009ms", 0us},
      {"-0.0009ms", NoLimit{}},
      {"-0.000001", NoLimit{}},
      // 64 bits of microseconds, and beyond.
      {"9223372036854.775807", std::chrono::microseconds::max()},
      {"9223372036854.775808", NoLimit{}},
      {"9223372036854775ms", 9223372036854775ms},
      {"9223372036854776ms", NoLimit{}},
      {"2562047788h", 2562047788h},
      {"2562047789h", NoLimit{}},
      {"99999999999999999999999", NoLimit{}},
      {"-99999999999999999999999h", NoLimit{}},
      {"0x10000000000000000ms", NoLimit{}},
      {"1" + std::string(10000, '0'), NoLimit{}},
      // Refused.
      {"", std::nullopt},
      {" ", std::nullopt},
      {"()", std::nullopt},
      {"-", std::nullopt},
      {"s", std::nullopt},
      {"ms", std::nullopt},
      {"1.", std::nullopt},
      {".5", std::nullopt},
      {"+1", std::nullopt},
      {"--1", std::nullopt},
      {"-(1)", std::nullopt},
      {"(1", std::nullopt},
      {"1)", std::nullopt},
      {"((1)", std::nullopt},
      {"(1ms)", std::nullopt},
      {"1 ", std::nullopt},
      {"(1) ", std::nullopt},
      {"1 s", std::nullopt},
      {"1s ", std::nullopt},
      {"2e-3", std::nullopt},
      {"1e3", std::nullopt},
      {"1E+3", std::nullopt},
      {"1.5e3ms", std::nullopt},
      {"1e", std::nullopt},
      {"1x", std::nullopt},
      {"1S", std::nullopt},
      {"1us", std::nullopt},
      {"1.5.5", std::nullopt},
      {"1sm", std::nullopt},
      {"0x", std::nullopt},
      {"0x1.5", std::nullopt},
      {"0o8", std::nullopt},
      {"0b1", std::nullopt},
      {"1_000", std::nullopt},
      {"\u0663", std::nullopt},  // a digit of another script
  };
  for (const auto& [text, expected] : cases) {
    // The quotes in the message make leading and trailing blanks of a failing text visible.
    EXPECT_EQ(tasty::parseDuration(text), expected) << '"' << text << '"';
  }
}

TEST(TastyOptions, NumbersBooleansColours) {
  // Leading blanks, parentheses and the hexadecimal and octal prefixes are accepted as for
  // durations, but no unit, sign or fraction is. The largest accepted count is
  // 9223372036854775807, the signed 64-bit maximum, although the result is a std::size_t.
  const std::vector<std::pair<const char*, std::size_t>> good = {
      {"1", 1},
      {"64", 64},
      {"007", 7},
      {" 2", 2},
      {"\t2", 2},
      {"(2)", 2},
      {"( ( 2 ) )", 2},
      {"0x2", 2},
      {"0X1F", 31},
      {"0o17", 15},
      {"9223372036854775807", 9223372036854775807},
      {"0x7fffffffffffffff", 9223372036854775807},
  };
  for (const auto& [text, expected] : good) {
    EXPECT_EQ(tasty::parseNumThreads(text), expected) << text;
  }
  // Any minus sign ends in a refusal here, even "-0", which parseDuration reads as zero. A number
  // too large is refused as well, where a duration would turn into NoLimit.
  for (const char* text : {"0",
                           "",
                           "-1",
                           "- 1",
                           "-0",
                           "(-2)",
                           "+1",
                           "1.0",
                           "2.5",
                           "2.",
                           "2 ",
                           "(2) ",
                           "(2",
                           "x",
                           "2e0",
                           "0x",
                           "9223372036854775808",
                           "0x8000000000000000",
                           "-9223372036854775808",
                           "99999999999999999999999"}) {
    EXPECT_EQ(tasty::parseNumThreads(text), std::nullopt) << text;
  }
  // Letter case is ignored for booleans and colours, but the whole text must match: an
  // abbreviation or a trailing blank is refused.
  EXPECT_EQ(tasty::parseBool("true"), true);
  EXPECT_EQ(tasty::parseBool("FALSE"), false);
  EXPECT_EQ(tasty::parseBool("tRuE"), true);
  for (const char* text : {"", "yes", "1", "t", "true "}) {
    EXPECT_EQ(tasty::parseBool(text), std::nullopt) << text;
  }
  EXPECT_EQ(tasty::parseUseColor("always"), tasty::UseColor::Always);
  EXPECT_EQ(tasty::parseUseColor("Never"), tasty::UseColor::Never);
  EXPECT_EQ(tasty::parseUseColor("auto"), tasty::UseColor::Auto);
  EXPECT_EQ(tasty::parseUseColor("sometimes"), std::nullopt);
}

using Environment = std::map<std::string, std::string>;

// Takes args by value because the program path is put in front of them. Returns the raw variant,
// so that callers can look at a success or at an exit.
std::variant<tasty::Options, tasty::OptionsExit> run(std::vector<const char*> args,
                                                     const Environment& env) {
  // parseOptions expects the layout of argv, with the program first. The directories are there to
  // show that only "prog" ends up in programName and in the messages.
  args.insert(args.begin(), "/some/dir/prog");
  return tasty::parseOptions(static_cast<int>(args.size()), args.data(),
                             [&env](const std::string& name) -> std::optional<std::string> {
                               // An absent name gives nullopt, which stays distinct from a
                               // variable that is set to an empty text. The lookup uses find
                               // because env is const and operator[] would insert.
                               const auto it = env.find(name);
                               if (it == env.end()) return std::nullopt;
                               return it->second;
                             });
}

tasty::Options parse(std::vector<const char*> args, const Environment& env = {}) {
  auto parsed = run(std::move(args), env);
  // An unexpected exit is recorded with ADD_FAILURE, since the fatal FAIL cannot be used in a
  // function that returns a value. The caller then goes on with default options, and the test
  // fails in the end whatever those hold.
  if (auto* exit = std::get_if<tasty::OptionsExit>(&parsed)) {
    ADD_FAILURE() << exit->err;
    return {};
  }
  return std::get<tasty::Options>(parsed);
}

TEST(TastyOptions, Defaults) {
  const tasty::Options options = parse({});
  EXPECT_EQ(options.programName, "prog");
  EXPECT_EQ(options.pattern, nullptr);
  EXPECT_FALSE(options.timeout);
  EXPECT_FALSE(options.listTests);
  EXPECT_FALSE(options.quiet);
  EXPECT_FALSE(options.hideSuccesses);
  EXPECT_EQ(options.color, tasty::UseColor::Auto);
  // hardware_concurrency may return 0 when the number is unknown, so the default is held at 1 or
  // more.
  EXPECT_EQ(options.numThreads, std::max(1u, std::thread::hardware_concurrency()));
}

TEST(TastyOptions, CommandLineWinsOptionByOption) {
  // Two of the four variables are overridden and two are not. The thread count is 3 instead of 5
  // and the colour is Never instead of Always, while the timeout and quiet still come from the
  // environment.
  const tasty::Options options = parse({"-j", "3", "--color=never"}, {{"TASTY_NUM_THREADS", "5"},
                                                                      {"TASTY_TIMEOUT", "250ms"},
                                                                      {"TASTY_QUIET", "True"},
                                                                      {"TASTY_COLOR", "always"}});
  EXPECT_EQ(options.numThreads, 3u);
  EXPECT_EQ(options.color, tasty::UseColor::Never);
  ASSERT_TRUE(options.timeout);
  EXPECT_EQ(options.timeout->length, 250ms);
  EXPECT_EQ(options.timeout->text, "250ms");
  EXPECT_TRUE(options.quiet);
}

// Below zero there is no limit, also over a variable's; zero is a limit of
// length zero with the text as given; limits beyond any run are cut.
TEST(TastyOptions, TimeoutsInOptions) {
  // The last row shows the cut: 2562047788 hours fit in 64 bits of microseconds, yet the stored
  // length is 100 years of 365 days, or 876000 hours. The text keeps what the user typed.
  const std::vector<std::pair<const char*, std::optional<std::chrono::microseconds>>> cases = {
      {"-1", std::nullopt}, {"99999999999999999999h", std::nullopt},
      {"0", 0us},           {"-0.0000009", 0us},
      {"(0x10)ms", 16ms},   {"2562047788h", std::chrono::hours(24 * 365 * 100)},
  };
  for (const auto& [text, length] : cases) {
    // The variable is set in every round, so an empty timeout proves that "-1" replaced the
    // variable's second instead of being ignored in its favour.
    const tasty::Options options = parse({"-t", text}, {{"TASTY_TIMEOUT", "1s"}});
    // This must be fatal on a mismatch, because the lines below dereference the timeout.
    ASSERT_EQ(options.timeout.has_value(), length.has_value()) << text;
    if (!length) continue;
    EXPECT_EQ(options.timeout->length, *length) << text;
    EXPECT_EQ(options.timeout->text, text);
  }
  // The rule for negative values holds for the variable on its own too.
  EXPECT_FALSE(parse({}, {{"TASTY_TIMEOUT", "-2"}}).timeout);
}

TEST(TastyOptions, Forms) {
  // One line mixes the forms: a long option with "=", a short one with its value attached, two
  // switches in one argument, and a closing "--" with nothing after it, which is accepted.
  const tasty::Options options = parse({"--num-threads=4", "-t1.5", "-lq", "--"});
  EXPECT_EQ(options.numThreads, 4u);
  ASSERT_TRUE(options.timeout);
  EXPECT_EQ(options.timeout->text, "1.5");
  EXPECT_EQ(options.timeout->length, 1500ms);
  EXPECT_TRUE(options.quiet);
  EXPECT_TRUE(options.listTests);
  // A group of switches may end with an option that takes a value, either as the next argument or
  // as the rest of the same one.
  EXPECT_EQ(parse({"-qj", "3"}).numThreads, 3u);
  EXPECT_EQ(parse({"-qj3"}).numThreads, 3u);
  // A value is attached, or the next argument whatever it looks like.
  const std::vector<std::pair<std::vector<const char*>, std::string>> patterns = {
      {{"-pX"}, "X"},
      {{"-p", "X"}, "X"},
      {{"--pattern=X"}, "X"},
      {{"--pattern", "X"}, "X"},
      {{"-lpX"}, "X"},
      {{"-qlp", "X"}, "X"},
      {{"-p", "-h"}, "-h"},
      {{"-p", "--"}, "--"},
      {{"--pattern", "--bogus"}, "--bogus"},
  };
  for (const auto& [args, text] : patterns) {
    const tasty::Options selected = parse(args);
    ASSERT_NE(selected.pattern, nullptr) << args.front();
    // The stored pattern is checked by what it selects. With the text "-h" the path g, a-hb
    // matches and g, ab does not, so "-h" was taken as the value and not as a request for help.
    EXPECT_TRUE(selected.pattern->matches({"g", "a" + text + "b"})) << args.front();
    EXPECT_FALSE(selected.pattern->matches({"g", "ab"})) << args.front();
  }
  // An empty pattern is no pattern, also where it overrides a variable.
  EXPECT_EQ(parse({"--pattern="}, {{"TASTY_PATTERN", "x"}}).pattern, nullptr);
  EXPECT_EQ(parse({"-p", ""}).pattern, nullptr);
  // The counterpart of the two checks above: the variable alone does set a pattern, so the null
  // results are owed to the empty text on the command line.
  EXPECT_NE(parse({}, {{"TASTY_PATTERN", "x"}}).pattern, nullptr);
}

// The command line is read from left to right: the first bad argument, or
// the help, decides, before any variable is read.
TEST(TastyOptions, CommandLineErrors) {
  struct Case {
    std::vector<const char*> args;
    Environment env;
    std::string firstLine;  // of standard error, or of the help on standard output
    int status;
  };
  const std::string help = "Mmm... tasty test suite";
  // A short group is consumed letter by letter, and an error names what is left from the bad
  // letter on. In "-lxq" the l is taken, leaving "-xq"; in "-l=true" the rest "=true" is read as
  // more letters, giving "-=true". Short and long spellings count as one option, so "-pa" followed
  // by "--pattern=b" is a repetition. A bad variable is an error even when the command line sets
  // the same option, as "-j 2" with TASTY_NUM_THREADS=0 shows.
  const std::vector<Case> cases = {
      {{"-h", "-t", "bad"}, {}, help, 0},
      {{"-t", "bad", "-h"}, {}, "option -t: Could not parse timeout", 1},
      {{"--bogus", "--help"}, {}, "Invalid option `--bogus'", 1},
      {{"-lh", "--bogus"}, {}, help, 0},
      {{"--help"}, {{"TASTY_NUM_THREADS", "0"}}, help, 0},
      {{"-j", "0"}, {{"TASTY_NUM_THREADS", "0"}}, "option -j: Could not parse num-threads", 1},
      {{"extra"}, {{"TASTY_QUIET", "yes"}}, "Invalid argument `extra'", 1},
      {{"-j", "2"},
       {{"TASTY_NUM_THREADS", "0"}},
       "prog: Bad environment variable TASTY_NUM_THREADS='0' (parsed as option num-threads)",
       1},
      // Unknown options, and options given twice: spelled as at that place.
      {{"-x"}, {}, "Invalid option `-x'", 1},
      {{"-lxq"}, {}, "Invalid option `-xq'", 1},
      {{"--col=never"}, {}, "Invalid option `--col=never'", 1},
      {{"---l"}, {}, "Invalid option `---l'", 1},
      {{"--help=1"}, {}, "Invalid option `--help=1'", 1},
      {{"-p", "a", "-p", "b"}, {}, "Invalid option `-p'", 1},
      {{"-pa", "--pattern=b"}, {}, "Invalid option `--pattern=b'", 1},
      {{"--pattern", "a", "-pb"}, {}, "Invalid option `-pb'", 1},
      {{"-lq", "-q"}, {}, "Invalid option `-q'", 1},
      {{"-lql"}, {}, "Invalid option `-l'", 1},
      {{"--hide-successes", "--hide-successes"}, {}, "Invalid option `--hide-successes'", 1},
      // Switches take no value.
      {{"--hide-successes=x"}, {}, "Invalid option `--hide-successes=x'", 1},
      {{"--list-tests=true"}, {}, "Invalid option `--list-tests=true'", 1},
      {{"--quiet="}, {}, "Invalid option `--quiet='", 1},
      {{"-l=true"}, {}, "Invalid option `-=true'", 1},
      // Arguments.
      {{"extra"}, {}, "Invalid argument `extra'", 1},
      {{"-l", "extra", "--bogus"}, {}, "Invalid argument `extra'", 1},
      {{"-"}, {}, "Invalid argument `-'", 1},
      {{""}, {}, "Invalid argument `'", 1},
      {{"--", "-h"}, {}, "Invalid argument `-h'", 1},
      {{"--", "--"}, {}, "Invalid argument `--'", 1},
      // Missing values.
      {{"-p"}, {}, "The option `-p` expects an argument.", 1},
      {{"--pattern"}, {}, "The option `--pattern` expects an argument.", 1},
      {{"-lj"}, {}, "The option `-j` expects an argument.", 1},
      {{"-p", "a", "--color"}, {}, "The option `--color` expects an argument.", 1},
      // Bad values: the option as spelled, then its long name.
      {{"-j", "0"}, {}, "option -j: Could not parse num-threads", 1},
      {{"-qj0"}, {}, "option -j: Could not parse num-threads", 1},
      {{"-t=1"}, {}, "option -t: Could not parse timeout", 1},
      {{"--num-threads=2 "}, {}, "option --num-threads: Could not parse num-threads", 1},
      {{"--timeout", "2e-3"}, {}, "option --timeout: Could not parse timeout", 1},
      {{"--color", "sometimes"}, {}, "option --color: Could not parse color", 1},
      {{"-p", "$(", "--bogus"}, {}, "option -p: Could not parse pattern", 1},
      {{"--pattern=$("}, {}, "option --pattern: Could not parse pattern", 1},
  };
  const std::string usage =
      "\n\nUsage: prog [-p|--pattern PATTERN] [-t|--timeout DURATION] [-l|--list-tests] "
      "[-j|--num-threads NUMBER] [-q|--quiet] [--hide-successes] [--color never|always|auto]\n";
  for (const Case& c : cases) {
    const auto parsed = run(c.args, c.env);
    const auto* exit = std::get_if<tasty::OptionsExit>(&parsed);
    ASSERT_NE(exit, nullptr) << c.firstLine;
    // Status 0 stands for the help, which goes to standard output; errors go to standard error.
    // The other stream must be empty, as checked below.
    const std::string& text = c.status == 0 ? exit->out : exit->err;
    // Without a line break, find gives npos and substr then returns the whole text, which suits
    // the single-line messages.
    EXPECT_EQ(text.substr(0, text.find('\n')), c.firstLine);
    EXPECT_EQ(exit->status, c.status) << c.firstLine;
    EXPECT_EQ((c.status == 0 ? exit->err : exit->out), "") << c.firstLine;
    // Then a blank line and the usage (a bad value's reason before them);
    // a bad variable has its own line.
    if (c.status == 1 && !c.firstLine.starts_with("prog:")) {
      EXPECT_TRUE(text.ends_with(usage)) << text;
    }
  }
  // The first-line check above would miss a wrong or absent reason, so two complete texts are
  // compared. "0x" has a prefix but no digits, and its reason stands between the first line and
  // the usage.
  const auto parsed = run({"-j", "0x"}, {});
  EXPECT_EQ(
      std::get<tasty::OptionsExit>(parsed).err,
      "option -j: Could not parse num-threads\n'0x': expected a whole number above 0" + usage);
  EXPECT_EQ(std::get<tasty::OptionsExit>(run({"-x"}, {})).err, "Invalid option `-x'" + usage);
}

}  // namespace
