#include "vandrel/avaliacao.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "expressao_chains.hpp"
#include "prelude/arith.hpp"
#include "prelude/show.hpp"

namespace {

using vandrel::Constante;
using vandrel::Div;
using vandrel::eval;
using vandrel::Mul;
using vandrel::safeEval;
using vandrel::Soma;
using vandrel::Sub;
using E = vandrel::Expressão<std::int64_t>;

constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();

E C(std::int64_t v) {
  return Constante(v);
}

// What an evaluation gives, as text: its result rendered, or the failure's text.
template <class F>
std::string outcome(F evaluation) {
  try {
    return prelude::toUtf8(prelude::show(evaluation()));
  } catch (const prelude::ArithException& failure) {
    return failure.what();
  }
}

TEST(Evaluation, EvalAndSafeEval) {
  // "arithmetic overflow" for safeEval stands both for a failure inside it and
  // for a value whose integer fails when used: it raises such a value's
  // failure when it returns it.
  struct Case {
    E e;
    const char* eval;
    const char* safeEval;
  } cases[] = {
      {Soma(C(2), C(3)), "5", "Just 5"},
      {Mul(Sub(C(2), C(3)), C(4)), "-4", "Just (-4)"},
      {Soma(Mul(C(2), C(3)), C(4)), "10", "Just 10"},
      {Div(C(9), C(3)), "3", "Just 3"},
      {Div(C(9), C(0)), "divide by zero", "Nothing"},
      {Div(C(0), C(0)), "divide by zero", "Nothing"},
      {Div(C(0), C(5)), "0", "Just 0"},
      {Div(C(7), C(2)), "3", "Just 3"},
      {Div(C(-7), C(2)), "-4", "Just (-4)"},
      {Div(C(7), C(-2)), "-4", "Just (-4)"},
      {Div(C(-7), C(-2)), "3", "Just 3"},
      {Div(C(-1), C(2)), "-1", "Just (-1)"},
      {Div(C(min), C(2)), "-4611686018427387904", "Just (-4611686018427387904)"},
      {Div(C(max), C(-1)), "-9223372036854775807", "Just (-9223372036854775807)"},
      {Div(C(min), C(min)), "1", "Just 1"},
      {Div(C(max), C(min)), "-1", "Just (-1)"},
      {Div(C(min), C(-1)), "arithmetic overflow", "arithmetic overflow"},
      {Soma(C(max), C(1)), "-9223372036854775808", "Just (-9223372036854775808)"},
      {Sub(C(min), C(1)), "9223372036854775807", "Just 9223372036854775807"},
      {Mul(C(min), C(-1)), "-9223372036854775808", "Just (-9223372036854775808)"},
      {Mul(C(4294967296), C(4294967296)), "0", "Just 0"},
      {Div(Div(C(1), C(0)), Div(C(min), C(-1))), "divide by zero", "Nothing"},
      {Div(Div(C(min), C(-1)), C(0)), "arithmetic overflow", "Nothing"},
      {Soma(C(1), Div(C(1), C(0))), "divide by zero", "Nothing"},
      {Soma(Div(C(min), C(-1)), Div(C(1), C(0))), "arithmetic overflow", "Nothing"},
      {Div(C(1), Div(C(min), C(-1))), "arithmetic overflow", "arithmetic overflow"},
      {Soma(Div(C(min), C(-1)), C(1)), "arithmetic overflow", "arithmetic overflow"},
      // The overflowing quotient goes on through dividends, products and
      // differences, and into a divisor through them.
      {Div(Mul(Div(C(min), C(-1)), C(0)), C(2)), "arithmetic overflow", "arithmetic overflow"},
      {Div(C(1), Sub(C(1), Div(C(min), C(-1)))), "arithmetic overflow", "arithmetic overflow"},
      {Mul(Div(Div(C(min), C(-1)), C(1)), Div(C(1), C(0))), "arithmetic overflow", "Nothing"},
      // A left operand with none decides; a right operand with none too.
      {Div(Div(C(1), C(0)), Div(C(1), Div(C(min), C(-1)))), "divide by zero", "Nothing"},
      {Sub(Div(C(min), C(-1)), Mul(C(1), Div(C(2), C(0)))), "arithmetic overflow", "Nothing"},
      {Div(C(-9), Mul(C(min), C(0))), "divide by zero", "Nothing"},
  };
  for (const Case& c : cases) {
    std::string text = prelude::toUtf8(prelude::show(c.e));
    EXPECT_EQ(outcome([&] { return eval(c.e); }), c.eval) << text;
    EXPECT_EQ(outcome([&] { return safeEval(c.e); }), c.safeEval) << text;
  }
}

TEST(Evaluation, FailuresAreArithExceptionsOfTheirKind) {
  using Kind = prelude::ArithException::Kind;
  auto kindOf = [](auto evaluation) {
    try {
      evaluation();
    } catch (const prelude::ArithException& failure) {
      return failure.kind();
    }
    ADD_FAILURE() << "no failure";
    return Kind::DivideByZero;
  };
  EXPECT_EQ(kindOf([] { eval(Div(C(1), C(0))); }), Kind::DivideByZero);
  EXPECT_EQ(kindOf([] { eval(Div(C(min), C(-1))); }), Kind::Overflow);
  EXPECT_EQ(kindOf([] { safeEval(Div(C(min), C(-1))); }), Kind::Overflow);
}

// A model of both evaluations written straight from their definitions, with
// the integers of safeEval as computations run when used: an expression is
// built together with the outcome of eval and the deferred result of
// safeEval, from the models of its operands.
struct Model {
  E e;
  // eval: a value, or failing with this text.
  std::optional<std::int64_t> evalValue;
  std::string evalFailure;
  // safeEval: failing while it runs (with this text), or none, or a value
  // whose integer is computed when used.
  std::optional<std::string> safeEvalFailure;
  std::optional<std::function<std::int64_t()>> safeEvalValue;

