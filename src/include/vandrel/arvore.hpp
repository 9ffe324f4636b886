// Arvore: a binary tree over an element type. A leaf (Folha) holds a value; a
// node (Nó) holds a left subtree, a value and a right subtree.
#pragma once

#include <cassert>
#include <memory>
#include <type_traits>
#include <utility>

#include "vandrel/node.hpp"

namespace vandrel {

// The alternatives, in declaration order.
enum class AlternativaArvore { Folha, Nó };

template <class T>
class Arvore {
 public:
  using Node = detail::Node<T, AlternativaArvore>;
  using NodePtr = typename Node::Ptr;

  explicit Arvore(NodePtr node) : node_(std::move(node)) { assert(node_); }

  AlternativaArvore alternativa() const { return node_->alternativa; }
  const T& valor() const { return *node_->valor; }
  // The subtrees of a Nó.
  Arvore esquerda() const { return Arvore(node_->esquerda); }
  Arvore direita() const { return Arvore(node_->direita); }

  // For walks that go node by node without touching reference counts.
  const Node& node() const { return *node_; }
  const NodePtr& nodePtr() const { return node_; }

 private:
  NodePtr node_;
};

template <class T>
Arvore<T> Folha(T valor) {
  return Arvore<T>(
      detail::makeNode<T>(AlternativaArvore::Folha, std::move(valor), nullptr, nullptr));
}

template <class T>
Arvore<T> Nó(Arvore<T> esquerda, std::type_identity_t<T> valor,
             std::type_identity_t<Arvore<T>> direita) {
  return Arvore<T>(detail::makeNode<T>(AlternativaArvore::Nó, std::move(valor), esquerda.nodePtr(),
                                       direita.nodePtr()));
}

}  // namespace vandrel
