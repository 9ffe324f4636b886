// Mapping over Arvore: fmap, and with it <$ (replaceValues, written once over
// fmap in replace_values.hpp).
#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "vandrel/arvore.hpp"
#include "vandrel/replace_values.hpp"

namespace vandrel {

// The tree of the same shape with f applied to each value, once per position,
// in order: left subtree, value, right subtree. Built bottom-up with explicit
// stacks, so any depth works.
template <class F, class T>
auto fmap(F&& f, const Arvore<T>& t)
    -> Arvore<std::remove_cvref_t<std::invoke_result_t<F&, const T&>>> {
  using U = std::remove_cvref_t<std::invoke_result_t<F&, const T&>>;
  using Node = typename Arvore<T>::Node;
  enum class Phase : unsigned char { Start, AfterLeft, AfterRight };
  // A subtree being mapped and how far it has come.
  struct Step {
    const Node* node;
    Phase phase;
  };
  std::vector<Step> pending{{&t.node(), Phase::Start}};
  std::vector<typename Arvore<U>::NodePtr> built;  // mapped subtrees, innermost last
  std::vector<U> values;                           // mapped values of nodes not yet built
  while (!pending.empty()) {
    Step& step = pending.back();
    const Node* node = step.node;
    switch (step.phase) {
      case Phase::Start:
        if (node->isLeaf()) {
          built.push_back(
              Arvore<U>::NodePtr::leaf(AlternativaArvore::Folha, std::invoke(f, node->valor())));
          pending.pop_back();
          break;
        }
        step.phase = Phase::AfterLeft;
        pending.push_back({node->esquerda(), Phase::Start});
        break;
      case Phase::AfterLeft:
        values.emplace_back(std::invoke(f, node->valor()));
        step.phase = Phase::AfterRight;
        pending.push_back({node->direita(), Phase::Start});
        break;
      case Phase::AfterRight: {
        auto right = std::move(built.back());
        built.pop_back();
        auto left = std::move(built.back());
        built.pop_back();
        built.push_back(Arvore<U>::NodePtr::branch(AlternativaArvore::Nó, std::move(left),
                                                   std::move(values.back()), std::move(right)));
        values.pop_back();
        pending.pop_back();
        break;
      }
    }
  }
  return Arvore<U>(std::move(built.back()));
}

}  // namespace vandrel
