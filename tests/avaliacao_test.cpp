#include "vandrel/avaliacao.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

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
