// The placeholders of the stub edition and their call-site records.
#include <array>

#include "prelude/error.hpp"
#include "vandrel/vandrel.hpp"

namespace vandrel {

const char* packageId() noexcept {
  return VANDREL_PACKAGE_ID;
}

namespace detail {

namespace {

struct Position {
  std::int64_t line;
  std::int64_t column;
};

// Where each placeholder stands in the module's source, in the order of
// Placeholder.
constexpr std::array<Position, 12> positions = {{
    {22, 16},   // arvorePossui
    {30, 22},   // convertString2MInt
    {39, 18},   // frutasDaArvore
    {46, 8},    // eval
    {54, 12},   // safeEval
    {64, 10},   // fmap of Expressão
    {77, 12},   // <> of Cesta
    {80, 12},   // mempty of Cesta
    {89, 10},   // show of Cesta
    {97, 17},   // produtosCaros
    {106, 20},  // atualizaCatalogo
    {111, 17},  // somarCarrinho
}};

// The length of the word "undefined", which each record spans.
constexpr std::int64_t undefinedLength = 9;

}  // namespace

void undefined(Placeholder placeholder) {
  const Position& at = positions.at(static_cast<std::size_t>(placeholder));
  prelude::undefined({{"undefined",
                       {packageId(), "Vandrel", "src/Vandrel", at.line, at.column, at.line,
                        at.column + undefinedLength}}});
}

}  // namespace detail

Arvore<std::optional<std::int64_t>> convertString2MInt(const Arvore<prelude::Text>&) {
  detail::undefined(detail::Placeholder::convertString2MInt);
}

std::optional<std::int64_t> frutasDaArvore(const Arvore<prelude::Text>&) {
  detail::undefined(detail::Placeholder::frutasDaArvore);
}

std::int64_t eval(const Expressão<std::int64_t>&) {
  detail::undefined(detail::Placeholder::eval);
}

std::optional<std::int64_t> safeEval(const Expressão<std::int64_t>&) {
  detail::undefined(detail::Placeholder::safeEval);
}

Cesta combineRun(const Cesta&, std::span<const Cesta>, RunEnd) {
  detail::undefined(detail::Placeholder::combineCesta);
}

Cesta mempty() {
  detail::undefined(detail::Placeholder::memptyCesta);
}

void showCesta(const Cesta&, prelude::Text&) {
  detail::undefined(detail::Placeholder::showCesta);
}

Cesta produtosCaros(const std::vector<Cesta>&, double) {
  detail::undefined(detail::Placeholder::produtosCaros);
}

std::vector<Cesta> atualizaCatalogo(const std::vector<Cesta>&) {
  detail::undefined(detail::Placeholder::atualizaCatalogo);
}

double somarCarrinho(const std::vector<Cesta>&) {
  detail::undefined(detail::Placeholder::somarCarrinho);
}

}  // namespace vandrel
