// Baskets: each operation over lists of 10^4 to 10^7 baskets, timed per
// basket beside an anchor, a hand-written loop over the very same list that
// does the least the operation must: copy the names once into one list sized
// up front, add the prices, copy the list. The sizes run in turn, each list
// built once for all the operations of its size. The last lines give, for
// each size, the time per basket and the ratio to the anchor.
//
// Counters: list and result, the bytes of the input and of the result
// (baskets, text objects and character buffers, without the allocator's own
// headers); faults, the minor page faults per item while timing. The machine
// is shared: --benchmark_repetitions=5 gives medians, which the table uses.
//
// The time per basket grows with the list although the work per basket does
// not, for the operations and their anchors alike. The list takes 148 bytes
// a basket and a combination's result 116 (the counters): up to 10^5
// baskets (25 MiB) both fit the last-level cache (the header gives its size;
// 32 MiB where this was written), from 10^6 (250 MiB) every name comes from
// memory, and past that the time per basket levels off. From 10^5 baskets
// on the allocator also hands a freed result back to the kernel, and each
// call faults its pages in again: about one fault per 4 KiB of result.
//
// BinaryRightFold, a right fold of binary <>, is the quadratic reference the
// run combination avoids; it runs beside mconcat on the same short lists.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "run_times.hpp"
#include "vandrel/vandrel.hpp"

namespace {

using vandrel::Cesta;

// Two names per basket, one short enough to sit inside the text object and
// one that is not; prices alternate around 50.
std::vector<Cesta> baskets(std::int64_t n) {
  std::vector<Cesta> out;
  out.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    out.push_back(Cesta{{U"Ovo", U"Repolho roxo"}, static_cast<double>(i % 100) + 0.25});
  }
  return out;
}

// The list of the size being run: every benchmark of one size reads the same
// list, and only one list is kept at a time.
const std::vector<Cesta>& listOf(std::int64_t n) {
  static std::int64_t size = -1;
  static std::vector<Cesta> list;
  if (size != n) {
    list = {};
    list = baskets(n);
    size = n;
  }
  return list;
}

std::uint64_t bytesOf(const std::vector<prelude::Text>& names) {
  return vandrel::detail::copyBytes(names).value_or(0);
}
std::uint64_t bytesOf(const Cesta& cesta) {
  return sizeof(Cesta) + bytesOf(cesta.produtos);
}
std::uint64_t bytesOf(const std::vector<Cesta>& cestas) {
  std::uint64_t bytes = 0;
  for (const Cesta& cesta : cestas) bytes += bytesOf(cesta);
  return bytes;
}
std::uint64_t bytesOf(double) {
  return 0;
}

long minorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Times operation(input) per item, n items a call, after one call untimed:
// the allocator then holds the memory a call reuses, as it does in every
// timed call after the first. Counts the bytes of the input and of that
// first result.
template <class Input, class Operation>
void perItem(benchmark::State& state, std::int64_t n, const Input& input, Operation operation) {
  const auto kibi = [](std::uint64_t bytes) {
    return benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kDefaults,
                              benchmark::Counter::kIs1024);
  };
  state.counters["list"] = kibi(bytesOf(input));
  state.counters["result"] = kibi(bytesOf(operation(input)));
  const long faults = minorFaults();
  for (auto _ : state) {
    auto r = operation(input);
    benchmark::DoNotOptimize(r);
  }
  const auto items = static_cast<double>(state.iterations()) * static_cast<double>(n);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["faults"] = static_cast<double>(minorFaults() - faults) / items;
}

// The prices of the baskets that keep() selects, added from the last.
template <class Keep>
double addPrices(const std::vector<Cesta>& list, Keep keep) {
  double total = 0.0;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (keep(*it)) total = it->preco + total;
  }
  return total;
}

// The names of the baskets that keep() selects, copied once into one list
// sized up front, and their prices.
template <class Keep>
Cesta copyNames(const std::vector<Cesta>& list, Keep keep) {
  std::size_t count = 0;
  for (const Cesta& c : list) count += keep(c) ? c.produtos.size() : 0;
  Cesta r{{}, addPrices(list, keep)};
  r.produtos.reserve(count);
  for (const Cesta& c : list) {
    if (keep(c)) r.produtos.insert(r.produtos.end(), c.produtos.begin(), c.produtos.end());
  }
  return r;
}

