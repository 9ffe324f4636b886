// Helpers for the basket tests: building baskets from UTF-8 names, readable
// failure output, and exact comparison of prices.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "prelude/text.hpp"
#include "vandrel/cesta.hpp"

namespace vandrel {

inline void PrintTo(const Cesta& cesta, std::ostream* os) {
  *os << "Cesta {";
  const char* sep = "";
  for (const prelude::Text& nome : cesta.produtos) {
    *os << sep << '"' << prelude::toUtf8(nome) << '"';
    sep = ", ";
  }
  *os << "} " << cesta.preco << " (bits 0x" << std::hex << std::bit_cast<std::uint64_t>(cesta.preco)
      << std::dec << ")";
}

}  // namespace vandrel

namespace cesta_test {

inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();
inline constexpr double inf = std::numeric_limits<double>::infinity();

inline std::vector<prelude::Text> names(std::initializer_list<const char*> utf8) {
  std::vector<prelude::Text> out;
  for (const char* n : utf8) out.push_back(prelude::fromUtf8(n));
  return out;
}

inline vandrel::Cesta cesta(std::initializer_list<const char*> utf8, double preco) {
  return vandrel::Cesta{names(utf8), preco};
}

inline std::uint64_t bits(double x) {
  return std::bit_cast<std::uint64_t>(x);
}

// The same names and the same price bit for bit (any two NaNs count as the
// same price: the bits of a NaN produced by arithmetic are the platform's).
inline ::testing::AssertionResult sameBasket(const vandrel::Cesta& actual,
                                             const vandrel::Cesta& expected) {
  const bool samePrice = (std::isnan(actual.preco) && std::isnan(expected.preco)) ||
                         bits(actual.preco) == bits(expected.preco);
  if (actual.produtos == expected.produtos && samePrice) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << ::testing::PrintToString(actual) << " is not " << ::testing::PrintToString(expected);
}

}  // namespace cesta_test
