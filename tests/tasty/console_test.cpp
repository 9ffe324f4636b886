// End-to-end tests of the framework: the synthetic check program run with
// options and variables, its report compared in full. Times are compared by
// shape only: normalise() drops every " (S.SSs)" with its colour.
#include <gtest/gtest.h>

// g++ 12 warns falsely inside <regex> when sanitizers instrument it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <cerrno>
#include <cstring>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "subprocess.hpp"

namespace {

using testing_support::ProgramRun;
using testing_support::StandardOutput;
using Environment = std::vector<std::pair<std::string, std::string>>;

// The time limit and the kind of standard output stay at the defaults of runProgram; tests that
// need others call it directly.
ProgramRun synthetic(const std::vector<std::string>& args, const Environment& env = {}) {
  return testing_support::runProgram(SYNTHETIC_PROGRAM, args, env);
}

// The first alternative takes a separately coloured time together with its codes, which the second
// alone would leave behind as an empty coloured stretch. In a coloured summary the time stands
// inside the colour of the sentence, so the second alternative matches and the surrounding codes
// remain. "OK (0.05s)" becomes "OK".
std::string normalise(const std::string& report) {
  static const std::regex time(
      "\x1b\\[(32;22|91;1)m \\([0-9]+\\.[0-9][0-9]s\\)\x1b\\[m| \\([0-9]+\\.[0-9][0-9]s\\)");
  return std::regex_replace(report, time, "");
}

// The pattern is a regular expression, so literal parentheses and brackets need escaping. Checks
// on times pass the raw output, because normalise would have removed what they look for.
bool contains(const std::string& text, const std::string& pattern) {
  return std::regex_search(text, std::regex(pattern));
}

// Results start after 19 columns, set by the widest entry: 4 of indentation, 13 for "std
// exception", the colon and a space. The two characters of 名前 take two columns each, so that name
// counts as 9 and gets five spaces after its colon. Details are indented two deeper than their
// case. The failures are `fail`, `std exception`, `unknown` and `throws late`.
const std::string fullReport =
    "Synthetic\n"
    "  pass:            OK\n"
    "  fail:            FAIL\n"
    "    synthetic/Main:15:\n"
    "    answer\n"
    "    expected: 4\n"
    "     but got: 5\n"
    "  inner\n"
    "    std exception: FAIL\n"
    "      Exception: boom\n"
    "      second line\n"
    "    unknown:       FAIL\n"
    "      Exception: unknown exception\n"
    "    名前 wide:     OK\n"
    "  slow:            OK\n"
    "  throws late:     FAIL\n"
    "    Exception: late\n"
    "\n"
    "4 out of 7 tests failed\n";

// The summary still counts the hidden successes: 4 out of 7, as in the full report. The heading
// "inner" stays because two cases under it failed.
const std::string failuresOnly =
    "Synthetic\n"
    "  fail:            FAIL\n"
    "    synthetic/Main:15:\n"
    "    answer\n"
    "    expected: 4\n"
    "     but got: 5\n"
    "  inner\n"
    "    std exception: FAIL\n"
    "      Exception: boom\n"
    "      second line\n"
    "    unknown:       FAIL\n"
    "      Exception: unknown exception\n"
    "  throws late:     FAIL\n"
    "    Exception: late\n"
    "\n"
    "4 out of 7 tests failed\n";

// A name is the path from the root joined by dots, and the order is that of the report.
const std::string allNames =
    "Synthetic.pass\n"
    "Synthetic.fail\n"
    "Synthetic.inner.std exception\n"
    "Synthetic.inner.unknown\n"
    "Synthetic.inner.名前 wide\n"
    "Synthetic.slow\n"
    "Synthetic.throws late\n";

TEST(TastyReport, PlainRun) {
  const ProgramRun run = synthetic({});
  // The text is compared without times, since they differ from run to run; the checks below look
  // at the times in the raw output.
  EXPECT_EQ(normalise(run.out), fullReport);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 1);
  // A case of 0.01 s or more shows its time, one that threw never does.
  EXPECT_TRUE(contains(run.out, "\n  slow:            OK \\(0\\.[0-9][0-9]s\\)\n")) << run.out;
  EXPECT_TRUE(contains(run.out, "\n  throws late:     FAIL\n")) << run.out;
  EXPECT_TRUE(contains(run.out, "\n4 out of 7 tests failed \\([0-9]+\\.[0-9][0-9]s\\)\n$"))
      << run.out;
}

