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

  // Destroys deep structures with an explicit stack instead of one nested
  // destructor call per level. The outermost node destroyed on a thread runs
  // the loop; a node whose last owner lets go while it runs hands its
  // children to the loop instead of releasing them itself. Only the last
  // owner's release decides, never a look at the reference count, so a node
  // held twice by its parent, or by nodes of other threads, is handled alike.
  ~Node() {
    if (!esquerda && !direita) return;
    static thread_local std::vector<Ptr>* loop = nullptr;
    if (loop != nullptr) {
      hand(esquerda, *loop);
      hand(direita, *loop);
      return;
    }
    std::vector<Ptr> pending;
    hand(esquerda, pending);
    hand(direita, pending);
    loop = &pending;
    while (!pending.empty()) {
      // Dropping the last owner runs ~Node, which adds the children here.
      Ptr node = std::move(pending.back());
      pending.pop_back();
    }
    loop = nullptr;
  }

  Alt alternativa;
  std::optional<T> valor;  // absent where the alternative has no value
  Ptr esquerda;            // absent in leaves
  Ptr direita;             // absent in leaves

 private:
  static void hand(Ptr& child, std::vector<Ptr>& pending) {
    if (child) pending.push_back(std::move(child));
  }
};

template <class T, class Alt>
std::shared_ptr<const Node<T, Alt>> makeNode(Alt alt, std::optional<T> v,
                                             std::type_identity_t<typename Node<T, Alt>::Ptr> l,
                                             std::type_identity_t<typename Node<T, Alt>::Ptr> r) {
  return std::make_shared<Node<T, Alt>>(alt, std::move(v), std::move(l), std::move(r));
}

}  // namespace vandrel::detail
