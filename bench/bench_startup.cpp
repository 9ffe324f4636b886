// Wall time of whole check runs, as processes: vandrel-checks (default
// options and -j 1) beside a plain C++ program that prints 40 lines, linked by
// default and linked as vandrel-checks is, and a suite of 16 cases of 100 ms
// under -j 8 beside the 200 ms it needs at the least. The runs are paired and
// interleaved (each round runs every program once, in a rotating order), so
// that a busy machine slows all alike; the median ratio is taken over the
// rounds, the minimum one of the fastest runs.
//
//   bench-startup [--rounds N] [--checks PROGRAM] [--slow PROGRAM]
//
// The programs default to those of this build; pass another build's to
// compare.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

using Seconds = std::chrono::duration<double>;

struct Program {
  std::string label;
  std::vector<std::string> argv;
  std::vector<double> seconds;  // one a round it ran in
};

// Runs the program to its end, standard output to /dev/null; its wall time.
double runOnce(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const auto begin = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + args[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(args[0] + " did not pass");
  }
  return Seconds(end - begin).count();
}

double minimum(std::vector<double> xs) {
  return *std::min_element(xs.begin(), xs.end());
}
double median(std::vector<double> xs) {
  std::sort(xs.begin(), xs.end());
  const std::size_t n = xs.size();
  return n % 2 == 1 ? xs[n / 2] : (xs[n / 2 - 1] + xs[n / 2]) / 2;
}

// The ratios: of the fastest runs, and the median of the rounds' ratios.
void printRow(const Program& p, double fastest, const std::vector<double>& ratios,
              const char* against) {
  std::printf("%-28s min %8.3f ms  median %8.3f ms   ratio to %s: min %.2f  median %.2f\n",
              p.label.c_str(), 1e3 * minimum(p.seconds), 1e3 * median(p.seconds), against,
              minimum(p.seconds) / fastest, median(ratios));
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 200;
  std::string checks = CHECKS_PROGRAM, slow = SLOW_SUITE_PROGRAM;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (flag == "--rounds") {
      rounds = std::max(1, std::atoi(argv[i + 1]));
    } else if (flag == "--checks") {
      checks = argv[i + 1];
    } else if (flag == "--slow") {
      slow = argv[i + 1];
    }
  }

  std::vector<Program> fast = {{"plain program (40 lines)", {TRIVIAL_PROGRAM}, {}},
                               {"plain program, linked alike", {TRIVIAL_STATIC_PROGRAM}, {}},
                               {"vandrel-checks", {checks}, {}},
                               {"vandrel-checks -j 1", {checks, "-j", "1"}, {}},
                               // The start-up alone: options, no case.
                               {"vandrel-checks, no case", {checks, "-p", "no such case"}, {}}};
  Program slowSuite{"16 cases of 100 ms, -j 8", {slow, "-j", "8"}, {}};
  // The slow suite runs one round in ten: it takes a hundred times as long.
  const int slowEvery = 10;
  try {
    for (int r = 0; r < rounds; ++r) {
      for (std::size_t k = 0; k < fast.size(); ++k) {
        Program& p = fast[(k + static_cast<std::size_t>(r)) % fast.size()];
        p.seconds.push_back(runOnce(p.argv));
      }
      if (r % slowEvery == 0) slowSuite.seconds.push_back(runOnce(slowSuite.argv));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-startup: %s\n", e.what());
    return 1;
  }

  std::printf("%d paired rounds (the slow suite in %zu of them)\n", rounds,
              slowSuite.seconds.size());
  // Each program against the plain one, and against the plain one linked as
  // vandrel-checks is (its C++ runtime inside itself, where the build does so).
  for (const std::size_t reference : {0, 1}) {
    const Program& plain = fast[reference];
    std::printf("against %s:\n", plain.label.c_str());
    for (const Program& p : fast) {
      std::vector<double> ratios;
      for (std::size_t r = 0; r < p.seconds.size(); ++r) {
        ratios.push_back(p.seconds[r] / plain.seconds[r]);
      }
      printRow(p, minimum(plain.seconds), ratios, "plain");
    }
  }
  std::vector<double> ratios;
  for (const double s : slowSuite.seconds) ratios.push_back(s / 0.2);
  printRow(slowSuite, 0.2, ratios, "200 ms");
  return 0;
}