// Cases may finish in any order on several threads, but the lines must still follow the order of
// the tree.
TEST(TastyReport, SameReportWhateverTheNumberOfThreads) {
  for (const char* threads : {"1", "2", "8"}) {
    const ProgramRun run = synthetic({"-j", threads});
    EXPECT_EQ(normalise(run.out), fullReport) << threads;
    EXPECT_EQ(run.status, 1);
  }
}

TEST(TastyReport, HideSuccessesKeepsHeadingsAndAlignment) {
  const ProgramRun run = synthetic({"--hide-successes"});
  EXPECT_EQ(normalise(run.out), failuresOnly);
  EXPECT_EQ(run.status, 1);

  // The one selected case passes and is hidden, and its heading goes with it, so the output begins
  // with the blank line before the summary.
  const ProgramRun passing = synthetic({"--hide-successes", "-p", "pass"});
  EXPECT_TRUE(contains(passing.out, "^\nAll 1 tests passed \\([0-9]+\\.[0-9][0-9]s\\)\n$"))
      << passing.out;
  EXPECT_EQ(passing.status, 0);
}

TEST(TastyReport, PatternSelectsCasesAndAlignsOverThemOnly) {
  const ProgramRun wide = synthetic({"-p", "wide"});
  // The column is computed over the selected cases: alone, this name is followed by one space
  // instead of the five in the full report.
  EXPECT_EQ(normalise(wide.out), "Synthetic\n  inner\n    名前 wide: OK\n\nAll 1 tests passed\n");
  EXPECT_EQ(wide.status, 0);

  const ProgramRun none = synthetic({"--pattern", "no such case"});
  // With no case selected there is no heading, the time is exactly 0.00s, which allows comparing
  // the raw output, and the run counts as a success.
  EXPECT_EQ(none.out, "\nAll 0 tests passed (0.00s)\n");
  EXPECT_EQ(none.status, 0);

  const ProgramRun empty = synthetic({"--pattern="});  // no pattern: every case
  EXPECT_EQ(normalise(empty.out), fullReport);
}

TEST(TastyReport, LineIsOutBeforeItsCaseEnds) {
  // Killed while the never-ending case runs: its line stands up to the result.
  const ProgramRun run = testing_support::runProgram(
      SYNTHETIC_PROGRAM, {"-j", "1"}, {{"SYNTHETIC_HANG", "1"}}, std::chrono::seconds(3));
  EXPECT_TRUE(run.killed);
  // The never-ending case comes after `fail` and before `inner`, so the expected text is the
  // report up to that heading plus the started line. Its name and padding must have been written
  // out before the case ended, as a killed process cannot flush what it still holds.
  EXPECT_EQ(normalise(run.out),
            fullReport.substr(0, fullReport.find("  inner\n")) + "  hang:            ");
}

TEST(TastyReport, QuietPrintsNothing) {
  const ProgramRun failing = synthetic({"-q"});
  EXPECT_EQ(failing.out, "");
  EXPECT_EQ(failing.err, "");
  // With no output, the exit status is all that tells a failing run from a passing one.
  EXPECT_EQ(failing.status, 1);

  const ProgramRun passing = synthetic({"--quiet", "-p", "pass"});
  EXPECT_EQ(passing.out, "");
  EXPECT_EQ(passing.status, 0);
}

