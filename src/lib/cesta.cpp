// The basket's combination, identity and rendering, completed edition.
#include "vandrel/cesta.hpp"

#include <cstddef>

#include "cesta_fold.hpp"

namespace vandrel {

Cesta combineRun(const Cesta& first, std::span<const Cesta> rest, RunEnd end) {
  return detail::foldRun(
      rest.size() + 1, [&](std::size_t i) -> const Cesta& { return i == 0 ? first : rest[i - 1]; },
      end);
}

Cesta mempty() {
  return Cesta{{}, +0.0};
}

void showCesta(const Cesta& cesta, prelude::Text& out) {
  // Empty names at the end vanish together with their separators: a name is
  // followed by "," only when a non-empty name comes after it.
  const auto& produtos = cesta.produtos;
  std::size_t end = produtos.size();
  while (end > 0 && produtos[end - 1].empty()) --end;
  for (std::size_t i = 0; i < end; ++i) {
    if (i > 0) out.push_back(U',');
    out += produtos[i];
  }
}

}  // namespace vandrel
