// Rendering a million doubles: the shortest rendering of the platform layer,
// to ASCII and appended to a text, beside std::to_chars (shortest) on the
// same doubles. Two sets: random finite bit patterns (mostly 16 and 17
// digits, exponents everywhere) and prices with two decimals. The last lines
// give each rendering's time as a ratio to std::to_chars.
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "prelude/show_double.hpp"
#include "run_times.hpp"

namespace {

constexpr std::size_t count = 1'000'000;

const std::vector<double>& randomBits() {
  static const std::vector<double> xs = [] {
    std::mt19937_64 random(1);
    std::vector<double> out;
    while (out.size() < count) {
      double x = std::bit_cast<double>(random());
      if (std::isfinite(x)) out.push_back(x);
    }
    return out;
  }();
  return xs;
}

const std::vector<double>& prices() {
  static const std::vector<double> xs = [] {
    std::mt19937_64 random(2);
    std::vector<double> out;
    for (std::size_t i = 0; i < count; ++i)
      out.push_back(static_cast<double>(random() % 1'000'000) / 100);
    return out;
  }();
  return xs;
}

template <class Render>
void over(benchmark::State& state, const std::vector<double>& xs, Render render) {
  for (auto _ : state) {
    for (double x : xs) render(x);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * xs.size()));
}

void toChars(benchmark::State& state, const std::vector<double>& xs) {
  char buf[64];
  over(state, xs, [&](double x) {
    auto result = std::to_chars(buf, buf + sizeof buf, x);
    benchmark::DoNotOptimize(result.ptr);
    benchmark::ClobberMemory();
  });
}

void renderDouble(benchmark::State& state, const std::vector<double>& xs) {
  char buf[prelude::maxDoubleRendering];
  over(state, xs, [&](double x) {
    char* end = prelude::renderDouble(0, x, buf);
    benchmark::DoNotOptimize(end);
    benchmark::ClobberMemory();
  });
}

void showsPrec(benchmark::State& state, const std::vector<double>& xs) {
  prelude::Text out;
  out.reserve(64);
  over(state, xs, [&](double x) {
    out.clear();
    prelude::showsPrec(0, x, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  });
}

BENCHMARK_CAPTURE(toChars, randomBits, randomBits())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderDouble, randomBits, randomBits())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(showsPrec, randomBits, randomBits())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(toChars, prices, prices())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderDouble, prices, prices())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(showsPrec, prices, prices())->Unit(benchmark::kMillisecond);

// Each rendering's time as a ratio to std::to_chars on the same doubles.
void printRatios(const bench::RunTimes& times) {
  for (const char* set : {"randomBits", "prices"}) {
    const auto base = times.seconds(std::string("toChars/") + set);
    if (!base) continue;
    for (const char* mine : {"renderDouble", "showsPrec"}) {
      const auto seconds = times.seconds(std::string(mine) + "/" + set);
      if (!seconds) continue;
      std::printf("%s/%s vs to_chars: %.2fx\n", mine, set, *seconds / *base);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::RunTimes times;
  if (const int status = bench::runBenchmarks(argc, argv, times); status != 0) return status;
  printRatios(times);
  return 0;
}
