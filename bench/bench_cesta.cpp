// Baskets: combining lists of 10^4 to 10^6 baskets (mconcat, sconcat and the
// operations built on them) should grow linearly with the list; stimes with
// huge multipliers takes log2(n) doublings. BinaryRightFold, a right fold of
// binary <>, is the quadratic reference the run combination avoids.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "vandrel/vandrel.hpp"

namespace {

using vandrel::Cesta;

// Two names per basket, one short enough to sit inside the text object and
// one that does not; prices alternate around 50.
std::vector<Cesta> baskets(std::int64_t n) {
  std::vector<Cesta> out;
  out.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    out.push_back(Cesta{{U"Ovo", U"Repolho roxo"}, static_cast<double>(i % 100) + 0.25});
  }
  return out;
}

void listSizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond);
  b->Complexity(benchmark::oN);
}

template <class Operation>
void overList(benchmark::State& state, Operation operation) {
  const std::vector<Cesta> list = baskets(state.range(0));
  for (auto _ : state) operation(list);
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Mconcat(benchmark::State& state) {
  overList(state, [](const std::vector<Cesta>& list) {
    Cesta r = vandrel::mconcat(list);
    benchmark::DoNotOptimize(r.produtos.data());
  });
}
BENCHMARK(Mconcat)->Apply(listSizes);

void Sconcat(benchmark::State& state) {
  overList(state, [](const std::vector<Cesta>& list) {
    Cesta r = vandrel::sconcat(list.front(), std::span<const Cesta>(list).subspan(1));
    benchmark::DoNotOptimize(r.produtos.data());
  });
}
BENCHMARK(Sconcat)->Apply(listSizes);

void SomarCarrinho(benchmark::State& state) {
  overList(state, [](const std::vector<Cesta>& list) {
    benchmark::DoNotOptimize(vandrel::somarCarrinho(list));
  });
}
BENCHMARK(SomarCarrinho)->Apply(listSizes);

// About half of the baskets lie above the threshold.
void ProdutosCaros(benchmark::State& state) {
  overList(state, [](const std::vector<Cesta>& list) {
    Cesta r = vandrel::produtosCaros(list, 50.0);
    benchmark::DoNotOptimize(r.produtos.data());
  });
}
BENCHMARK(ProdutosCaros)->Apply(listSizes);

void AtualizaCatalogo(benchmark::State& state) {
  overList(state, [](const std::vector<Cesta>& list) {
    std::vector<Cesta> r = vandrel::atualizaCatalogo(list);
    benchmark::DoNotOptimize(r.data());
  });
}
BENCHMARK(AtualizaCatalogo)->Apply(listSizes);

void BinaryRightFold(benchmark::State& state) {
  overList(state, [](const std::vector<Cesta>& list) {
    Cesta acc = vandrel::mempty();
    for (auto it = list.rbegin(); it != list.rend(); ++it) acc = *it + acc;
    benchmark::DoNotOptimize(acc.produtos.data());
  });
}
BENCHMARK(BinaryRightFold)
    ->Arg(1'000)
    ->Arg(2'000)
    ->Arg(4'000)
    ->Arg(8'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNSquared);

// n copies of a basket with one name: the work follows the n names formed.
void StimesNames(benchmark::State& state) {
  const Cesta b{{U"Repolho roxo"}, 0.1};
  for (auto _ : state) {
    Cesta r = vandrel::stimes(state.range(0), b);
    benchmark::DoNotOptimize(r.produtos.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(StimesNames)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A basket with no names repeated up to 2^64 - 1 times: 63 doublings at most.
void StimesNoNames(benchmark::State& state) {
  const Cesta b{{}, 0.1};
  const std::uint64_t n = state.range(0) == 0 ? std::numeric_limits<std::uint64_t>::max()
                                              : std::uint64_t{1} << state.range(0);
  for (auto _ : state) {
    Cesta r = vandrel::stimes(n, b);
    benchmark::DoNotOptimize(r.preco);
  }
}
BENCHMARK(StimesNoNames)->Arg(10)->Arg(40)->Arg(63)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
