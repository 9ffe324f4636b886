// The text-to-integer reader beside std::from_chars, both reading the same
// texts from one contiguous buffer each, for numbers of mixed lengths and for
// short ones. Then the tree walks over left and right spines of 10^3 to 10^7
// nodes, every side leaf a node of its own: equality of two distinct equal
// spines, rendering, mapping and destruction beside the same walks over a
// minimal hand-written 32-byte node, and membership, conversion and sums of
// trees of texts. Times are per node, at each size; ratios at the end.
// Before the walks, the bytes per node of Folha and Nó at 10^7 nodes.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "leitura.hpp"
#include "node_bench.hpp"
#include "vandrel/vandrel.hpp"

namespace {

using bench::RefNode;
using bench::RefTree;
using prelude::Text;
using Ints = vandrel::Arvore<std::int64_t>;
using Texts = vandrel::Arvore<Text>;

// A million decimal integers, half of them negative, laid out one after the
// other in a buffer of characters and in one of UTF-32 characters, at the
// same offsets.
struct DecimalTexts {
  std::string narrow;
  std::u32string wide;
  std::vector<std::pair<std::size_t, std::size_t>> spans;  // offset and length

  // mixed: every length from 1 to 19 digits; otherwise magnitudes below 1000.
  explicit DecimalTexts(bool mixed) {
    std::mt19937_64 random(42);
    for (int i = 0; i < 1'000'000; ++i) {
      auto magnitude = mixed ? static_cast<std::int64_t>((random() >> 1) >> (random() % 63))
                             : static_cast<std::int64_t>(random() % 1000);
      std::string text = std::to_string(random() % 2 ? -magnitude : magnitude);
      spans.emplace_back(narrow.size(), text.size());
      narrow += text;
    }
    wide.assign(narrow.begin(), narrow.end());
  }
};

const DecimalTexts& decimalTexts(bool mixed) {
  static const DecimalTexts mixedTexts(true);
  static const DecimalTexts shortTexts(false);
  return mixed ? mixedTexts : shortTexts;
}

void readLerInteiro(benchmark::State& state, bool mixed) {
  const DecimalTexts& texts = decimalTexts(mixed);
  for (auto _ : state) {
    std::uint64_t sum = 0;
    for (auto [offset, length] : texts.spans) {
      std::u32string_view text(texts.wide.data() + offset, length);
      sum += static_cast<std::uint64_t>(*vandrel::detail::lerInteiro(text));
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.spans.size()));
}

void readFromChars(benchmark::State& state, bool mixed) {
  const DecimalTexts& texts = decimalTexts(mixed);
  for (auto _ : state) {
    std::uint64_t sum = 0;
    for (auto [offset, length] : texts.spans) {
      const char* text = texts.narrow.data() + offset;
      std::int64_t x = 0;
      std::from_chars(text, text + length, x);
      sum += static_cast<std::uint64_t>(x);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.spans.size()));
}

void registerReaders(bench::Ratios& ratios) {
  for (bool mixed : {true, false}) {
    std::string kind = mixed ? "mixed lengths" : "short numbers";
    std::string reader = "Read/lerInteiro/" + kind;
    std::string fromChars = "Read/from_chars/" + kind;
    benchmark::RegisterBenchmark(reader.c_str(), readLerInteiro, mixed)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(fromChars.c_str(), readFromChars, mixed)
        ->Unit(benchmark::kMillisecond);
    ratios.add("lerInteiro / std::from_chars, " + kind, reader, fromChars);
  }
}

// Nó(Nó(... Nó(Folha v, v, Folha v) ..., v, Folha v), v, Folha v) with
// `levels` Nós, and its mirror image: 2 levels + 1 distinct nodes, each side
// leaf allocated just before its parent.
template <class T>
vandrel::Arvore<T> spine(std::int64_t levels, bool right, const T& v) {
  vandrel::Arvore<T> t = vandrel::Folha(v);
  for (std::int64_t i = 0; i < levels; ++i) {
    vandrel::Arvore<T> side = vandrel::Folha(v);
    t = right ? vandrel::Nó(std::move(side), v, std::move(t))
              : vandrel::Nó(std::move(t), v, std::move(side));
  }
  return t;
}

constexpr std::uint32_t nóTag = static_cast<std::uint32_t>(vandrel::AlternativaArvore::Nó);

RefTree refSpine(std::int64_t levels, bool right, std::int64_t v) {
  const RefNode* t = bench::refLeaf(v);
  for (std::int64_t i = 0; i < levels; ++i) {
    const RefNode* side = bench::refLeaf(v);
    t = right ? bench::refBranch(nóTag, side, v, t) : bench::refBranch(nóTag, t, v, side);
  }
  return RefTree(t);
}

// "Folha v" or "Nó l v r", the subtrees in parentheses, as the library
// renders them: the tasks are a subtree, a node's value and right subtree
// once its left one is written, and a closing parenthesis.
Text refShow(const RefNode* root) {
  enum class Task : std::uint8_t { Subtree, ValueAndRight, Close };
  std::vector<std::pair<const RefNode*, Task>> tasks{{root, Task::Subtree}};
  Text out;
  while (!tasks.empty()) {
    auto [node, task] = tasks.back();
    tasks.pop_back();
    switch (task) {
      case Task::Subtree: {
        bool parens = node != root;
        if (parens) out.push_back(U'(');
        if (node->left == nullptr) {
          out += U"Folha ";
          prelude::showsPrec(prelude::appPrec + 1, node->value, out);
          if (parens) out.push_back(U')');
          break;
        }
        out += U"Nó ";
        if (parens) tasks.emplace_back(nullptr, Task::Close);
        tasks.emplace_back(node, Task::ValueAndRight);
        tasks.emplace_back(node->left, Task::Subtree);
        break;
      }
      case Task::ValueAndRight:
        out.push_back(U' ');
        prelude::showsPrec(prelude::appPrec + 1, node->value, out);
        out.push_back(U' ');
        tasks.emplace_back(node->right, Task::Subtree);
        break;
      case Task::Close:
        out.push_back(U')');
        break;
    }
  }
  return out;
}

std::int64_t plusOne(std::int64_t v) {
  return v + 1;
}

void checkAgreement() {
  for (bool right : {false, true}) {
    Ints t = spine<std::int64_t>(50, right, 1);
    RefTree r = refSpine(50, right, 1);
    Ints mapped = vandrel::fmap(plusOne, t);
    RefTree refMapped = bench::refFmap<true>(plusOne, r.get());
    bool agree = prelude::show(t) == refShow(r.get()) &&
                 prelude::show(mapped) == refShow(refMapped.get()) &&
                 (t == spine<std::int64_t>(50, right, 1)) ==
                     bench::refEqual<true>(r.get(), refSpine(50, right, 1).get()) &&
                 (t == mapped) == bench::refEqual<true>(r.get(), refMapped.get());
    bench::requireAgreement(agree);
  }
}

void printBytesPerNode() {
  constexpr std::size_t n = 10'000'000;
  bench::printBytesPerNodeTitle(n);
  bench::printLeafBytesPerNode("Arvore<int64_t> Folha", n, vandrel::Folha<std::int64_t>);
  bench::printBytesPerNode("Arvore<int64_t> Nó", n, [](auto mark) {
    Ints side = vandrel::Folha<std::int64_t>(0);
    Ints t = side;
    mark();
    for (std::size_t i = 0; i < n; ++i) t = vandrel::Nó(std::move(t), 0, side);
    return t;
  });
  bench::printBytesPerNode("reference node (32 bytes)", 2 * (n / 2) + 1, [](auto mark) {
    mark();
    return refSpine(n / 2, false, 0);
  });
}

void registerWalks(bench::Ratios& ratios) {
  for (std::int64_t size : bench::sizes) {
    for (bool right : {false, true}) {
      std::int64_t levels = size / 2;
      std::int64_t nodes = 2 * levels + 1;
      std::string shape = right ? "right" : "left";
      bench::SideBySide walks(
          ratios, shape, size, nodes, [=] { return spine<std::int64_t>(levels, right, 1); },
          [=] { return refSpine(levels, right, 1); });
      walks.walk(
          "Equality", [](const Ints& a, const Ints& b) { return a == b; },
          [](const RefTree& a, const RefTree& b) {
            return bench::refEqual<true>(a.get(), b.get());
          });
      walks.walk(
          "Show", [](const Ints& t) { return prelude::show(t); },
          [](const RefTree& t) { return refShow(t.get()); });
      walks.walk(
          "Fmap", [](const Ints& t) { return vandrel::fmap(plusOne, t); },
          [](const RefTree& t) { return bench::refFmap<true>(plusOne, t.get()); });
      walks.destruction();
    }
  }
}

// The operations on trees of texts, every text "12": per node, no reference,
// one iteration at 10^7 nodes to keep the run short.
template <class Operation>
void registerTextWalk(const std::string& name, Operation operation) {
  for (std::int64_t size : bench::sizes) {
    for (bool right : {false, true}) {
      std::int64_t levels = size / 2;
      std::string label = name + "/" + (right ? "right" : "left") + "/" + std::to_string(size);
      benchmark::RegisterBenchmark(label.c_str(),
                                   [=](benchmark::State& state) {
                                     {
                                       Texts t = spine<Text>(levels, right, U"12");
                                       bench::timeEach(state, operation, t);
                                     }
                                     state.SetItemsProcessed(state.iterations() * (2 * levels + 1));
                                     bench::releaseFreedMemory();
                                   })
          ->UseManualTime()
          ->Iterations(bench::iterationsFor(size, 1))
          ->Unit(benchmark::kMillisecond);
    }
  }
}

void registerTextWalks() {
  registerTextWalk("ArvorePossui",
                   [](const Texts& t) { return vandrel::arvorePossui(t, U"absent"); });
  registerTextWalk("ConvertString2MInt",
                   [](const Texts& t) { return vandrel::convertString2MInt(t); });
  registerTextWalk("ConvertString2MInt_",
                   [](const Texts& t) { return vandrel::convertString2MInt_(t); });
  registerTextWalk("FrutasDaArvore", [](const Texts& t) { return vandrel::frutasDaArvore(t); });
}

}  // namespace

int main(int argc, char** argv) {
  return bench::runOnDefaultStack(
      argc, argv,
      [] {
        checkAgreement();
        printBytesPerNode();
      },
      [](bench::Ratios& ratios) {
        registerReaders(ratios);
        registerWalks(ratios);
        registerTextWalks();
      });
}