TEST(TastyReport, QuietStopsAtTheFirstFailure) {
  // On one thread the never-ending case comes after the failing one: the run
  // ends only if it stops there. On eight threads it has already started and
  // is left running.
  for (const char* threads : {"1", "8"}) {
    const ProgramRun run = synthetic({"-q", "-j", threads}, {{"SYNTHETIC_HANG", "1"}});
    // Not being killed is the real check: a run that waited for the never-ending case would reach
    // the time limit.
    EXPECT_FALSE(run.killed) << threads;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
  }
}

TEST(TastyReport, ListTests) {
  struct Case {
    std::vector<std::string> args;
    Environment env;
    std::string out;
  };
  // `-q` does not silence a listing. In awk expressions the fields are the components of the path:
  // for "Synthetic.inner.名前 wide", $2 is "inner" and $3, here also $NF, is "名前 wide". A pattern
  // that matches nothing gives an empty listing.
  const std::vector<Case> cases = {
      {{"--list-tests"}, {}, allNames},
      {{"-l", "-p", "inner"},
       {},
       "Synthetic.inner.std exception\nSynthetic.inner.unknown\nSynthetic.inner.名前 wide\n"},
      {{"-q", "-l", "-p", "late"}, {}, "Synthetic.throws late\n"},
      {{"-l", "-p", "no such case"}, {}, ""},
      {{"-l", "-p", "$NF == \"pass\" || $3 ~ /wide/"},
       {},
       "Synthetic.pass\nSynthetic.inner.名前 wide\n"},
      {{"-l", "-p", "$NF == \"pass\" || $3 ~ /wide/"},
       {},
       "Synthetic.pass\nSynthetic.inner.名前 wide\n"},
      // Listed, never run.
      {{"-l", "-p", "hang"}, {{"SYNTHETIC_HANG", "1"}}, "Synthetic.hang\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = synthetic(c.args, c.env);
    // The last argument labels the row, so a row needs at least one.
    EXPECT_EQ(run.out, c.out) << c.args.back();
    EXPECT_EQ(run.err, "");
    // Listing succeeds even though several of the listed cases would fail if they were run.
    EXPECT_EQ(run.status, 0);
  }
}

TEST(TastyReport, ColourAlways) {
  // Success is 32;22 and failure 91;1, the same codes that normalise looks for; details use 31;22.
  // The short code ends any of them.
  const std::string ok = "\x1b[32;22mOK\x1b[m", fail = "\x1b[91;1mFAIL\x1b[m", red = "\x1b[31;22m",
                    reset = "\x1b[m";
  const ProgramRun run = synthetic({"--color", "always"});
  // Names and headings stay plain. The details of a case form one coloured stretch: it opens
  // before the first indentation, runs across the line breaks, and closes before the last newline.
  EXPECT_EQ(normalise(run.out),
            "Synthetic\n"
            "  pass:            " +
                ok + "\n" + "  fail:            " + fail + "\n" + red +
                "    synthetic/Main:15:\n    answer\n    expected: 4\n     but got: 5" + reset +
                "\n" +
                "  inner\n"
                "    std exception: " +
                fail + "\n" + red + "      Exception: boom\n      second line" + reset + "\n" +
                "    unknown:       " + fail + "\n" + red + "      Exception: unknown exception" +
                reset + "\n" + "    名前 wide:     " + ok + "\n" + "  slow:            " + ok +
                "\n" + "  throws late:     " + fail + "\n" + red + "    Exception: late" + reset +
                "\n" + "\n\x1b[91;1m4 out of 7 tests failed\x1b[m\n");
  // On the line of a case the result and the time are coloured separately, each with its own start
  // and reset.
  EXPECT_TRUE(contains(run.out,
                       "  slow:            \x1b\\[32;22mOK\x1b\\[m"
                       "\x1b\\[32;22m \\(0\\.[0-9][0-9]s\\)\x1b\\[m\n"))
      << run.out;
  // In the summary a single pair of codes encloses both the sentence and the time.
  EXPECT_TRUE(contains(run.out, "\n\x1b\\[91;1m4 out of 7 tests failed \\([0-9.]+s\\)\x1b\\[m\n$"))
      << run.out;

  const ProgramRun passing = synthetic({"--color=always", "-p", "pass"});
  EXPECT_TRUE(contains(passing.out, "\n\x1b\\[32;22mAll 1 tests passed \\([0-9.]+s\\)\x1b\\[m\n$"))
      << passing.out;

  // Standard output is no terminal here: auto means no colour.
  EXPECT_EQ(normalise(synthetic({"--color", "auto"}).out), fullReport);
}

TEST(TastyReport, ColourAutoOnATerminal) {
  auto onTerminal = [](const char* term) {
    // The time limit is spelled out because the kind of output is the argument after it.
    return testing_support::runProgram(SYNTHETIC_PROGRAM, {"-p", "wide"}, {{"TERM", term}},
                                       std::chrono::seconds(120),
                                       testing_support::StandardOutput::Terminal)
        .out;
  };
  // A first run finds out whether a terminal can be had at all. Its result is dropped; if it
  // raises a runtime_error, the skip leaves the test before the comparisons.
  try {
    onTerminal("xterm");
  } catch (const std::runtime_error& e) {
    GTEST_SKIP() << e.what();  // no pseudo-terminals here
  }
  EXPECT_EQ(normalise(onTerminal("xterm")),
            "Synthetic\n  inner\n    名前 wide: \x1b[32;22mOK\x1b[m\n\n\x1b[32;22mAll 1 tests "
            "passed\x1b[m\n");
  // A terminal alone is not enough for automatic colour: with TERM set to "dumb" the report stays
  // plain.
  EXPECT_EQ(normalise(onTerminal("dumb")),
            "Synthetic\n  inner\n    名前 wide: OK\n\nAll 1 tests passed\n");
}

TEST(TastyOptions, VariablesAndTheCommandLine) {
  struct Case {
    Environment env;
    std::vector<std::string> args;
    std::string out;
  };
  // Truth values are accepted in different letter case: "TRUE", "true" and "True". `-p slow`
  // replaces the pattern "wide" while the listing asked for by the variable stays in force. An
  // empty TASTY_PATTERN selects all cases.
  const std::vector<Case> cases = {
      {{{"TASTY_LIST_TESTS", "TRUE"}}, {}, allNames},
      {{{"TASTY_LIST_TESTS", "true"}, {"TASTY_PATTERN", "wide"}},
       {},
       "Synthetic.inner.名前 wide\n"},
      // The command line wins, option by option.
      {{{"TASTY_LIST_TESTS", "true"}, {"TASTY_PATTERN", "wide"}},
       {"-p", "slow"},
       "Synthetic.slow\n"},
      {{{"TASTY_LIST_TESTS", "false"}}, {"-l", "-p", "slow"}, "Synthetic.slow\n"},
      {{{"TASTY_HIDE_SUCCESSES", "True"}, {"TASTY_NUM_THREADS", "1"}}, {}, failuresOnly},
      {{{"TASTY_QUIET", "true"}, {"TASTY_PATTERN", "pass"}}, {}, ""},
      {{{"TASTY_COLOR", "never"}, {"TASTY_PATTERN", ""}}, {}, fullReport},
  };
  for (const Case& c : cases) {
    const ProgramRun run = synthetic(c.args, c.env);
    // Listings contain no times, so normalise leaves them alone. The first variable labels the
    // row, so a row needs at least one. The exit status is left out because the rows mix failing
    // runs with listings.
    EXPECT_EQ(normalise(run.out), c.out) << c.env.front().first;
    EXPECT_EQ(run.err, "");
  }
}

TEST(TastyOptions, BadOptionsAndVariables) {
  struct Case {
    Environment env;
    std::vector<std::string> args;
    std::string err;  // a regular expression for all of standard error
  };
  // The leading newline gives a blank line between the message and the usage. In these expressions
  // a dot does not match a newline, so ".*\n" covers one line.
  const std::string usage = "\nUsage: tasty-synthetic \\[-p\\|--pattern PATTERN\\] .*\n";
  // Complaints about variables end after this single line; the usage text follows only errors in
  // the command line's own syntax or values.
  const std::string bad = "tasty-synthetic: Bad environment variable ";
  // The texts are regular expressions, so "$(" has to be written with escapes. An empty value is
  // an error for TASTY_HIDE_SUCCESSES, unlike for TASTY_PATTERN. The pattern "$2 + 1" parses but
  // fails when it meets the case "pass", so its message carries no usage.
  const std::vector<Case> cases = {
      {{}, {"--bogus"}, ".*--bogus.*\n" + usage},
      {{}, {"extra"}, ".*extra.*\n" + usage},
      {{}, {"-j"}, ".*`-j`.*\n" + usage},
      {{}, {"--hide-successes=x"}, ".*hide-successes.*\n" + usage},
      {{}, {"-t", "abc"}, "option -t: Could not parse timeout\n'abc'.*\n" + usage},
      {{}, {"--timeout=1.5x"}, "option --timeout: Could not parse timeout\n'1\\.5x'.*\n" + usage},
      {{}, {"-j", "0"}, "option -j: Could not parse num-threads\n'0'.*\n" + usage},
      {{},
       {"--color", "sometimes"},
       "option --color: Could not parse color\n'sometimes'.*\n" + usage},
      {{}, {"-p", "$("}, "option -p: Could not parse pattern\n'\\$\\('.*\n" + usage},
      // An expression that cannot be evaluated ends the program, listing or not.
      {{}, {"-p", "$2 + 1"}, "tasty-synthetic: .*\"pass\".*\n"},
      {{}, {"-l", "-p", "$2 + 1"}, "tasty-synthetic: .*\"pass\".*\n"},
      {{{"TASTY_PATTERN", "$("}},
       {},
       bad + "TASTY_PATTERN='\\$\\(' \\(parsed as option pattern\\)\n"},
      // A bad variable fails even where the command line gives the option.
      {{{"TASTY_NUM_THREADS", "0"}},
       {"-j", "2"},
       bad + "TASTY_NUM_THREADS='0' \\(parsed as option num-threads\\)\n"},
      {{{"TASTY_QUIET", "yes"}}, {}, bad + "TASTY_QUIET='yes' \\(parsed as option quiet\\)\n"},
      {{{"TASTY_TIMEOUT", "10 s"}},
       {},
       bad + "TASTY_TIMEOUT='10 s' \\(parsed as option timeout\\)\n"},
      {{{"TASTY_COLOR", "1"}}, {}, bad + "TASTY_COLOR='1' \\(parsed as option color\\)\n"},
      {{{"TASTY_HIDE_SUCCESSES", ""}},
       {},
       bad + "TASTY_HIDE_SUCCESSES='' \\(parsed as option hide-successes\\)\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = synthetic(c.args, c.env);
    // regex_match has to cover the entire text, so an additional line on standard error fails the
    // row too.
    EXPECT_TRUE(std::regex_match(run.err, std::regex(c.err))) << run.err;
    // Errors are found before anything is reported: not even a heading or a listed name gets out.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 1);
  }
}

TEST(TastyOptions, Help) {
  // The variable is set to show that it has no influence: at the end the help must equal that of
  // `-h` without it.
  const ProgramRun run = synthetic({"--help"}, {{"TASTY_PATTERN", "pass"}});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "Mmm... tasty test suite");
  // The pieces are looked up one at a time, which leaves their order, spacing and columns open.
  for (const char* piece :
       {"-h,--help", "Show this help text", "-p,--pattern PATTERN",
        "Select only tests which satisfy a pattern or awk expression", "-t,--timeout DURATION",
        "Timeout for individual tests (suffixes: ms,s,m,h; default: s)", "-l,--list-tests",
        "Do not run the tests; just print their names", "-j,--num-threads NUMBER",
        "Number of threads to use for tests execution", "-q,--quiet",
        "Do not produce any output; indicate success only by the exit code", "--hide-successes",
        "Do not print tests that passed successfully", "--color",
        "When to use colored output (default: 'auto')"}) {
    EXPECT_NE(run.out.find(piece), std::string::npos) << piece;
  }
  EXPECT_EQ(synthetic({"-h"}).out, run.out);
}

TEST(TastyTimeout, NeverEndingCaseTimesOutAndTheOthersRun) {
  // On one thread the others run only if a new worker replaces the one that
  // is stuck; the process ends although that thread never does.
  for (const char* threads : {"1", "8"}) {
    // A limit without a suffix is in seconds, so the stuck case is given up after one.
    const ProgramRun run = synthetic({"--timeout", "1", "-j", threads}, {{"SYNTHETIC_HANG", "1"}});
    EXPECT_FALSE(run.killed);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    // The expected report is the full one with the timed-out case inserted after the details of
    // `fail`; `$1` puts the matched lines back.
    std::string expected =
        std::regex_replace(fullReport, std::regex("(    expected: 4\n     but got: 5\n)"),
                           "$1  hang:            TIMEOUT\n    Timed out after 1\n");
    // The added case raises both numbers: the 4 failures become 5 and the 7 cases become 8.
    expected = std::regex_replace(expected, std::regex("4 out of 7"), "5 out of 8");
    EXPECT_EQ(normalise(run.out), expected) << threads;
    // A timed-out case shows its time, checked on the raw output because normalise drops it.
    EXPECT_TRUE(contains(run.out, "\n  hang:            TIMEOUT \\([0-9]+\\.[0-9][0-9]s\\)\n"))
        << run.out;
  }
}

TEST(TastyTimeout, DurationIsShownAsWritten) {
  const ProgramRun run = synthetic({"-t", "0.2s", "-p", "hang"}, {{"SYNTHETIC_HANG", "1"}});
  // The message repeats the limit with its suffix, "0.2s", where the limit "1" above was shown
  // without one.
  EXPECT_EQ(normalise(run.out),
            "Synthetic\n  hang: TIMEOUT\n    Timed out after 0.2s\n\n1 out of 1 tests failed\n");
  EXPECT_EQ(run.status, 1);
}

TEST(TastyReport, SlowCasesRunTogether) {
  // Four cases that each wait for the other three: they pass only when four
  // workers have started, also with a time limit and when quiet.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"-j", "4"}, {"-j", "4", "-t", "100"}, {"-j", "4", "-q"}, {"-j", "8"}}) {
    const ProgramRun run =
        synthetic(args, {{"SYNTHETIC_TOGETHER", "4"}, {"TASTY_PATTERN", "together"}});
    EXPECT_EQ(run.status, 0) << args.back() << "\n" << run.out;
    // A quiet run prints nothing to compare. This looks at the last argument, so `-q` has to stay
    // at the end of its row.
    if (args.back() != "-q") {
      EXPECT_EQ(normalise(run.out),
                "Synthetic\n  together\n    case 1: OK\n    case 2: OK\n    case 3: OK\n"
                "    case 4: OK\n\nAll 4 tests passed\n");
    }
  }
}

