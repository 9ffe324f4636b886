// Expressão: an arithmetic expression over an element type. A constant, or a
// product, sum, difference or quotient of two operands.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "prelude/show.hpp"
#include "vandrel/node.hpp"

namespace vandrel {

// The alternatives, in declaration order.
enum class AlternativaExpressão { Constante, Mul, Soma, Sub, Div };

namespace detail {
// A Constante holds a value; the others two operands and no value.
template <>
struct NodeShape<AlternativaExpressão> {
  static constexpr AlternativaExpressão leaf = AlternativaExpressão::Constante;
  static constexpr bool branchesHoldValues = false;
};
}  // namespace detail

template <class T>
class Expressão {
 public:
  using Node = detail::Node<T, AlternativaExpressão>;
  using NodePtr = detail::NodeRef<T, AlternativaExpressão>;

  explicit Expressão(NodePtr node) : node_(std::move(node)) { assert(node_); }

  AlternativaExpressão alternativa() const { return node_->alternativa(); }
  // The value of a Constante.
  const T& valor() const { return node_->valor(); }
  // The operands of a two-operand alternative.
  Expressão esquerda() const { return Expressão(NodePtr::share(node_->esquerda())); }
  Expressão direita() const { return Expressão(NodePtr::share(node_->direita())); }

  // For walks that go node by node without touching reference counts.
  const Node& node() const { return *node_; }
  const NodePtr& nodePtr() const& { return node_; }
  NodePtr nodePtr() && { return std::move(node_); }

 private:
  NodePtr node_;
};

template <class T>
Expressão<T> Constante(T valor) {
  return Expressão<T>(
      Expressão<T>::NodePtr::leaf(AlternativaExpressão::Constante, std::move(valor)));
}

namespace detail {
template <class T>
Expressão<T> twoOperands(AlternativaExpressão alt, Expressão<T> l, Expressão<T> r) {
  return Expressão<T>(
      Expressão<T>::NodePtr::branch(alt, std::move(l).nodePtr(), std::move(r).nodePtr()));
}
}  // namespace detail

template <class T>
Expressão<T> Mul(Expressão<T> esquerda, std::type_identity_t<Expressão<T>> direita) {
  return detail::twoOperands(AlternativaExpressão::Mul, std::move(esquerda), std::move(direita));
}
template <class T>
Expressão<T> Soma(Expressão<T> esquerda, std::type_identity_t<Expressão<T>> direita) {
  return detail::twoOperands(AlternativaExpressão::Soma, std::move(esquerda), std::move(direita));
}
template <class T>
Expressão<T> Sub(Expressão<T> esquerda, std::type_identity_t<Expressão<T>> direita) {
  return detail::twoOperands(AlternativaExpressão::Sub, std::move(esquerda), std::move(direita));
}
template <class T>
Expressão<T> Div(Expressão<T> esquerda, std::type_identity_t<Expressão<T>> direita) {
  return detail::twoOperands(AlternativaExpressão::Div, std::move(esquerda), std::move(direita));
}

// Structural equality: the alternatives first (the left expression's, then
// the right's), then the fields from left to right, stopping at the first
// difference. The element's == always receives the left expression's value
// first, and two references to one expression are walked like any others.
//
// The walk follows left operands in a loop; each right pair waits on an
// explicit stack until everything to its left has compared equal, so no
// depth of nesting uses the call stack.
template <class T>
bool operator==(const Expressão<T>& a, const Expressão<T>& b) {
  using Node = typename Expressão<T>::Node;
  // Right operands waiting, in pairs: the left expression's, then the right's.
  // Two pushes rather than one of a pair: compilers merge a pair's two
  // stores into one wide store, which the two narrow loads of its pop cannot
  // be forwarded from.
  std::vector<const Node*> rightOperands;
  const Node* x = &a.node();
  const Node* y = &b.node();
  for (;;) {
    if (x->alternativa() != y->alternativa()) return false;
    if (!x->isLeaf()) {
      rightOperands.push_back(x->direita());
      rightOperands.push_back(y->direita());
      x = x->esquerda();
      y = y->esquerda();
      continue;
    }
    if (!static_cast<bool>(x->valor() == y->valor())) return false;
    if (rightOperands.empty()) return true;
    y = rightOperands.back();
    rightOperands.pop_back();
    x = rightOperands.back();
    rightOperands.pop_back();
  }
}

namespace detail {
// The rendering label of each alternative: its name and one blank.
constexpr std::u32string_view label(AlternativaExpressão alt) {
  switch (alt) {
    case AlternativaExpressão::Constante:
      return U"Constante ";
    case AlternativaExpressão::Mul:
      return U"Mul ";
    case AlternativaExpressão::Soma:
      return U"Soma ";
    case AlternativaExpressão::Sub:
      return U"Sub ";
    case AlternativaExpressão::Div:
      return U"Div ";
  }
  return U"";
}
}  // namespace detail

}  // namespace vandrel

namespace prelude {

// Rendering: the label, then the value or the two operands at precedence 11
// separated by one blank, the whole in parentheses from precedence 11 on. One
// pass from left to right appends everything to out.
template <Showable T>
struct Show<vandrel::Expressão<T>> {
  static void showsPrec(std::int64_t d, const vandrel::Expressão<T>& e, Text& out) {
    using Node = typename vandrel::Expressão<T>::Node;
    // What is still to be written after the current node, last first: a
    // right operand (written as a blank and the operand at precedence 11) or,
    // as nullptr, the closing parenthesis of an enclosing node.
    std::vector<const Node*> later;
    const Node* node = &e.node();
    std::int64_t prec = d;
    for (;;) {
      bool parens = prec > appPrec;
      if (parens) out.push_back(U'(');
      out += vandrel::detail::label(node->alternativa());
      prec = appPrec + 1;
      if (!node->isLeaf()) {
        if (parens) later.push_back(nullptr);
        later.push_back(node->direita());
        node = node->esquerda();
        continue;
      }
      prelude::showsPrec(prec, node->valor(), out);
      if (parens) out.push_back(U')');
      while (!later.empty() && later.back() == nullptr) {
        out.push_back(U')');
        later.pop_back();
      }
      if (later.empty()) return;
      out.push_back(U' ');
      node = later.back();
      later.pop_back();
    }
  }
};

}  // namespace prelude
