/*
 * Selects, sums and rewrites lists of baskets. Both selection rules pass through one helper, which
 * gathers pointers and hands them to the shared fold. That fold reads baskets by index, so the sum
 * can use it directly on the list.
 */
#include "vandrel/operacoes_cesta.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>

#include "cesta_fold.hpp"

namespace vandrel {

namespace {

// mconcat of the baskets that `selected` keeps, without copying them first.
template <class Keep>
Cesta combineSelected(const std::vector<Cesta>& cestas, Keep selected) {
  // The fold asks for each basket more than once, so the choice is settled here first; the
  // pointers stay valid because cestas is not changed meanwhile.
  std::vector<const Cesta*> kept;
  for (const Cesta& cesta : cestas) {
    if (selected(cesta)) kept.push_back(&cesta);
  }
  return detail::foldRun(
      kept.size(), [&](std::size_t i) -> const Cesta& { return *kept[i]; }, RunEnd::Identity);
}

}  // namespace

double somarCarrinho(const std::vector<Cesta>& cestas) {
  // Rounding depends on the nesting: 0.1, 0.2, 0.3 give 0.1 + 0.5 = 0.6, not the
  // 0.6000000000000001 of left-to-right addition.
  return detail::foldPrices(
      cestas.size(), [&](std::size_t i) -> const Cesta& { return cestas[i]; }, RunEnd::Identity);
}

Cesta produtosCaros(const std::vector<Cesta>& cestas, double limite) {
  // Not the same as >, since every ordered comparison with NaN is false.
  return combineSelected(cestas, [limite](const Cesta& c) { return !(c.preco <= limite); });
}

Cesta produtosCaros2(const std::vector<Cesta>& cestas, double limite) {
  return combineSelected(cestas, [limite](const Cesta& c) { return c.preco > limite; });
}

Cesta produtosCaros3(const std::vector<Cesta>& cestas, double limite) {
  return produtosCaros2(cestas, limite);
}

std::vector<Cesta> atualizaCatalogo(const std::vector<Cesta>& cestas) {
  constexpr std::uint64_t sign = std::uint64_t{1} << 63;
  std::vector<Cesta> result;
  result.reserve(cestas.size());
  for (const Cesta& cesta : cestas) {
    // Masking the bit also handles -0.0, which a test for < 0 would miss.
    const double magnitude =
        std::bit_cast<double>(std::bit_cast<std::uint64_t>(cesta.preco) & ~sign);
    result.push_back(Cesta{cesta.produtos, magnitude});
  }
  return result;
}

}  // namespace vandrel