TEST(TastyReport, UnwritableOutputIsAFailure) {
  // `error` is the errno value of the failed write, whose text the program must include in its
  // message.
  struct Output {
    StandardOutput kind;
    int error;
  };
  struct Run {
    std::vector<std::string> args;
    Environment env;
  };
  // In turn: no space left on the device, a descriptor that is not open, and a pipe without a
  // reader. Writing to such a pipe raises SIGPIPE, which by default would end the process before
  // it could print a message, so the program must get past the signal to report EPIPE.
  const std::vector<Output> outputs = {
      {StandardOutput::Full, ENOSPC},
      {StandardOutput::Closed, EBADF},
      {StandardOutput::ReaderGone, EPIPE},
  };
  // The listing, the help and the empty selection would otherwise exit with 0; a failed write must
  // turn them into failures as well.
  const std::vector<Run> runs = {
      {{}, {}},
      {{"-j", "1"}, {}},
      {{"--hide-successes"}, {}},
      {{"-l"}, {}},
      {{"--help"}, {}},
      // Cases are still running when the report fails: the process ends all
      // the same, leaving behind the one that never ends.
      {{"-t", "100", "-j", "8"}, {{"SYNTHETIC_HANG", "1"}}},
      {{"-p", "no such case"}, {}},  // the summary alone
  };
  for (const Output& output : outputs) {
    for (const Run& r : runs) {
      const ProgramRun run = testing_support::runProgram(SYNTHETIC_PROGRAM, r.args, r.env,
                                                         std::chrono::seconds(60), output.kind);
      const std::string what = r.args.empty() ? "run" : r.args.front();
      EXPECT_FALSE(run.killed) << what;
      EXPECT_EQ(run.status, 1) << what;
      // The comparison is exact, so the message must appear once, however many writes were
      // attempted.
      EXPECT_EQ(run.err, std::string("tasty-synthetic: cannot write to standard output: ") +
                             std::strerror(output.error) + "\n")
          << what;
    }
  }
}

