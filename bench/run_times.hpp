// What the benchmark programs share: a console report that keeps each run's
// time for the ratios printed after it, and the run of every registered
// benchmark through such a report.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// The console report, keeping each run's real time per iteration, in
// seconds, by the run's name. With repetitions, the median stands for the
// runs.
class RunTimes : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations == 0) continue;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      if (run.run_type == Run::RT_Iteration) {
        seconds_.try_emplace(run.run_name.str(), seconds);
      } else if (run.aggregate_name == "median") {
        seconds_[run.run_name.str()] = seconds;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Nothing when no run had that name.
  std::optional<double> seconds(const std::string& name) const {
    const auto it = seconds_.find(name);
    if (it == seconds_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::map<std::string, double> seconds_;
};

// Runs the registered benchmarks that the command line selects, reporting
// through reporter; 1 for an argument the library does not know.
inline int runBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
