// The immutable node shared by the tree and the expression types, and the
// handle that owns it. A node is a header (a reference count and the
// alternative, 8 bytes) followed by what its alternative holds: a value, two
// children, or both, so each node is allocated with the size its alternative
// needs. Children are plain pointers owned through their counts; the handle
// copies by incrementing and releases by decrementing, and the last owner
// frees. Sub-structures are shared, never copied.
#pragma once

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace vandrel::detail {

// What the alternatives of a type hold, specialised beside each type: the one
// alternative that holds only a value (`leaf`), the others two children and,
// where `branchesHoldValues`, a value too.
template <class Alt>
struct NodeShape;

template <class T, class Alt>
class NodeRef;

template <class T, class Alt>
class Node {
  using Shape = NodeShape<Alt>;

 public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  Alt alternativa() const noexcept { return alternativa_; }
  bool isLeaf() const noexcept { return alternativa_ == Shape::leaf; }

  // The value of a leaf, or of a branch where branches hold values.
  const T& valor() const noexcept {
    assert(isLeaf() || Shape::branchesHoldValues);
    // Leaves and valued branches both derive from Valued.
    return static_cast<const Valued*>(this)->valor;
  }
  // The children of a branch.
  const Node* esquerda() const noexcept { return branch().esquerda; }
  const Node* direita() const noexcept { return branch().direita; }

 private:
  friend class NodeRef<T, Alt>;

  struct Valued;
  struct Children;
  struct Branch;
  struct ValuedBranch;
  // The layout of a branch of this type.
  using BranchLayout = std::conditional_t<Shape::branchesHoldValues, ValuedBranch, Branch>;

  explicit Node(Alt alt) noexcept : alternativa_(alt) {}
  ~Node() = default;

  const Children& branch() const noexcept {
    assert(!isLeaf());
    return *static_cast<const BranchLayout*>(this);
  }
  Children& branch() noexcept {
    assert(!isLeaf());
    return *static_cast<BranchLayout*>(this);
  }

  // A new owner is made from an existing one, which keeps the node alive
  // meanwhile: the increment needs no ordering. The decrement releases this
  // owner's uses of the node and, for the last owner, acquires everyone's
  // before the node is freed.
  void retain() const noexcept {
    // A count that wrapped would free a node still in use.
    if (count_.fetch_add(1, std::memory_order_relaxed) == UINT32_MAX) std::terminate();
  }
  // Whether this release was the last owner's.
  bool releaseIsLast() const noexcept {
    return count_.fetch_sub(1, std::memory_order_acq_rel) == 1;
  }

  // Frees a node with its own layout.
  void free() noexcept {
    if (isLeaf()) {
      delete static_cast<Valued*>(this);
    } else {
      delete static_cast<BranchLayout*>(this);
    }
  }

  // Drops one reference to a child of a dying node. Gives the child back if
  // that was its last owner and it has children of its own; a leaf is freed
  // at once.
  static Node* releaseChild(const Node* child) noexcept {
    if (!child->releaseIsLast()) return nullptr;
    // The last owner may modify and free it: it was created non-const.
    Node* owned = const_cast<Node*>(child);
    if (owned->isLeaf()) {
      owned->free();
      return nullptr;
    }
    return owned;
  }

  // Destroys a node whose last owner let go, and every node that only it kept
  // alive, in one loop: no recursion, no allocation, and only the results of
  // the decrements decide. A branch both of whose children die too becomes a
  // cell of the list of work left (its left slot the second child, its right
  // slot the next cell) and is freed when its turn comes.
  static void destroy(Node* node) noexcept {
    Node* cells = nullptr;
    if (node->isLeaf()) {
      node->free();
      return;
    }
    for (;;) {
      while (node != nullptr) {
        Children& children = node->branch();
        // Both children's lines in flight before the first locked decrement
        // waits for its own.
        __builtin_prefetch(children.direita, 1);
        Node* left = releaseChild(children.esquerda);
        Node* right = releaseChild(children.direita);
        if (left != nullptr && right != nullptr) {
          children.esquerda = right;
          children.direita = cells;
          cells = node;
        } else {
          node->free();
        }
        node = left != nullptr ? left : right;
      }
      if (cells == nullptr) return;
      Node* cell = cells;
      node = const_cast<Node*>(cell->branch().esquerda);
      cells = const_cast<Node*>(cell->branch().direita);
      cell->free();
    }
  }

  mutable std::atomic<std::uint32_t> count_{1};
  const Alt alternativa_;
};

template <class T, class Alt>
struct Node<T, Alt>::Valued : Node {
  Valued(Alt alt, T v) : Node(alt), valor(std::move(v)) {}
  T valor;
};

template <class T, class Alt>
struct Node<T, Alt>::Children {
  const Node* esquerda;
  const Node* direita;
};

template <class T, class Alt>
struct Node<T, Alt>::Branch : Node, Children {
  Branch(Alt alt, const Node* l, const Node* r) noexcept : Node(alt), Children{l, r} {}
};

template <class T, class Alt>
struct Node<T, Alt>::ValuedBranch : Valued, Children {
  ValuedBranch(Alt alt, const Node* l, T v, const Node* r)
      : Valued(alt, std::move(v)), Children{l, r} {}
};

// Owns one reference to a node, or none.
template <class T, class Alt>
class NodeRef {
 public:
  using Node = detail::Node<T, Alt>;

  NodeRef() noexcept = default;
  NodeRef(std::nullptr_t) noexcept {}
  NodeRef(const NodeRef& other) noexcept : node_(other.node_) {
    if (node_ != nullptr) node_->retain();
  }
  NodeRef(NodeRef&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
  NodeRef& operator=(NodeRef other) noexcept {
    std::swap(node_, other.node_);
    return *this;
  }
  ~NodeRef() {
    if (node_ != nullptr && node_->releaseIsLast()) Node::destroy(const_cast<Node*>(node_));
  }

  // A new reference to a node that something else keeps alive.
  static NodeRef share(const Node* node) noexcept {
    node->retain();
    return NodeRef(node);
  }

  // The leaf alternative with its value.
  static NodeRef leaf(Alt alt, T valor) {
    assert(alt == NodeShape<Alt>::leaf);
    return NodeRef(new typename Node::Valued(alt, std::move(valor)));
  }

  // A branch alternative with its children, for types whose branches hold no
  // value. The children change hands only once the allocation has succeeded.
  static NodeRef branch(Alt alt, NodeRef l,
                        NodeRef r) requires(!NodeShape<Alt>::branchesHoldValues) {
    return adoptChildren(new typename Node::Branch(alt, l.get(), r.get()), l, r);
  }

  // A branch alternative with its children and value, for types whose
  // branches hold one.
  static NodeRef branch(Alt alt, NodeRef l, T valor,
                        NodeRef r) requires(NodeShape<Alt>::branchesHoldValues) {
    return adoptChildren(new typename Node::ValuedBranch(alt, l.get(), std::move(valor), r.get()),
                         l, r);
  }

  const Node* get() const noexcept { return node_; }
  const Node& operator*() const noexcept { return *node_; }
  const Node* operator->() const noexcept { return node_; }
  explicit operator bool() const noexcept { return node_ != nullptr; }

 private:
  explicit NodeRef(const Node* adopted) noexcept : node_(adopted) {}

  // The new branch now owns the references that l and r held.
  static NodeRef adoptChildren(const Node* branch, NodeRef& l, NodeRef& r) noexcept {
    assert(branch->alternativa() != NodeShape<Alt>::leaf && l && r);
    l.node_ = nullptr;
    r.node_ = nullptr;
    return NodeRef(branch);
  }

  const Node* node_ = nullptr;
};

}  // namespace vandrel::detail
