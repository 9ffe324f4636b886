// What the tree and expression benchmarks share: the reference node they are
// set beside, the measure of bytes per node, fixed-work registration and the
// report of ratios.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "run_times.hpp"

namespace bench {

// The reference: a minimal hand-written node of 32 bytes, a tag, a value and
// two children, owned by its one parent and freed by a loop.
struct RefNode {
  std::int64_t value;
  const RefNode* left;
  const RefNode* right;
  std::uint32_t tag;
};
static_assert(sizeof(RefNode) == 32);

inline const RefNode* refLeaf(std::int64_t v) {
  return new RefNode{v, nullptr, nullptr, 0};
}
inline const RefNode* refBranch(std::uint32_t tag, const RefNode* l, std::int64_t v,
                                const RefNode* r) {
  return new RefNode{v, l, r, tag};
}

// Frees a whole structure: leaves at once, one branch child next, the other
// on an explicit stack.
inline void refDestroy(const RefNode* node) {
  std::vector<const RefNode*> pending;
  for (;;) {
    const RefNode* next = nullptr;
    if (node->left != nullptr) {
      for (const RefNode* child : {node->left, node->right}) {
        if (child->left == nullptr) {
          delete child;
        } else if (next == nullptr) {
          next = child;
        } else {
          pending.push_back(child);
        }
      }
    }
    delete node;
    if (next == nullptr) {
      if (pending.empty()) return;
      next = pending.back();
      pending.pop_back();
    }
    node = next;
  }
}

// Sole owner of a structure of reference nodes.
class RefTree {
 public:
  explicit RefTree(const RefNode* root) : root_(root) {}
  RefTree(RefTree&& other) noexcept : root_(std::exchange(other.root_, nullptr)) {}
  RefTree& operator=(RefTree other) noexcept {
    std::swap(root_, other.root_);
    return *this;
  }
  ~RefTree() {
    if (root_ != nullptr) refDestroy(root_);
  }
  const RefNode* get() const { return root_; }

 private:
  const RefNode* root_;
};

// Structural equality over reference nodes, in the library's order: for
// expressions (no branchValues) the right operands wait on a stack; for trees
// the nodes do, to compare their values once their left subtrees are equal.
template <bool branchValues>
bool refEqual(const RefNode* x, const RefNode* y) {
  std::vector<const RefNode*> pending;
  for (;;) {
    for (; x->tag == y->tag; x = x->left, y = y->left) {
      if (x->left == nullptr) break;
      pending.push_back(branchValues ? x : x->right);
      pending.push_back(branchValues ? y : y->right);
    }
    if (x->tag != y->tag || x->value != y->value) return false;
    if (pending.empty()) return true;
    y = pending.back();
    pending.pop_back();
    x = pending.back();
    pending.pop_back();
    if constexpr (branchValues) {
      if (x->value != y->value) return false;
      x = x->right;
      y = y->right;
    }
  }
}

// The structure of the same shape with f of each value (of the leaves only,
// unless branchValues), built bottom up.
template <bool branchValues, class F>
RefTree refFmap(F f, const RefNode* root) {
  struct Step {
    const RefNode* node;
    bool childrenMapped;
  };
  std::vector<Step> steps{{root, false}};
  std::vector<const RefNode*> mapped;
  while (!steps.empty()) {
    Step step = steps.back();
    steps.pop_back();
    const RefNode* node = step.node;
    if (node->left == nullptr) {
      mapped.push_back(refLeaf(f(node->value)));
    } else if (!step.childrenMapped) {
      steps.push_back({node, true});
      steps.push_back({node->right, false});
      steps.push_back({node->left, false});
    } else {
      const RefNode* r = mapped.back();
      mapped.pop_back();
      std::int64_t v = branchValues ? f(node->value) : node->value;
      mapped.back() = refBranch(node->tag, mapped.back(), v, r);
    }
  }
  return RefTree(mapped.back());
}

// Bytes of the heap in use (chunk headers included) and resident bytes.
struct Usage {
  double heap;
  double resident;
};

inline Usage usage() {
  struct mallinfo2 info = mallinfo2();
  long pages = 0;
  long resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return {static_cast<double>(info.uordblks + info.hblkhd),
          static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE))};
}

