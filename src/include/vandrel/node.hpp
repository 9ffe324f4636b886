// The immutable node shared by the tree and the expression types: an
// alternative, an optional value and two optional children. Nodes are held
// by shared pointers, so sub-structures are shared, never copied.
#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace vandrel::detail {

template <class T, class Alt>
struct Node {
  using Ptr = std::shared_ptr<const Node>;

  Node(Alt alt, std::optional<T> v, Ptr l, Ptr r)
      : alternativa(alt), valor(std::move(v)), esquerda(std::move(l)), direita(std::move(r)) {}

  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Destroys a chain of uniquely owned nodes with an explicit stack instead of
  // one nested destructor call per level: each uniquely owned child is moved
  // to the stack before its parent goes, so every node dies with no children.
  ~Node() {
    if (!esquerda && !direita) return;
    std::vector<Ptr> pending;
    release(esquerda, pending);
    release(direita, pending);
    while (!pending.empty()) {
      Ptr node = std::move(pending.back());
      pending.pop_back();
      // The node is owned by `node` alone, and was created non-const.
      auto& owned = const_cast<Node&>(*node);
      release(owned.esquerda, pending);
      release(owned.direita, pending);
    }
  }

  Alt alternativa;
  std::optional<T> valor;  // absent where the alternative has no value
  Ptr esquerda;            // absent in leaves
  Ptr direita;             // absent in leaves

 private:
  // A child that other owners still hold is left to them; when they let go
  // concurrently, the last one destroys it, again through this destructor.
  static void release(Ptr& child, std::vector<Ptr>& pending) {
    if (child && child.use_count() == 1) pending.push_back(std::move(child));
  }
};

template <class T, class Alt>
std::shared_ptr<const Node<T, Alt>> makeNode(Alt alt, std::optional<T> v,
                                             std::type_identity_t<typename Node<T, Alt>::Ptr> l,
                                             std::type_identity_t<typename Node<T, Alt>::Ptr> r) {
  return std::make_shared<Node<T, Alt>>(alt, std::move(v), std::move(l), std::move(r));
}

}  // namespace vandrel::detail
