// Trees of great depth for the tests of the iterative walks, and a way to run
// a check on a thread with the default stack.
#pragma once

#include <cstddef>
#include <thread>
#include <utility>

#include "vandrel/arvore.hpp"

namespace vandrel::testing {

// Deep enough that one native call frame per level would overflow a default
// 8 MiB thread stack many times over.
inline constexpr std::size_t deepLevels = 1'000'000;

// Nó(Nó(... Nó(Folha(bottom), node, Folha(leaf)) ..., node, Folha(leaf)),
// levels nodes deep; the side leaves are one shared Folha(leaf).
template <class T>
Arvore<T> leftSpine(std::size_t levels, const T& node, const T& leaf, const T& bottom) {
  Arvore<T> side = Folha(leaf);
  Arvore<T> t = Folha(bottom);
  for (std::size_t i = 0; i < levels; ++i) t = Nó(std::move(t), node, side);
  return t;
}

// The mirror image: Nó(Folha(leaf), node, Nó(Folha(leaf), node, ... Folha(bottom))).
template <class T>
Arvore<T> rightSpine(std::size_t levels, const T& node, const T& leaf, const T& bottom) {
  Arvore<T> side = Folha(leaf);
  Arvore<T> t = Folha(bottom);
  for (std::size_t i = 0; i < levels; ++i) t = Nó(side, node, std::move(t));
  return t;
}

template <class T>
using Spine = Arvore<T> (*)(std::size_t, const T&, const T&, const T&);

// Both spines, for checks that must hold for each.
template <class T>
struct NamedSpine {
  const char* name;
  Spine<T> build;
};
template <class T>
inline const NamedSpine<T> bothSpines[] = {{"left", &leftSpine<T>}, {"right", &rightSpine<T>}};

// Runs f on a new thread with the default stack and waits for it.
template <class F>
void onDefaultStack(F&& f) {
  std::thread worker(std::forward<F>(f));
  worker.join();
}

}  // namespace vandrel::testing