TEST(TastyTimeout, ZeroTimesOutEveryCaseWithoutRunningIt) {
  // No case runs, not even the one that never ends, and none shows a time.
  auto report = [](const std::string& as) {
    const std::string timedOut = "TIMEOUT\n    Timed out after " + as + "\n";
    return "Synthetic\n"
           "  pass:            " +
           timedOut + "  fail:            " + timedOut + "  hang:            " + timedOut +
           "  inner\n"
           "    std exception: TIMEOUT\n      Timed out after " +
           as +
           "\n"
           "    unknown:       TIMEOUT\n      Timed out after " +
           as +
           "\n"
           "    名前 wide:     TIMEOUT\n      Timed out after " +
           as +
           "\n"
           "  slow:            " +
           timedOut + "  throws late:     " + timedOut + "\n8 out of 8 tests failed\n";
  };
  struct Case {
    std::vector<std::string> args;
    Environment env;
    std::string as;
  };
  // Zero has the same effect with or without a suffix, and from a variable as from the command
  // line; only the wording of the message follows the spelling.
  const std::vector<Case> cases = {
      {{"-t", "0"}, {}, "0"},
      {{"--timeout=0ms"}, {}, "0ms"},
      {{"-t", "0s", "-j", "1"}, {}, "0s"},
      {{}, {{"TASTY_TIMEOUT", "0"}}, "0"},
  };
  for (const Case& c : cases) {
    // The row is constant, so its environment is copied before the variable for the never-ending
    // case is added.
    Environment env = c.env;
    env.emplace_back("SYNTHETIC_HANG", "1");
    // A case that was started now and then would show up in some runs only, so the run is
    // repeated.
    for (int k = 0; k < 3; ++k) {
      const ProgramRun run = synthetic(c.args, env);
      EXPECT_EQ(normalise(run.out), report(c.as)) << c.as;
      // normalise would have removed such a time, hence the check on the raw output.
      EXPECT_FALSE(contains(run.out, "TIMEOUT \\(")) << run.out;
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.status, 1);
    }
  }
  EXPECT_EQ(synthetic({"-q", "-t", "0"}).status, 1);
  // Without cases there is nothing to time out, so the limit of zero does not make this run fail.
  const ProgramRun none = synthetic({"-t", "0", "-p", "no such case"});
  EXPECT_EQ(none.out, "\nAll 0 tests passed (0.00s)\n");
  EXPECT_EQ(none.status, 0);
}

}  // namespace
