// The exercise operations over trees: membership, conversion of a tree of
// texts to optional integers, and the sum of a tree's numeric texts.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "prelude/text.hpp"
#include "vandrel/arvore.hpp"

namespace vandrel {

// Whether t holds x: the values are compared in pre-order (a node's value,
// then its left subtree, then its right subtree), each as the left operand of
// ==, until the first that equals x.
template <class T>
bool arvorePossui(const Arvore<T>& t, const std::type_identity_t<T>& x) {
  using Node = typename Arvore<T>::Node;
  std::vector<const Node*> pending{&t.node()};
  while (!pending.empty()) {
    const Node* node = pending.back();
    pending.pop_back();
    if (static_cast<bool>(node->valor() == x)) return true;
    if (!node->isLeaf()) {
      pending.push_back(node->direita());
      pending.push_back(node->esquerda());
    }
  }
  return false;
}

// The tree of the same shape with each text read as an integer (no value
// where the whole text does not read as one).
Arvore<std::optional<std::int64_t>> convertString2MInt(const Arvore<prelude::Text>& t);

// The same tree as convertString2MInt, by mapping the reader over t.
Arvore<std::optional<std::int64_t>> convertString2MInt_(const Arvore<prelude::Text>& t);

// acc plus every present value of t, wrapping modulo 2^64.
std::int64_t frutasDaArvore_(const Arvore<std::optional<std::int64_t>>& t, std::int64_t acc);

// The sum, wrapping modulo 2^64, of the texts of t that read as integers;
// always a value (0 when none reads).
std::optional<std::int64_t> frutasDaArvore(const Arvore<prelude::Text>& t);

}  // namespace vandrel
