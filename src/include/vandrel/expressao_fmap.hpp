// Mapping of Expressão: fmap and <$ (replaceValues).
#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "vandrel/expressao.hpp"
#include "vandrel/replace_values.hpp"

namespace vandrel {

// The expression of the same shape with f of each value in place of the
// value. f is applied once to each value, from left to right.
//
// The result is built bottom up: a node is rebuilt once both of its mapped
// operands are done. Nodes waiting for their operands and mapped operands
// waiting for their parent are kept on explicit stacks.
template <class F, class T>
auto fmap(F&& f, const Expressão<T>& e)
    -> Expressão<std::remove_cvref_t<std::invoke_result_t<F&, const T&>>> {
  using U = std::remove_cvref_t<std::invoke_result_t<F&, const T&>>;
  using Node = typename Expressão<T>::Node;
  using MappedPtr = typename Expressão<U>::NodePtr;

  struct Step {
    const Node* node;
    bool operandsMapped;  // both mapped operands are on top of `mapped`
  };
  std::vector<Step> steps{{&e.node(), false}};
  std::vector<MappedPtr> mapped;
  while (!steps.empty()) {
    Step step = steps.back();
    steps.pop_back();
    const Node& node = *step.node;
    if (node.isLeaf()) {
      mapped.push_back(
          MappedPtr::leaf(AlternativaExpressão::Constante, std::invoke(f, node.valor())));
    } else if (!step.operandsMapped) {
      steps.push_back({&node, true});
      steps.push_back({node.direita(), false});
      steps.push_back({node.esquerda(), false});
    } else {
      MappedPtr direita = std::move(mapped.back());
      mapped.pop_back();
      MappedPtr esquerda = std::move(mapped.back());
      mapped.pop_back();
      mapped.push_back(
          MappedPtr::branch(node.alternativa(), std::move(esquerda), std::move(direita)));
    }
  }
  return Expressão<U>(std::move(mapped.back()));
}

}  // namespace vandrel
