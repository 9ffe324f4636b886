// Expressions as deep chains, left-nested and right-nested, from 10^3 to 10^7
// nodes' depth: building (with destruction), equality, rendering, mapping and
// both evaluations. Every operation should grow linearly with the depth.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>

#include "expressao_chains.hpp"
#include "vandrel/vandrel.hpp"

namespace {

using E = vandrel::Expressão<std::int64_t>;

// Arguments: the depth, and 0 for a left-nested chain or 1 for a right-nested one.
E chain(const benchmark::State& state) {
  return state.range(1) == 0 ? vandrel::testing::leftChain(state.range(0))
                             : vandrel::testing::rightChain(state.range(0));
}

void depths(benchmark::internal::Benchmark* b) {
  b->ArgNames({"depth", "right"});
  for (std::int64_t shape : {0, 1}) {
    for (std::int64_t depth = 1000; depth <= 10'000'000; depth *= 10) b->Args({depth, shape});
  }
  b->Unit(benchmark::kMillisecond);
}

// Millions of small blocks freed at the end of a run would otherwise be
// consolidated by the allocator inside the next run's timing.
void releaseFreedMemory() {
  malloc_trim(0);
}

template <class Operation>
void run(benchmark::State& state, Operation operation) {
  {
    E e = chain(state);
    for (auto _ : state) operation(e);
  }
  releaseFreedMemory();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BuildAndDestroy(benchmark::State& state) {
  for (auto _ : state) {
    E e = chain(state);
    benchmark::DoNotOptimize(e.node());
  }
  releaseFreedMemory();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Equality(benchmark::State& state) {
  run(state, [](const E& e) { benchmark::DoNotOptimize(e == e); });
}

void Show(benchmark::State& state) {
  run(state, [](const E& e) { benchmark::DoNotOptimize(prelude::show(e)); });
}

void Fmap(benchmark::State& state) {
  run(state,
      [](const E& e) { benchmark::DoNotOptimize(fmap([](std::int64_t v) { return v + 1; }, e)); });
}

void Eval(benchmark::State& state) {
  run(state, [](const E& e) { benchmark::DoNotOptimize(vandrel::eval(e)); });
}

void SafeEval(benchmark::State& state) {
  run(state, [](const E& e) { benchmark::DoNotOptimize(vandrel::safeEval(e)); });
}

BENCHMARK(BuildAndDestroy)->Apply(depths);
BENCHMARK(Equality)->Apply(depths);
BENCHMARK(Show)->Apply(depths);
BENCHMARK(Fmap)->Apply(depths);
BENCHMARK(Eval)->Apply(depths);
BENCHMARK(SafeEval)->Apply(depths);

}  // namespace

BENCHMARK_MAIN();
