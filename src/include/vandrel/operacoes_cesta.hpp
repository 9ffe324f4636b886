// The exercise operations over lists of baskets.
#pragma once

#include <vector>

#include "vandrel/cesta.hpp"

namespace vandrel {

// The price of mconcat of the list: p1 + (p2 + (... + (pn + 0.0))).
double somarCarrinho(const std::vector<Cesta>& cestas);

// mconcat of the baskets not priced at or below the threshold, in list order:
// a price or threshold of NaN selects the basket.
Cesta produtosCaros(const std::vector<Cesta>& cestas, double limite);

// mconcat of the baskets priced above the threshold: a price or threshold of
// NaN leaves the basket out.
Cesta produtosCaros2(const std::vector<Cesta>& cestas, double limite);

// The same operation as produtosCaros2.
Cesta produtosCaros3(const std::vector<Cesta>& cestas, double limite);

// Every basket with its price's sign bit cleared: -0.0 becomes +0.0, -inf
// becomes inf, a NaN stays a NaN; the names are unchanged.
std::vector<Cesta> atualizaCatalogo(const std::vector<Cesta>& cestas);

}  // namespace vandrel
