// Arvore: a binary tree over an element type. A leaf (Folha) holds a value; a
// node (Nó) holds a left subtree, a value and a right subtree.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "prelude/show.hpp"
#include "vandrel/node.hpp"

namespace vandrel {

// The alternatives, in declaration order.
enum class AlternativaArvore { Folha, Nó };

namespace detail {
// A Folha holds a value; a Nó two subtrees and a value.
template <>
struct NodeShape<AlternativaArvore> {
  static constexpr AlternativaArvore leaf = AlternativaArvore::Folha;
  static constexpr bool branchesHoldValues = true;
};
}  // namespace detail

template <class T>
class Arvore {
 public:
  using Node = detail::Node<T, AlternativaArvore>;
  using NodePtr = detail::NodeRef<T, AlternativaArvore>;

  explicit Arvore(NodePtr node) : node_(std::move(node)) { assert(node_); }

  AlternativaArvore alternativa() const { return node_->alternativa(); }
  const T& valor() const { return node_->valor(); }
  // The subtrees of a Nó.
  Arvore esquerda() const { return Arvore(NodePtr::share(node_->esquerda())); }
  Arvore direita() const { return Arvore(NodePtr::share(node_->direita())); }

  // For walks that go node by node without touching reference counts.
  const Node& node() const { return *node_; }
  const NodePtr& nodePtr() const& { return node_; }
  NodePtr nodePtr() && { return std::move(node_); }

 private:
  NodePtr node_;
};

template <class T>
Arvore<T> Folha(T valor) {
  return Arvore<T>(Arvore<T>::NodePtr::leaf(AlternativaArvore::Folha, std::move(valor)));
}

template <class T>
Arvore<T> Nó(Arvore<T> esquerda, std::type_identity_t<T> valor,
             std::type_identity_t<Arvore<T>> direita) {
  return Arvore<T>(Arvore<T>::NodePtr::branch(AlternativaArvore::Nó, std::move(esquerda).nodePtr(),
                                              std::move(valor), std::move(direita).nodePtr()));
}

// Structural equality: the alternatives first, then, for two nodes, the left
// subtrees, the values and the right subtrees, stopping at the first
// difference. T's == is called with the value of a first, and only on values
// at the same position before any difference.
template <class T>
bool operator==(const Arvore<T>& a, const Arvore<T>& b) {
  using Node = typename Arvore<T>::Node;
  // Nós whose left subtrees are being compared, in pairs: a's, then b's. Two
  // pushes rather than one of a pair: compilers merge a pair's two stores
  // into one wide store, which the two narrow loads of its pop cannot be
  // forwarded from.
  std::vector<const Node*> pending;
  const Node* x = &a.node();
  const Node* y = &b.node();
  for (;;) {
    // Down the left subtrees to a pair of leaves.
    for (;;) {
      if (x->alternativa() != y->alternativa()) return false;
      if (x->isLeaf()) break;
      pending.push_back(x);
      pending.push_back(y);
      x = x->esquerda();
      y = y->esquerda();
    }
    if (!static_cast<bool>(x->valor() == y->valor())) return false;
    if (pending.empty()) return true;
    // The nearest Nós whose left subtrees are now equal: their values, then
    // their right subtrees.
    y = pending.back();
    pending.pop_back();
    x = pending.back();
    pending.pop_back();
    if (!static_cast<bool>(x->valor() == y->valor())) return false;
    x = x->direita();
    y = y->direita();
  }
}

}  // namespace vandrel

// "Folha v" or "Nó l v r", each field at precedence 11, the whole in
// parentheses from precedence 11 on. One left-to-right pass over one buffer.
namespace prelude {

template <Showable T>
struct Show<vandrel::Arvore<T>> {
  static void showsPrec(std::int64_t d, const vandrel::Arvore<T>& t, Text& out) {
    using Node = typename vandrel::Arvore<T>::Node;
    enum class Phase : std::uint8_t { Start, AfterLeft, AfterRight };
    // A subtree being rendered and how far its text has come.
    struct Step {
      const Node* node;
      Phase phase;
      bool paren;
    };
    std::vector<Step> pending{{&t.node(), Phase::Start, d > appPrec}};
    while (!pending.empty()) {
      Step& step = pending.back();
      const Node* node = step.node;
      switch (step.phase) {
        case Phase::Start:
          if (step.paren) out.push_back(U'(');
          if (node->isLeaf()) {
            out += U"Folha ";
            prelude::showsPrec(appPrec + 1, node->valor(), out);
            if (step.paren) out.push_back(U')');
            pending.pop_back();
            break;
          }
          out += U"Nó ";
          step.phase = Phase::AfterLeft;
          pending.push_back({node->esquerda(), Phase::Start, true});
          break;
        case Phase::AfterLeft:
          out.push_back(U' ');
          prelude::showsPrec(appPrec + 1, node->valor(), out);
          out.push_back(U' ');
          step.phase = Phase::AfterRight;
          pending.push_back({node->direita(), Phase::Start, true});
          break;
        case Phase::AfterRight:
          if (step.paren) out.push_back(U')');
          pending.pop_back();
          break;
      }
    }
  }
};

}  // namespace prelude
