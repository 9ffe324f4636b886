// The basket operations written once over the edition's three primitives,
// run here over primitives that record that they were reached and fail, as
// the stub edition's placeholders do. Each operation must reach exactly the
// primitive the stub edition's outcomes name, and nothing before it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "prelude/error.hpp"
#include "prelude/show.hpp"
#include "vandrel/cesta.hpp"

namespace {

std::vector<std::string> reached;

struct Reached : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void reach(const char* primitive) {
  reached.emplace_back(primitive);
  throw Reached(primitive);
}

}  // namespace

namespace vandrel {

Cesta combineRun(const Cesta&, std::span<const Cesta>, RunEnd) {
  reach("<>");
}
Cesta mempty() {
  reach("mempty");
}
void showCesta(const Cesta&, prelude::Text&) {
  reach("show");
}

}  // namespace vandrel

namespace {

using vandrel::Cesta;

class OverFailingPrimitives : public testing::Test {
 protected:
  void SetUp() override { reached.clear(); }

  // Runs f, which must fail at `primitive`, the only primitive it reaches.
  template <class F>
  static void expectReaches(const char* primitive, F f) {
    reached.clear();
    EXPECT_THROW(f(), Reached);
    EXPECT_EQ(reached, std::vector<std::string>{primitive});
  }

  const Cesta b{{U"Ovo", U""}, -0.0};
  const std::vector<Cesta> none{};
};

TEST_F(OverFailingPrimitives, Combinations) {
  const std::vector<Cesta> one{b}, two{b, b};
  expectReaches("<>", [&] { return b + b; });
  expectReaches("<>", [&] { return vandrel::mappend(b, b); });
  expectReaches("<>", [&] { return vandrel::sconcat(b, one); });
  expectReaches("<>", [&] { return vandrel::mconcat(one); });
  expectReaches("<>", [&] { return vandrel::mconcat(two); });
  expectReaches("mempty", [&] { return vandrel::mconcat(none); });
  expectReaches("mempty", [] { return vandrel::mempty(); });

  reached.clear();
  const Cesta alone = vandrel::sconcat(b, none);
  EXPECT_EQ(alone.produtos, b.produtos);
  EXPECT_TRUE(std::signbit(alone.preco));
  EXPECT_TRUE(reached.empty());
}

TEST_F(OverFailingPrimitives, Stimes) {
  for (std::int64_t n : {std::int64_t{0}, std::int64_t{-1}}) {
    EXPECT_THROW(vandrel::stimes(n, b), prelude::ErrorCall) << n;
  }
  const Cesta once = vandrel::stimes(1, b);
  EXPECT_EQ(once.produtos, b.produtos);
  EXPECT_TRUE(std::signbit(once.preco));
  EXPECT_TRUE(reached.empty());

  expectReaches("<>", [&] { return vandrel::stimes(2, b); });
  expectReaches("<>", [&] { return vandrel::stimes(5, b); });
  // Huge multipliers reach <> before the size of the result is looked at.
  expectReaches("<>",
                [&] { return vandrel::stimes(std::numeric_limits<std::uint64_t>::max(), b); });
}

TEST_F(OverFailingPrimitives, Rendering) {
  expectReaches("show", [&] { return prelude::show(b); });
  expectReaches("show", [&] {
    prelude::Text out;
    prelude::showsPrec(11, b, out);
  });

  reached.clear();
  prelude::Text empty = U"<";
  prelude::showList(none, empty);
  EXPECT_EQ(empty, U"<[]");
  EXPECT_TRUE(reached.empty());

  prelude::Text partial = U"<";
  expectReaches("show", [&] { prelude::showList(std::vector<Cesta>{b}, partial); });
  EXPECT_EQ(partial, U"<[");
}

}  // namespace
