// Expressão: an arithmetic expression over an element type. A constant, or a
// product, sum, difference or quotient of two operands.
#pragma once

#include <cassert>
#include <memory>
#include <type_traits>
#include <utility>

#include "vandrel/node.hpp"

namespace vandrel {

// The alternatives, in declaration order.
enum class AlternativaExpressão { Constante, Mul, Soma, Sub, Div };

template <class T>
class Expressão {
 public:
  using Node = detail::Node<T, AlternativaExpressão>;
  using NodePtr = typename Node::Ptr;

  explicit Expressão(NodePtr node) : node_(std::move(node)) { assert(node_); }

  AlternativaExpressão alternativa() const { return node_->alternativa; }
  // The value of a Constante.
  const T& valor() const { return *node_->valor; }
  // The operands of a two-operand alternative.
  Expressão esquerda() const { return Expressão(node_->esquerda); }
  Expressão direita() const { return Expressão(node_->direita); }

  // For walks that go node by node without touching reference counts.
  const Node& node() const { return *node_; }
  const NodePtr& nodePtr() const { return node_; }

 private:
  NodePtr node_;
};

template <class T>
Expressão<T> Constante(T valor) {
  return Expressão<T>(
      detail::makeNode<T>(AlternativaExpressão::Constante, std::move(valor), nullptr, nullptr));
}

namespace detail {
template <class T>
Expressão<T> twoOperands(AlternativaExpressão alt, Expressão<T> l, Expressão<T> r) {
  return Expressão<T>(makeNode<T>(alt, std::nullopt, l.nodePtr(), r.nodePtr()));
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

}  // namespace vandrel
