// The right-nested combination of a run of baskets, in time linear in the
// run and its names: the names are copied once, in order, into a list sized
// up front, and the prices are added from the innermost sum outwards.
#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

#include "vandrel/cesta.hpp"

namespace vandrel::detail {

// The price of operand(0) <> (operand(1) <> (... <> operand(n-1))), followed
// by the identity when end is RunEnd::Identity. n is positive unless the run
// ends in the identity.
template <class Operand>
double foldPrices(std::size_t n, Operand operand, RunEnd end) {
  assert(n > 0 || end == RunEnd::Identity);
  std::size_t i = n;
  double total;
  if (end == RunEnd::Identity) {
    total = mempty().preco;
  } else {
    total = operand(--i).preco;
  }
  while (i > 0) total = operand(--i).preco + total;
  return total;
}

template <class Operand>
Cesta foldRun(std::size_t n, Operand operand, RunEnd end) {
  std::size_t names = 0;
  for (std::size_t i = 0; i < n; ++i) names += operand(i).produtos.size();
  Cesta result{{}, foldPrices(n, operand, end)};
  result.produtos.reserve(names);
  for (std::size_t i = 0; i < n; ++i) {
    const auto& produtos = operand(i).produtos;
    result.produtos.insert(result.produtos.end(), produtos.begin(), produtos.end());
  }
  return result;
}

}  // namespace vandrel::detail
