// Expressions as chains of Somas, left-nested and right-nested, of 10^3 to
// 10^7 nodes, each constant a node of its own: eval, safeEval, equality of
// two distinct equal chains, rendering, mapping and destruction, each beside
// the same walk over a minimal hand-written 32-byte node built in the same
// order. Times are per node, at each size; the ratios to the reference are
// printed at the end. Before the walks, the bytes per node of every
// alternative at 10^7 nodes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "node_bench.hpp"
#include "operadores.hpp"
#include "vandrel/vandrel.hpp"

namespace {

using bench::RefNode;
using bench::RefTree;
using E = vandrel::Expressão<std::int64_t>;
using Alt = vandrel::AlternativaExpressão;

// The chains: Soma(Soma(... Soma(C 1, C 1) ..., C 1), C 1) and its mirror
// image, `levels` Somas and levels + 1 constants.
E chain(std::int64_t levels, bool right) {
  E e = vandrel::Constante<std::int64_t>(1);
  for (std::int64_t i = 0; i < levels; ++i) {
    E one = vandrel::Constante<std::int64_t>(1);
    e = right ? vandrel::Soma(std::move(one), std::move(e))
              : vandrel::Soma(std::move(e), std::move(one));
  }
  return e;
}

constexpr auto somaTag = static_cast<std::uint32_t>(Alt::Soma);

// The same chain of reference nodes, allocated in the same order.
RefTree refChain(std::int64_t levels, bool right) {
  const RefNode* e = bench::refLeaf(1);
  for (std::int64_t i = 0; i < levels; ++i) {
    const RefNode* one = bench::refLeaf(1);
    e = right ? bench::refBranch(somaTag, one, 0, e) : bench::refBranch(somaTag, e, 0, one);
  }
  return RefTree(e);
}

// The reference walks: what the library's walks do, over the reference node,
// with the same arithmetic.

// Post-order: each operator waits on a stack, with its left value once known.
std::int64_t refEval(const RefNode* node) {
  struct Waiting {
    const RefNode* node;
    std::int64_t left;
    bool leftKnown;
  };
  std::vector<Waiting> waiting;
  for (;;) {
    for (; node->tag != 0; node = node->left) waiting.push_back({node, 0, false});
    std::int64_t value = node->value;
    for (;;) {
      if (waiting.empty()) return value;
      Waiting& top = waiting.back();
      if (!top.leftKnown) {
        top.left = value;
        top.leftKnown = true;
        node = top.node->right;
        break;
      }
      value = vandrel::detail::apply(static_cast<Alt>(top.node->tag), top.left, value);
      waiting.pop_back();
    }
  }
}

std::optional<std::int64_t> refSafeEval(const RefNode* node) {
  using vandrel::detail::Partial;
  struct Waiting {
    const RefNode* node;
    Partial left;
    bool leftKnown;
  };
  std::vector<Waiting> waiting;
  for (;;) {
    for (; node->tag != 0; node = node->left) waiting.push_back({node, {}, false});
    Partial value{Partial::State::Value, node->value};
    for (;;) {
      if (waiting.empty()) {
        if (value.state == Partial::State::Overflowing) vandrel::detail::overflow();
        if (value.state == Partial::State::None) return std::nullopt;
        return value.value;
      }
      Waiting& top = waiting.back();
      if (!top.leftKnown && value.state != Partial::State::None) {
        top.left = value;
        top.leftKnown = true;
        node = top.node->right;
        break;
      }
      if (top.leftKnown) {
        value = vandrel::detail::combinePartial(static_cast<Alt>(top.node->tag), top.left, value);
      }
      waiting.pop_back();
    }
  }
}

// The label, then the operands at precedence 11; nullptr on the stack stands
// for a closing parenthesis.
prelude::Text refShow(const RefNode* node) {
  prelude::Text out;
  std::vector<const RefNode*> later;
  bool parens = false;
  for (;;) {
    if (parens) out.push_back(U'(');
    out += vandrel::detail::label(static_cast<Alt>(node->tag));
    if (node->tag != 0) {
      if (parens) later.push_back(nullptr);
      later.push_back(node->right);
      node = node->left;
      parens = true;
      continue;
    }
    prelude::showsPrec(prelude::appPrec + 1, node->value, out);
    if (parens) out.push_back(U')');
    for (; !later.empty() && later.back() == nullptr; later.pop_back()) out.push_back(U')');
    if (later.empty()) return out;
    out.push_back(U' ');
    node = later.back();
    later.pop_back();
    parens = true;
  }
}

std::int64_t plusOne(std::int64_t v) {
  return v + 1;
}

void checkAgreement() {
  for (bool right : {false, true}) {
    E e = chain(50, right);
    RefTree r = refChain(50, right);
    E mapped = vandrel::fmap(plusOne, e);
    RefTree refMapped = bench::refFmap<false>(plusOne, r.get());
    bool agree =
        vandrel::eval(e) == refEval(r.get()) && vandrel::safeEval(e) == refSafeEval(r.get()) &&
        prelude::show(e) == refShow(r.get()) && prelude::show(mapped) == refShow(refMapped.get()) &&
        (e == chain(50, right)) == bench::refEqual<false>(r.get(), refChain(50, right).get());
    bench::requireAgreement(agree);
  }
}

void printBytesPerNode() {
  constexpr std::size_t n = 10'000'000;
  bench::printBytesPerNodeTitle(n);
  bench::printLeafBytesPerNode("Expressão<int64_t> Constante", n, vandrel::Constante<std::int64_t>);
  // Each two-operand alternative as a left chain over one shared constant.
  struct Named {
    const char* name;
    E (*make)(E, E);
  };
  const Named alternatives[] = {
      {"Expressão<int64_t> Mul", [](E l, E r) { return Mul(std::move(l), std::move(r)); }},
      {"Expressão<int64_t> Soma", [](E l, E r) { return Soma(std::move(l), std::move(r)); }},
      {"Expressão<int64_t> Sub", [](E l, E r) { return Sub(std::move(l), std::move(r)); }},
      {"Expressão<int64_t> Div", [](E l, E r) { return Div(std::move(l), std::move(r)); }}};
  for (const Named& alt : alternatives) {
    bench::printBytesPerNode(alt.name, n, [&](auto mark) {
      E side = vandrel::Constante<std::int64_t>(1);
      E e = side;
      mark();
      for (std::size_t i = 0; i < n; ++i) e = alt.make(std::move(e), side);
      return e;
    });
  }
  bench::printBytesPerNode("reference node (32 bytes)", 2 * (n / 2) + 1, [](auto mark) {
    mark();
    return refChain(n / 2, false);
  });
}

void registerWalks(bench::Ratios& ratios) {
  for (std::int64_t size : bench::sizes) {
    for (bool right : {false, true}) {
      std::int64_t levels = size / 2;
      bench::SideBySide walks(
          ratios, right ? "right" : "left", size, 2 * levels + 1,
          [=] { return chain(levels, right); }, [=] { return refChain(levels, right); });
      walks.walk(
          "Eval", [](const E& e) { return vandrel::eval(e); },
          [](const RefTree& e) { return refEval(e.get()); });
      walks.walk(
          "SafeEval", [](const E& e) { return vandrel::safeEval(e); },
          [](const RefTree& e) { return refSafeEval(e.get()); });
      walks.walk(
          "Equality", [](const E& a, const E& b) { return a == b; },
          [](const RefTree& a, const RefTree& b) {
            return bench::refEqual<false>(a.get(), b.get());
          });
      walks.walk(
          "Show", [](const E& e) { return prelude::show(e); },
          [](const RefTree& e) { return refShow(e.get()); });
      walks.walk(
          "Fmap", [](const E& e) { return vandrel::fmap(plusOne, e); },
          [](const RefTree& e) { return bench::refFmap<false>(plusOne, e.get()); });
      walks.destruction();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  return bench::runOnDefaultStack(
      argc, argv,
      [] {
        checkAgreement();
        printBytesPerNode();
      },
      registerWalks);
}
