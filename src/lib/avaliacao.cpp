// eval and safeEval: one depth-first walk, parametrised by what a result is.
#include "vandrel/avaliacao.hpp"

#include <vector>

#include "prelude/arith.hpp"

namespace vandrel {

namespace {

using Expr = Expressão<std::int64_t>;
using Node = Expr::Node;
using Alt = AlternativaExpressão;

// Evaluates e depth first: for each two-operand node, its left operand
// completely, then its right operand completely, then the node's own
// operation, combine(alternative, left, right). When decides(left) holds, the
// left result is the node's result and the right operand is never visited.
//
// Nodes whose operands are under way wait on an explicit stack, each with its
// left result once it has one, so no depth of nesting uses the call stack.
template <class Result, class Constant, class Decides, class Combine>
Result evaluate(const Expr& e, Constant constant, Decides decides, Combine combine) {
  struct Pending {
    const Node* node;
    bool leftDone;
    Result left;  // meaningful once leftDone
  };
  std::vector<Pending> pending;
  const Node* node = &e.node();
  for (;;) {
    // Down the left operands to a constant.
    while (node->alternativa != Alt::Constante) {
      pending.push_back({node, false, Result{}});
      node = node->esquerda.get();
    }
    Result result = constant(*node->valor);
    // Up through the nodes this result completes, to the next right operand.
    for (;;) {
      if (pending.empty()) return result;
      Pending& top = pending.back();
      if (!top.leftDone && !decides(result)) {
        top.leftDone = true;
        top.left = result;
        node = top.node->direita.get();
        break;
      }
      if (top.leftDone) result = combine(top.node->alternativa, top.left, result);
      pending.pop_back();
    }
  }
}

std::int64_t apply(Alt alt, std::int64_t l, std::int64_t r) {
  switch (alt) {
    case Alt::Mul:
      return prelude::wrappingMul(l, r);
    case Alt::Soma:
      return prelude::wrappingAdd(l, r);
    case Alt::Sub:
      return prelude::wrappingSub(l, r);
    case Alt::Div:
      return prelude::floorDiv(l, r);
    case Alt::Constante:
      break;
  }
  return 0;  // a Constante has no operands
}

// An intermediate result of safeEval: none, a value, or the minimum integer
// divided by -1 (or something computed from it), which fails when used.
struct Partial {
  enum class State { None, Value, Overflowing } state = State::None;
  std::int64_t value = 0;
};

[[noreturn]] void overflow() {
  throw prelude::ArithException(prelude::ArithException::Kind::Overflow);
}

Partial combinePartial(Alt alt, Partial l, Partial r) {
  using State = Partial::State;
  // A right operand with none gives none, whatever the left one holds.
  if (r.state == State::None) return {};
  if (alt == Alt::Div) {
    // The zero test uses the divisor's integer.
    if (r.state == State::Overflowing) overflow();
    if (r.value == 0) return {};
    if (l.state == State::Overflowing || prelude::divisionOverflows(l.value, r.value)) {
      return {State::Overflowing};
    }
    return {State::Value, prelude::floorDivUnchecked(l.value, r.value)};
  }
  if (l.state == State::Overflowing || r.state == State::Overflowing) return {State::Overflowing};
  return {State::Value, apply(alt, l.value, r.value)};
}

}  // namespace

std::int64_t eval(const Expressão<std::int64_t>& e) {
  return evaluate<std::int64_t>(
      e, [](std::int64_t v) { return v; }, [](std::int64_t) { return false; }, apply);
}

std::optional<std::int64_t> safeEval(const Expressão<std::int64_t>& e) {
  Partial result = evaluate<Partial>(
      e,
      [](std::int64_t v) {
        return Partial{Partial::State::Value, v};
      },
      [](const Partial& left) { return left.state == Partial::State::None; }, combinePartial);
  switch (result.state) {
    case Partial::State::None:
      return std::nullopt;
    case Partial::State::Value:
      return result.value;
    case Partial::State::Overflowing:
      break;
  }
  overflow();
}

}  // namespace vandrel
