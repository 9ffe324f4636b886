// The text-to-integer reader beside std::from_chars on a million decimal
// texts, and the tree walks over left and right spines of 10^3 to 10^7
// levels (twice as many nodes, plus one): building (with destruction),
// equality, rendering, mapping, membership, conversion and sums. Every tree
// operation should grow linearly with the number of nodes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "deep_trees.hpp"
#include "leitura.hpp"
#include "vandrel/vandrel.hpp"

namespace {

using prelude::Text;

// A million decimal integers of every length from 1 to 19 digits, half of
// them negative, as texts of both kinds.
struct DecimalTexts {
  std::vector<Text> wide;
  std::vector<std::string> narrow;

  DecimalTexts() {
    std::mt19937_64 random(42);
    for (int i = 0; i < 1'000'000; ++i) {
      auto magnitude = static_cast<std::int64_t>((random() >> 1) >> (random() % 63));
      std::int64_t x = random() % 2 ? -magnitude : magnitude;
      narrow.push_back(std::to_string(x));
      wide.emplace_back(narrow.back().begin(), narrow.back().end());
    }
  }
};

const DecimalTexts& decimalTexts() {
  static const DecimalTexts texts;
  return texts;
}

void ReadLerInteiro(benchmark::State& state) {
  const auto& texts = decimalTexts().wide;
  for (auto _ : state) {
    std::uint64_t sum = 0;
    for (const Text& t : texts) sum += static_cast<std::uint64_t>(*vandrel::detail::lerInteiro(t));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void ReadFromChars(benchmark::State& state) {
  const auto& texts = decimalTexts().narrow;
  for (auto _ : state) {
    std::uint64_t sum = 0;
    for (const std::string& t : texts) {
      std::int64_t x = 0;
      std::from_chars(t.data(), t.data() + t.size(), x);
      sum += static_cast<std::uint64_t>(x);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

BENCHMARK(ReadLerInteiro)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFromChars)->Unit(benchmark::kMillisecond);

// Arguments: the levels, and 0 for a left spine or 1 for a right one.
template <class T>
vandrel::Arvore<T> spine(const benchmark::State& state, const T& node, const T& leaf) {
  auto levels = static_cast<std::size_t>(state.range(0));
  return state.range(1) == 0 ? vandrel::testing::leftSpine(levels, node, leaf, leaf)
                             : vandrel::testing::rightSpine(levels, node, leaf, leaf);
}

void levels(benchmark::internal::Benchmark* b) {
  b->ArgNames({"levels", "right"});
  for (std::int64_t shape : {0, 1}) {
    for (std::int64_t n = 1000; n <= 10'000'000; n *= 10) b->Args({n, shape});
  }
  b->Unit(benchmark::kMillisecond);
}

// Millions of small blocks freed at the end of a run would otherwise be
// consolidated by the allocator inside the next run's timing.
void releaseFreedMemory() {
  malloc_trim(0);
}

void countNodes(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * (2 * state.range(0) + 1));
}

template <class T, class Operation>
void run(benchmark::State& state, const T& node, const T& leaf, Operation operation) {
  {
    auto t = spine(state, node, leaf);
    for (auto _ : state) operation(t);
  }
  releaseFreedMemory();
  countNodes(state);
}

void BuildAndDestroy(benchmark::State& state) {
  for (auto _ : state) {
    auto t = spine<std::int64_t>(state, 0, 0);
    benchmark::DoNotOptimize(t.node());
  }
  releaseFreedMemory();
  countNodes(state);
}

using Ints = vandrel::Arvore<std::int64_t>;
using Texts = vandrel::Arvore<Text>;

void Equality(benchmark::State& state) {
  run<std::int64_t>(state, 1, 2, [](const Ints& t) { benchmark::DoNotOptimize(t == t); });
}

void Show(benchmark::State& state) {
  run<std::int64_t>(state, 1, 2, [](const Ints& t) { benchmark::DoNotOptimize(prelude::show(t)); });
}

void Fmap(benchmark::State& state) {
  run<std::int64_t>(state, 1, 2, [](const Ints& t) {
    benchmark::DoNotOptimize(vandrel::fmap([](std::int64_t v) { return v + 1; }, t));
  });
}

void ArvorePossui(benchmark::State& state) {
  run<Text>(state, U"1", U"x",
            [](const Texts& t) { benchmark::DoNotOptimize(vandrel::arvorePossui(t, U"absent")); });
}

void ConvertString2MInt(benchmark::State& state) {
  run<Text>(state, U"1", U"x",
            [](const Texts& t) { benchmark::DoNotOptimize(vandrel::convertString2MInt(t)); });
}

void ConvertString2MInt_(benchmark::State& state) {
  run<Text>(state, U"1", U"x",
            [](const Texts& t) { benchmark::DoNotOptimize(vandrel::convertString2MInt_(t)); });
}

void FrutasDaArvore(benchmark::State& state) {
  run<Text>(state, U"1", U"x",
            [](const Texts& t) { benchmark::DoNotOptimize(vandrel::frutasDaArvore(t)); });
}

BENCHMARK(BuildAndDestroy)->Apply(levels);
BENCHMARK(Equality)->Apply(levels);
BENCHMARK(Show)->Apply(levels);
BENCHMARK(Fmap)->Apply(levels);
BENCHMARK(ArvorePossui)->Apply(levels);
BENCHMARK(ConvertString2MInt)->Apply(levels);
BENCHMARK(ConvertString2MInt_)->Apply(levels);
BENCHMARK(FrutasDaArvore)->Apply(levels);

// The console report, keeping the time per iteration of each run so that
// the reader's time can be set against from_chars'.
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto reader = reporter.times.find("ReadLerInteiro");
  auto fromChars = reporter.times.find("ReadFromChars");
  if (reader != reporter.times.end() && fromChars != reporter.times.end()) {
    std::printf("lerInteiro / std::from_chars on a million decimal texts: %.2fx\n",
                reader->second / fromChars->second);
  }
  return 0;
}
