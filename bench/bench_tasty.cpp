// The check framework's cost per case: running trivial cases through the
// runner (quiet, and with the report written to /dev/null) against calling
// their bodies directly, and selecting the cases of a large tree.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "plan.hpp"
#include "tasty/tasty.hpp"

namespace {

// `n` trivial passing cases in groups of 100.
tasty::TestTree trivialTree(std::size_t n) {
  // With n = 250 the groups hold 100, 100 and 50 cases; with n = 0 the root has no group at all.
  std::vector<tasty::TestTree> groups;
  for (std::size_t g = 0; g * 100 < n; ++g) {
    std::vector<tasty::TestTree> cases;
    for (std::size_t i = g * 100; i < n && i < (g + 1) * 100; ++i) {
      cases.push_back(tasty::testCase("case " + std::to_string(i),
                                      [] { tasty::hunit::assertEqual("", 1, 1); }));
    }
    groups.push_back(tasty::testGroup("group " + std::to_string(g), std::move(cases)));
  }
  return tasty::testGroup("root", std::move(groups));
}

// Standard output goes to /dev/null while it lives.
class Silenced {
 public:
  Silenced() : saved_(dup(STDOUT_FILENO)) {
    // Text buffered so far belongs to the real output, so it is flushed before the descriptor
    // changes; saved_ already holds a duplicate of the old one.
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
  }
  ~Silenced() {
    // Flushed while the descriptor still leads to /dev/null: after the restore, what is left in
    // the buffer would come out on the real output.
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  Silenced(const Silenced&) = delete;
  Silenced& operator=(const Silenced&) = delete;

 private:
  int saved_;
};

void run(benchmark::State& state, bool quiet) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const tasty::TestTree tree = trivialTree(n);
  tasty::Options options;
  options.numThreads = static_cast<std::size_t>(state.range(1));
  options.quiet = quiet;
  options.color = tasty::UseColor::Never;
  const tasty::Ingredient reporter = tasty::consoleTestReporter();
  // Set up after the tree and before the timed loop, and undone on return, so the redirection
  // itself is not timed.
  const Silenced silenced;
  for (auto _ : state) benchmark::DoNotOptimize(reporter.run(options, tree));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RunQuiet(benchmark::State& state) {
  run(state, true);
}
void BM_RunAndReport(benchmark::State& state) {
  run(state, false);
}

void BM_DirectCalls(benchmark::State& state) {
  const tasty::TestTree tree = trivialTree(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    for (const tasty::TestTree& group : tree.children()) {
      // Walks exactly the two levels trivialTree builds; body() gives the callable and the second
      // pair of parentheses runs it.
      for (const tasty::TestTree& c : group.children()) c.body()();
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Select(benchmark::State& state) {
  const tasty::TestTree tree = trivialTree(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(tasty::detail::selectCases(tree, nullptr));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The arguments are the number of cases, then of threads: four runs each. Real time is used
// because CPU time of the main thread would leave out work done on other threads.
BENCHMARK(BM_RunQuiet)->ArgsProduct({{1000, 10000}, {1, 4}})->UseRealTime();
BENCHMARK(BM_RunAndReport)->ArgsProduct({{1000, 10000}, {1, 4}})->UseRealTime();
BENCHMARK(BM_DirectCalls)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Select)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