  std::string eval() const { return evalValue ? std::to_string(*evalValue) : evalFailure; }
  std::string safeEval() const {
    if (safeEvalFailure) return *safeEvalFailure;
    if (!safeEvalValue) return "Nothing";
    return outcome([&] { return std::optional<std::int64_t>((*safeEvalValue)()); });
  }
};

using Alt = vandrel::AlternativaExpressão;

// The operations of the two-operand alternatives, in declaration order.
std::int64_t apply(Alt alt, std::int64_t l, std::int64_t r) {
  static constexpr std::int64_t (*operations[])(std::int64_t, std::int64_t) = {
      nullptr, prelude::wrappingMul, prelude::wrappingAdd, prelude::wrappingSub, prelude::floorDiv};
  return operations[static_cast<int>(alt)](l, r);
}

Model constant(std::int64_t v) {
  return {C(v), v, "", std::nullopt, [v] { return v; }};
}

Model combine(Alt alt, const Model& l, const Model& r) {
  Model m{alt == Alt::Mul    ? Mul(l.e, r.e)
          : alt == Alt::Soma ? Soma(l.e, r.e)
          : alt == Alt::Sub  ? Sub(l.e, r.e)
                             : Div(l.e, r.e),
          std::nullopt, "", std::nullopt, std::nullopt};

  // eval: the left operand, then the right one, then the node's operation.
  if (!l.evalValue) {
    m.evalFailure = l.evalFailure;
  } else if (!r.evalValue) {
    m.evalFailure = r.evalFailure;
  } else {
    try {
      m.evalValue = apply(alt, *l.evalValue, *r.evalValue);
    } catch (const prelude::ArithException& failure) {
      m.evalFailure = failure.what();
    }
  }

  // safeEval: a failure or none of the left operand decides; then the right
  // operand's; a divisor's integer is used at once, a dividend's later.
  if (l.safeEvalFailure || !l.safeEvalValue) {
    m.safeEvalFailure = l.safeEvalFailure;
  } else if (r.safeEvalFailure || !r.safeEvalValue) {
    m.safeEvalFailure = r.safeEvalFailure;
  } else if (alt != Alt::Div) {
    m.safeEvalValue = [alt, left = *l.safeEvalValue, right = *r.safeEvalValue] {
      std::int64_t a = left();
      return apply(alt, a, right());
    };
  } else {
    try {
      std::int64_t divisor = (*r.safeEvalValue)();
      if (divisor != 0) {
        m.safeEvalValue = [left = *l.safeEvalValue, divisor] {
          return prelude::floorDiv(left(), divisor);
        };
      }
    } catch (const prelude::ArithException& failure) {
      m.safeEvalFailure = failure.what();
    }
  }
  return m;
}

TEST(Evaluation, AgreesWithAModelOfDeferredIntegersOnRandomExpressions) {
  const std::int64_t values[] = {0, 1, -1, 2, -2, 3, -7, 9, min, max, min + 1};
  // Quotients twice as often as the others.
  const Alt alternatives[] = {Alt::Mul, Alt::Soma, Alt::Sub, Alt::Div, Alt::Div};
  std::mt19937_64 random(20261221);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  for (int round = 0; round < 20000; ++round) {
    // Leaves, then random pairs joined until one expression is left.
    std::vector<Model> pool;
    for (std::size_t n = 1 + pick(10); n > 0; --n)
      pool.push_back(constant(values[pick(std::size(values))]));
    while (pool.size() > 1) {
      std::size_t i = pick(pool.size() - 1);
      Model joined = combine(alternatives[pick(std::size(alternatives))], pool[i], pool[i + 1]);
      pool[i] = std::move(joined);
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    const Model& m = pool.front();
    std::string text = prelude::toUtf8(prelude::show(m.e));
    ASSERT_EQ(outcome([&] { return eval(m.e); }), m.eval()) << text;
    ASSERT_EQ(outcome([&] { return safeEval(m.e); }), m.safeEval()) << text;
  }
}

// Far deeper than the call stack could follow, on a thread with the default stack.
constexpr std::int64_t deep = 1'000'000;

TEST(EvaluationDeep, LeftAndRightNested) {
  using vandrel::testing::leftChain;
  using vandrel::testing::rightChain;
  vandrel::testing::onThread([] {
    for (const E& e : {leftChain(deep), rightChain(deep)}) {
      EXPECT_EQ(eval(e), deep + 1);
      EXPECT_EQ(safeEval(e), deep + 1);
    }
    // A failure at the bottom: the first division met decides.
    E byZero = leftChain<std::int64_t>(deep, Div(C(1), C(0)), 1);
    EXPECT_THROW(eval(byZero), prelude::ArithException);
    EXPECT_EQ(safeEval(byZero), std::nullopt);
    E overflowing = rightChain<std::int64_t>(deep, Div(C(min), C(-1)), 1);
    EXPECT_EQ(outcome([&] { return eval(overflowing); }), "arithmetic overflow");
    EXPECT_EQ(outcome([&] { return safeEval(overflowing); }), "arithmetic overflow");
    EXPECT_EQ(outcome([&] { return safeEval(Div(C(1), overflowing)); }), "arithmetic overflow");
    EXPECT_EQ(safeEval(Soma(overflowing, Div(C(1), C(0)))), std::nullopt);
  });
}

}  // namespace