constexpr double threshold = 50.0;  // about half of the baskets lie above it
constexpr auto all = [](const Cesta&) { return true; };
constexpr auto above = [](const Cesta& c) { return c.preco > threshold; };

// Every benchmark timed per item, with the run it is compared with (empty
// when none), in the order they run.
struct Entry {
  std::string name;
  std::int64_t items;
  std::string anchor;
};
std::vector<Entry> entries;

template <class Body>
void add(const char* name, const char* anchor, std::int64_t n, Body body) {
  const std::string suffix = "/" + std::to_string(n);
  entries.push_back({name + suffix, n, anchor ? anchor + suffix : ""});
  benchmark::RegisterBenchmark(entries.back().name.c_str(), body)->Unit(benchmark::kMillisecond);
}

template <class Operation>
void overList(const char* name, const char* anchor, std::int64_t n, Operation operation) {
  add(name, anchor, n,
      [n, operation](benchmark::State& state) { perItem(state, n, listOf(n), operation); });
}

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

void registerAll() {
  for (std::int64_t n : {10'000, 100'000, 1'000'000, 10'000'000}) {
    overList("Mconcat", "CopyNames", n, [](const auto& list) { return vandrel::mconcat(list); });
    overList("Sconcat", "CopyNames", n, [](const auto& list) {
      return vandrel::sconcat(list.front(), std::span<const Cesta>(list).subspan(1));
    });
    overList("CopyNames", nullptr, n, [](const auto& list) { return copyNames(list, all); });
    overList("ProdutosCaros", "CopyNamesAbove", n,
             [](const auto& list) { return vandrel::produtosCaros(list, threshold); });
    overList("CopyNamesAbove", nullptr, n, [](const auto& list) { return copyNames(list, above); });
    overList("SomarCarrinho", "AddPrices", n,
             [](const auto& list) { return vandrel::somarCarrinho(list); });
    overList("AddPrices", nullptr, n, [](const auto& list) { return addPrices(list, all); });
    overList("AtualizaCatalogo", "CopyList", n,
             [](const auto& list) { return vandrel::atualizaCatalogo(list); });
    overList("CopyList", nullptr, n, [](const std::vector<Cesta>& list) { return list; });
  }
  for (std::int64_t n : {1'000, 2'000, 4'000, 8'000}) {
    overList("BinaryRightFold", "Mconcat", n, [](const auto& list) {
      Cesta acc = vandrel::mempty();
      for (auto it = list.rbegin(); it != list.rend(); ++it) acc = *it + acc;
      return acc;
    });
    overList("Mconcat", nullptr, n, [](const auto& list) { return vandrel::mconcat(list); });
  }
  // n copies of a basket with one name, beside a list filled with n copies
  // of the name.
  const Cesta one{{U"Repolho roxo"}, 0.1};
  for (std::int64_t n : {10'000, 100'000, 1'000'000, 10'000'000}) {
    add("StimesNames", "FillNames", n, [n, one](benchmark::State& state) {
      perItem(state, n, one, [n](const Cesta& b) { return vandrel::stimes(n, b); });
    });
    add("FillNames", nullptr, n, [n, one](benchmark::State& state) {
      perItem(state, n, one, [n](const Cesta& b) {
        return Cesta{std::vector<prelude::Text>(static_cast<std::size_t>(n), b.produtos[0]),
                     static_cast<double>(n) * b.preco};
      });
    });
  }
  benchmark::RegisterBenchmark("StimesNoNames", StimesNoNames)->Arg(10)->Arg(40)->Arg(63)->Arg(0);
}

// ns per item of each run, and its ratio to its anchor.
void printTable(const bench::RunTimes& times) {
  std::printf("\nns per item, and the ratio to the anchor on the same input:\n");
  for (const Entry& e : entries) {
    const auto seconds = times.seconds(e.name);
    if (!seconds) continue;
    std::printf("%-26s %9.2f", e.name.c_str(), *seconds * 1e9 / static_cast<double>(e.items));
    if (const auto base = times.seconds(e.anchor)) {
      std::printf("   %7.2fx %s", *seconds / *base, e.anchor.c_str());
    }
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  registerAll();
  bench::RunTimes times;
  if (const int status = bench::runBenchmarks(argc, argv, times); status != 0) return status;
  printTable(times);
  return 0;
}
