#include "vandrel/operacoes_arvore.hpp"

#include <utility>

#include "leitura.hpp"
#include "prelude/arith.hpp"
#include "vandrel/arvore_fmap.hpp"

namespace vandrel {

namespace {
using Texts = Arvore<prelude::Text>;
using Numbers = Arvore<std::optional<std::int64_t>>;
}  // namespace

Numbers convertString2MInt(const Texts& t) {
  // The nodes in pre-order, each text read on the way. In reverse pre-order
  // every subtree comes before its parent, its right subtree before its left,
  // so the converted subtrees of a node are the top two of a stack.
  std::vector<const Texts::Node*> order;
  std::vector<std::optional<std::int64_t>> read;
  std::vector<const Texts::Node*> pending{&t.node()};
  while (!pending.empty()) {
    const Texts::Node* node = pending.back();
    pending.pop_back();
    order.push_back(node);
    read.push_back(detail::lerInteiro(node->valor()));
    if (!node->isLeaf()) {
      pending.push_back(node->direita());
      pending.push_back(node->esquerda());
    }
  }
  std::vector<Numbers::NodePtr> converted;
  for (std::size_t i = order.size(); i-- > 0;) {
    if (order[i]->isLeaf()) {
      converted.push_back(Numbers::NodePtr::leaf(AlternativaArvore::Folha, read[i]));
      continue;
    }
    auto left = std::move(converted.back());
    converted.pop_back();
    auto right = std::move(converted.back());
    converted.back() =
        Numbers::NodePtr::branch(AlternativaArvore::Nó, std::move(left), read[i], std::move(right));
  }
  return Numbers(std::move(converted.back()));
}

Numbers convertString2MInt_(const Texts& t) {
  return fmap([](const prelude::Text& s) { return detail::lerInteiro(s); }, t);
}

std::int64_t frutasDaArvore_(const Numbers& t, std::int64_t acc) {
  // Wrapping addition is associative and commutative: any order gives the sum.
  std::vector<const Numbers::Node*> pending{&t.node()};
  while (!pending.empty()) {
    const Numbers::Node* node = pending.back();
    pending.pop_back();
    if (const auto& v = node->valor()) acc = prelude::wrappingAdd(acc, *v);
    if (!node->isLeaf()) {
      pending.push_back(node->direita());
      pending.push_back(node->esquerda());
    }
  }
  return acc;
}

std::optional<std::int64_t> frutasDaArvore(const Texts& t) {
  return frutasDaArvore_(convertString2MInt(t), 0);
}

}  // namespace vandrel
