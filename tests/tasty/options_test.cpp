#include "tasty/options.hpp"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(TastyOptions, Durations) {
  const std::vector<std::pair<const char*, std::chrono::microseconds>> good = {
      {"1", 1s},        {"0", 0s},        {"2s", 2s},   {"1.5", 1500ms}, {"0.25s", 250ms},
      {"100ms", 100ms}, {"0.5ms", 500us}, {"2m", 120s}, {"1.5h", 5400s}, {"007", 7s},
  };
  for (const auto& [text, expected] : good) {
    EXPECT_EQ(tasty::parseDuration(text), expected) << text;
  }
  for (const char* text : {"", "s", "ms", "1.", ".5", "-1", "+1", "1x", "1 s", " 1", "1s ", "1e3",
                           "1S", "1us", "1.5.5", "1sm"}) {
    EXPECT_EQ(tasty::parseDuration(text), std::nullopt) << text;
  }
  // Absurd lengths are capped instead of overflowing.
  EXPECT_GT(*tasty::parseDuration("99999999999999999999999h"), std::chrono::hours(24 * 365 * 99));
  EXPECT_EQ(tasty::parseDuration("99999999999999999999999h"), tasty::parseDuration("1000000000h"));
}

TEST(TastyOptions, NumbersBooleansColours) {
  EXPECT_EQ(tasty::parseNumThreads("1"), 1u);
  EXPECT_EQ(tasty::parseNumThreads("64"), 64u);
  for (const char* text : {"0", "", "-1", "+1", "1.0", " 1", "x", "99999999999999999999999"}) {
    EXPECT_EQ(tasty::parseNumThreads(text), std::nullopt) << text;
  }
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

tasty::Options parse(std::vector<const char*> args, std::map<std::string, std::string> env = {}) {
  args.insert(args.begin(), "/some/dir/prog");
  auto parsed = tasty::parseOptions(static_cast<int>(args.size()), args.data(),
                                    [&env](const std::string& name) -> std::optional<std::string> {
                                      const auto it = env.find(name);
                                      if (it == env.end()) return std::nullopt;
                                      return it->second;
                                    });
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
  EXPECT_EQ(options.numThreads, std::max(1u, std::thread::hardware_concurrency()));
}

TEST(TastyOptions, CommandLineWinsOptionByOption) {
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

TEST(TastyOptions, RepeatsAndForms) {
  const tasty::Options options = parse({"-j", "2", "--num-threads=4", "-t1.5", "-q", "-q", "-lq"});
  EXPECT_EQ(options.numThreads, 4u);  // the last one
  ASSERT_TRUE(options.timeout);
  EXPECT_EQ(options.timeout->text, "1.5");
  EXPECT_EQ(options.timeout->length, 1500ms);
  EXPECT_TRUE(options.quiet);
  EXPECT_TRUE(options.listTests);
  // An empty pattern is no pattern, also where it overrides a variable.
  EXPECT_EQ(parse({"--pattern="}, {{"TASTY_PATTERN", "x"}}).pattern, nullptr);
  EXPECT_EQ(parse({"-p", ""}).pattern, nullptr);
  EXPECT_NE(parse({}, {{"TASTY_PATTERN", "x"}}).pattern, nullptr);
}

}  // namespace