// Millions of small blocks freed at the end of a run would otherwise be
// consolidated by the allocator inside the next run's timing.
inline void releaseFreedMemory() {
  malloc_trim(0);
}

// Prints the heap and resident growth per node while build's result lives.
// build(mark) sets up what must not count, calls mark(), then builds `nodes`
// nodes and returns what keeps them alive.
template <class Build>
void printBytesPerNode(const char* name, std::size_t nodes, Build build) {
  releaseFreedMemory();
  Usage before{};
  {
    auto kept = build([&] { before = usage(); });
    Usage after = usage();
    std::printf("  %-36s heap %6.1f  resident %6.1f\n", name,
                (after.heap - before.heap) / static_cast<double>(nodes),
                (after.resident - before.resident) / static_cast<double>(nodes));
  }
  releaseFreedMemory();
}

// Leaves held side by side, make(i) the i-th: the vector is filled with
// one shared leaf before the count starts.
template <class Make>
void printLeafBytesPerNode(const char* name, std::size_t nodes, Make make) {
  printBytesPerNode(name, nodes, [&](auto mark) {
    std::vector all(nodes, make(0));
    mark();
    for (std::size_t i = 0; i < nodes; ++i) all[i] = make(static_cast<std::int64_t>(i));
    return all;
  });
}

inline void printBytesPerNodeTitle(std::size_t nodes) {
  std::printf("Bytes per node, %zu nodes (growth of the heap and of the resident set):\n", nodes);
}

