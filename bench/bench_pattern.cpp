// Test patterns: parsing and matching one case's path, for a plain pattern
// and for expressions, and parsing long flat and deeply nested patterns
// (both should grow linearly).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tasty/pattern.hpp"

namespace {

// With components joined by dots, the plain pattern "Árvore.soma" spans the boundary between the
// second and third.
const std::vector<std::string> kPath = {"Testes da Vandrel", "Árvore", "somaNumericos com números"};

void BM_MatchPlain(benchmark::State& state) {
  // Parsed once ahead of the loop, so the timing covers matching alone.
  const tasty::Pattern pattern = tasty::Pattern::parse("Árvore.soma");
  for (auto _ : state) benchmark::DoNotOptimize(pattern.matches(kPath));
}
BENCHMARK(BM_MatchPlain);

void BM_MatchExpression(benchmark::State& state) {
  const char* const texts[] = {
      R"($2 ~ /rvore/ && NF == 3)",
      R"(toupper(substr($NF, 1, 4)) == "SOMA" || length($1) > 100)",
      R"($(NF-1) "." $NF ~ /Árvore.soma/ ? match($0, /números/) : 0)",
  };
  // The argument indexes texts, so the DenseRange bounds in the registration must stay within the
  // array: 0 to 2 for three entries.
  const tasty::Pattern pattern = tasty::Pattern::parse(texts[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(pattern.matches(kPath));
}
BENCHMARK(BM_MatchExpression)->DenseRange(0, 2);

// The text equals entry 1 of BM_MatchExpression, which lets its parsing cost be set against its
// matching cost.
void BM_ParseExpression(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        tasty::Pattern::parse(R"(toupper(substr($NF, 1, 4)) == "SOMA" || length($1) > 100)"));
  }
}
BENCHMARK(BM_ParseExpression);

void BM_ParseFlatSum(benchmark::State& state) {
  std::string text = "1";
  // Each step appends four characters, so n = 100 gives 101 ones in 401 characters.
  for (std::int64_t i = 0; i < state.range(0); ++i) text += " + 1";
  for (auto _ : state) benchmark::DoNotOptimize(tasty::Pattern::parse(text));
  state.SetComplexityN(state.range(0));
}
// Complexity() without an argument fits the best curve and reports it; growth that is not linear
// fails nothing.
BENCHMARK(BM_ParseFlatSum)->RangeMultiplier(10)->Range(100, 100000)->Complexity();

void BM_ParseNested(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  // For n = 2 this is "(($1))": depth grows while the innermost expression stays the same.
  const std::string text = std::string(n, '(') + "$1" + std::string(n, ')');
  for (auto _ : state) benchmark::DoNotOptimize(tasty::Pattern::parse(text));
  state.SetComplexityN(state.range(0));
}
// Runs depths 10, 100 and 999, the upper bound being included although it is no power of ten.
BENCHMARK(BM_ParseNested)->RangeMultiplier(10)->Range(10, 999)->Complexity();

}  // namespace

BENCHMARK_MAIN();
