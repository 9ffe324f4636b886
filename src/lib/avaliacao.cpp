// eval and safeEval: one depth-first walk, parametrised by what a result is.
#include "vandrel/avaliacao.hpp"

#include <vector>

#include "operadores.hpp"

namespace vandrel {

namespace {

using Expr = Expressão<std::int64_t>;
using Node = Expr::Node;
using Alt = AlternativaExpressão;
using detail::apply;
using detail::combinePartial;
using detail::overflow;
using detail::Partial;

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
    while (!node->isLeaf()) {
      pending.push_back({node, false, Result{}});
      node = node->esquerda();
    }
    Result result = constant(node->valor());
    // Up through the nodes this result completes, to the next right operand.
    for (;;) {
      if (pending.empty()) return result;
      Pending& top = pending.back();
      if (!top.leftDone && !decides(result)) {
        top.leftDone = true;
        top.left = result;
        node = top.node->direita();
        break;
      }
      if (top.leftDone) result = combine(top.node->alternativa(), top.left, result);
      pending.pop_back();
    }
  }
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
