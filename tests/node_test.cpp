// The nodes shared by Arvore and Expressão: each value is destroyed once, when
// the last owner of its node lets go, whatever the sharing, the depth or the
// thread; values keep their alignment; subtrees taken out outlive their parent.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "deep_trees.hpp"
#include "expressao_chains.hpp"
#include "vandrel/vandrel.hpp"

namespace {

using vandrel::Arvore;
using vandrel::Expressão;
using vandrel::Folha;
using vandrel::Nó;
using vandrel::testing::deepLevels;
using vandrel::testing::onDefaultStack;

// Counts its live instances, across threads.
struct Counted {
  static inline std::atomic<long> live{0};
  std::int64_t v;
  Counted(std::int64_t x) : v(x) { ++live; }
  Counted(const Counted& other) : v(other.v) { ++live; }
  Counted(Counted&& other) noexcept : v(other.v) { ++live; }
  Counted& operator=(const Counted&) = default;
  ~Counted() { --live; }
  bool operator==(const Counted& other) const { return v == other.v; }
};

using CTree = Arvore<Counted>;
using CExpr = Expressão<Counted>;

CExpr K(std::int64_t v) {
  return vandrel::Constante(Counted(v));
}

// A complete tree of the given depth: every Nó's two children die with it.
CTree complete(int depth) {
  if (depth == 0) return Folha(Counted(0));
  return Nó(complete(depth - 1), Counted(depth), complete(depth - 1));
}

struct Sharing {
  const char* name;
  std::function<void(std::vector<CTree>&, std::vector<CExpr>&)> build;
  long live;  // values alive while the kept structures remain: theirs alone
};

TEST(Node, EachValueIsDestroyedOnceWhenItsLastOwnerLetsGo) {
  const Sharing cases[] = {
      {"a subtree held twice by its parent",
       [](auto& trees, auto&) {
         CTree t = Folha(Counted(1));
         trees.push_back(Nó(t, Counted(2), t));
       },
       2},
      {"an operand held twice by its parent",
       [](auto&, auto& exprs) {
         CExpr e = K(1);
         exprs.push_back(Mul(e, e));
       },
       1},
      {"both children of every node dying with it",
       [](auto& trees, auto&) { trees.push_back(complete(8)); }, 511},
      {"a subtree kept while its parent dies",
       [](auto& trees, auto&) {
         CTree kept = complete(3);  // 15 values
         CTree parent = Nó(kept, Counted(9), complete(2));
         trees.push_back(kept);
       },
       15},
      {"an operand kept while the expressions over it die",
       [](auto&, auto& exprs) {
         CExpr kept = Soma(K(1), K(2));
         CExpr top = Div(Mul(kept, kept), Sub(kept, K(3)));
         exprs.push_back(kept);
       },
       2},
      {"a subtree taken out of a parent that dies",
       [](auto& trees, auto&) {
         trees.push_back(Nó(complete(2), Counted(5), Folha(Counted(6))).esquerda());
       },
       7},
  };
  for (const Sharing& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Counted::live.load(), 0);
    {
      std::vector<CTree> trees;
      std::vector<CExpr> exprs;
      c.build(trees, exprs);
      EXPECT_EQ(Counted::live.load(), c.live);
    }
    EXPECT_EQ(Counted::live.load(), 0);
  }
}

TEST(Node, SubtreesTakenOutOutliveTheirParent) {
  Arvore<std::int64_t> left = Nó(Folha<std::int64_t>(1), 2, Folha<std::int64_t>(3)).esquerda();
  EXPECT_EQ(left, Folha<std::int64_t>(1));
  Expressão<std::int64_t> right =
      vandrel::Soma(vandrel::Constante<std::int64_t>(1), vandrel::Constante<std::int64_t>(2))
          .direita();
  EXPECT_EQ(right.valor(), 2);
}

struct alignas(64) Wide {
  std::int64_t v;
  bool operator==(const Wide&) const = default;
};

TEST(Node, ValuesKeepTheirAlignment) {
  auto aligned = [](const Wide& w) { return reinterpret_cast<std::uintptr_t>(&w) % 64 == 0; };
  Arvore<Wide> t = Nó(Folha(Wide{1}), Wide{2}, Folha(Wide{3}));
  EXPECT_TRUE(aligned(t.valor()));
  EXPECT_TRUE(aligned(t.esquerda().valor()));
  EXPECT_TRUE(aligned(vandrel::Constante(Wide{4}).valor()));
}

// Each level's two children are both branches, which both die with it, or
// one operand held twice: no recursion, on a thread with the default stack.
TEST(NodeDeep, DestructionWhereEveryLevelLetsGoOfTwoBranches) {
  using E = Expressão<std::int64_t>;
  auto C = vandrel::Constante<std::int64_t>;
  onDefaultStack([&] {
    E left = C(0);
    E right = C(0);
    for (std::size_t i = 0; i < deepLevels; ++i) {
      left = Soma(std::move(left), Mul(C(1), C(2)));
      right = Soma(Mul(C(1), C(2)), std::move(right));
    }
  });
  onDefaultStack([&] {
    E e = C(0);
    for (std::size_t i = 0; i < deepLevels; ++i) e = Mul(e, e);
  });
}

// Threads copy, extend and drop one deep structure while the others do the
// same; whichever lets go last frees it, once.
TEST(NodeThreads, SharedStructuresAreFreedOnceByTheLastOwner) {
  ASSERT_EQ(Counted::live.load(), 0);
  {
    CExpr shared = vandrel::testing::leftChain<Counted>(100'000, K(0), Counted(1));
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
      threads.emplace_back([copy = shared, i]() mutable {
        for (int round = 0; round < 100; ++round) {
          CExpr extended = Soma(copy, K(i));
          CExpr again = extended.esquerda();
          EXPECT_EQ(again.alternativa(), vandrel::AlternativaExpressão::Soma);
        }
        copy = K(i);
      });
    }
    shared = K(-1);
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(Counted::live.load(), 1);
  }
  EXPECT_EQ(Counted::live.load(), 0);
}

}  // namespace