// The node counts every walk is measured at.
inline const std::int64_t sizes[] = {1'000, 10'000, 100'000, 1'000'000, 10'000'000};

// Iterations for about four million nodes of work per run (`least` at
// least), so a run at every size takes about as long and sets up its input
// once.
inline benchmark::IterationCount iterationsFor(std::int64_t nodes, std::int64_t least = 2) {
  return std::max<std::int64_t>(least, 4'000'000 / nodes);
}

// The reference must give what the library gives, or the comparison means nothing.
inline void requireAgreement(bool agree) {
  if (agree) return;
  std::fprintf(stderr, "the reference walks disagree with the library\n");
  std::exit(1);
}

// Seconds that work takes.
template <class Work>
double seconds(Work&& work) {
  auto start = std::chrono::steady_clock::now();
  std::forward<Work>(work)();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Pairs of runs whose time per item is reported as a ratio at the end.
class Ratios {
 public:
  void add(std::string label, std::string numerator, std::string denominator) {
    pairs_.push_back({std::move(label), std::move(numerator), std::move(denominator)});
  }

  // Registers a run of the library and one of the reference, side by side,
  // named by the size in round figures and counting the `nodes` that exist as
  // the items of an iteration, and their ratio. Each run times its
  // iterations with state.SetIterationTime.
  void sideBySide(const std::string& walk, const std::string& shape, std::int64_t size,
                  std::int64_t nodes, std::function<void(benchmark::State&)> library,
                  std::function<void(benchmark::State&)> reference) {
    std::string suffix = "/" + shape + "/" + std::to_string(size);
    std::string lib = walk + "/vandrel" + suffix;
    std::string ref = walk + "/reference" + suffix;
    for (auto& [name, run] : {std::pair{lib, library}, std::pair{ref, reference}}) {
      benchmark::RegisterBenchmark(name.c_str(),
                                   [run = run, nodes](benchmark::State& state) {
                                     run(state);
                                     state.SetItemsProcessed(state.iterations() * nodes);
                                     releaseFreedMemory();
                                   })
          ->UseManualTime()
          ->Iterations(iterationsFor(nodes))
          ->Unit(benchmark::kMillisecond);
    }
    add(walk + " " + shape + " " + std::to_string(size), lib, ref);
  }

  // Runs the benchmarks with the console report, then prints each ratio of
  // times per item with both times in nanoseconds.
  int runAndReport(int argc, char** argv) {
    Reporter reporter;
    if (const int status = runBenchmarks(argc, argv, reporter); status != 0) return status;
    std::printf("\nTime per item, ns: first / second = ratio\n");
    std::map<std::string, double> alone = reporter.nsPerItem;
    for (const Pair& pair : pairs_) {
      auto a = reporter.nsPerItem.find(pair.numerator);
      auto b = reporter.nsPerItem.find(pair.denominator);
      if (a == reporter.nsPerItem.end() || b == reporter.nsPerItem.end()) continue;
      std::printf("  %-44s %9.2f / %9.2f = %5.2fx\n", pair.label.c_str(), a->second, b->second,
                  a->second / b->second);
      alone.erase(pair.numerator);
      alone.erase(pair.denominator);
    }
    if (!alone.empty()) std::printf("\nTime per item, ns, of the runs without a reference\n");
    for (const auto& [name, ns] : alone) std::printf("  %-44s %9.2f\n", name.c_str(), ns);
    return 0;
  }

 private:
  struct Pair {
    std::string label;
    std::string numerator;
    std::string denominator;
  };

  class Reporter : public benchmark::ConsoleReporter {
   public:
    void ReportRuns(const std::vector<Run>& runs) override {
      for (const Run& run : runs) {
        auto items = run.counters.find("items_per_second");
        if (items != run.counters.end() && items->second.value > 0) {
          nsPerItem[run.run_name.function_name] = 1e9 / items->second.value;
        }
      }
      ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nsPerItem;
  };

  std::vector<Pair> pairs_;
};

// Times work(inputs...) at each iteration; what it returns is dropped
// outside the time.
template <class Work, class... Inputs>
void timeEach(benchmark::State& state, Work& work, const Inputs&... inputs) {
  for (auto _ : state) {
    std::optional<std::invoke_result_t<Work&, const Inputs&...>> result;
    state.SetIterationTime(seconds([&] { result.emplace(work(inputs...)); }));
    benchmark::DoNotOptimize(result);
  }
}

// The walks of one size and shape, each registered beside the same walk over
// the reference: build() and refBuild() make equal structures, node for node
// in the same order.
template <class Build, class RefBuild>
class SideBySide {
 public:
  SideBySide(Ratios& ratios, std::string shape, std::int64_t size, std::int64_t nodes, Build build,
             RefBuild refBuild)
      : ratios_(ratios),
        shape_(std::move(shape)),
        size_(size),
        nodes_(nodes),
        build_(build),
        refBuild_(refBuild) {}

  // A walk over one structure, or over two built apart where work takes two.
  template <class Work, class RefWork>
  void walk(const std::string& name, Work work, RefWork refWork) {
    ratios_.sideBySide(
        name, shape_, size_, nodes_,
        [=, build = build_](benchmark::State& s) mutable { run(s, build, work); },
        [=, build = refBuild_](benchmark::State& s) mutable { run(s, build, refWork); });
  }

  // Destruction of a structure built outside the time.
  void destruction() {
    ratios_.sideBySide(
        "Destroy", shape_, size_, nodes_,
        [build = build_](benchmark::State& s) { destroy(s, build); },
        [build = refBuild_](benchmark::State& s) { destroy(s, build); });
  }

 private:
  template <class B, class Work>
  static void run(benchmark::State& state, B& build, Work& work) {
    auto input = build();
    if constexpr (std::is_invocable_v<Work&, const decltype(input)&, const decltype(input)&>) {
      auto twin = build();
      timeEach(state, work, input, twin);
    } else {
      timeEach(state, work, input);
    }
  }

  template <class B>
  static void destroy(benchmark::State& state, B& build) {
    for (auto _ : state) {
      std::optional input(build());
      state.SetIterationTime(seconds([&] { input.reset(); }));
    }
  }

  Ratios& ratios_;
  std::string shape_;
  std::int64_t size_;
  std::int64_t nodes_;
  Build build_;
  RefBuild refBuild_;
};

// The benchmark program: check() and setup(ratios) before the runs, all on a
// thread of its own, so that every walk at 10^7 nodes runs with the default
// stack.
template <class Check, class Setup>
int runOnDefaultStack(int argc, char** argv, Check check, Setup setup) {
  int status = 0;
  std::thread([&] {
    check();
    Ratios ratios;
    setup(ratios);
    status = ratios.runAndReport(argc, argv);
  }).join();
  return status;
}

}  // namespace bench
