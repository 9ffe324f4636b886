// The module Vandrel, stub edition: the types of the completed edition with
// their equality and rendering, and the exercise operations as placeholders
// that fail with "Prelude.undefined" and their own source position.
//
// It has the completed edition's include name, so a program compiles against
// either edition by its include path.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "prelude/text.hpp"
#include "vandrel/arvore.hpp"
#include "vandrel/cesta.hpp"
#include "vandrel/expressao.hpp"
#include "vandrel/module.hpp"
#include "vandrel/replace_values.hpp"

namespace vandrel {

namespace detail {

// The placeholders, in source order.
enum class Placeholder : std::uint8_t {
  arvorePossui,
  convertString2MInt,
  frutasDaArvore,
  eval,
  safeEval,
  fmapExpressão,
  combineCesta,
  memptyCesta,
  showCesta,
  produtosCaros,
  atualizaCatalogo,
  somarCarrinho,
};

// Raises the placeholder failure: ErrorCall "Prelude.undefined" with the
// error routine's entry and the placeholder's own call-site record.
[[noreturn]] void undefined(Placeholder placeholder);

}  // namespace detail

template <class T>
bool arvorePossui(const Arvore<T>&, const std::type_identity_t<T>&) {
  detail::undefined(detail::Placeholder::arvorePossui);
}

Arvore<std::optional<std::int64_t>> convertString2MInt(const Arvore<prelude::Text>& arvore);

std::optional<std::int64_t> frutasDaArvore(const Arvore<prelude::Text>& arvore);

std::int64_t eval(const Expressão<std::int64_t>& expressao);

std::optional<std::int64_t> safeEval(const Expressão<std::int64_t>& expressao);

template <class F, class T>
auto fmap(F&&, const Expressão<T>&)
    -> Expressão<std::remove_cvref_t<std::invoke_result_t<F&, const T&>>> {
  detail::undefined(detail::Placeholder::fmapExpressão);
}

// The basket's combination, identity and rendering (combineRun, mempty,
// showCesta, declared with the basket) are placeholders too; the operations
// written over them reach those.

Cesta produtosCaros(const std::vector<Cesta>& cestas, double limite);

std::vector<Cesta> atualizaCatalogo(const std::vector<Cesta>& cestas);

double somarCarrinho(const std::vector<Cesta>& cestas);

}  // namespace vandrel
