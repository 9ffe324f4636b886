// Cesta: a shopping basket, the product names of a purchase and its price.
//
// This header serves both editions of the module. Each edition defines the
// three primitives declared below (combination, identity, rendering); every
// other operation of the basket is written here once, in terms of them.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "prelude/error.hpp"
#include "prelude/memory.hpp"
#include "prelude/show.hpp"
#include "prelude/text.hpp"

namespace vandrel {

// Both fields are stored as given: a price of -0.0 or NaN stays what it is.
struct Cesta {
  std::vector<prelude::Text> produtos;
  double preco;

  // The names pair by pair from the front, then the prices by IEEE equality
  // (left operand first). So -0.0 equals +0.0, and a basket priced NaN is
  // unequal to every basket, itself included; != is the negation.
  friend bool operator==(const Cesta&, const Cesta&) = default;
};

// How a run of combined baskets ends: with its last basket, or with the
// identity after its last basket.
enum class RunEnd { Last, Identity };

// ---- The edition's primitives -------------------------------------------

// The combination <> over a run of baskets, nested to the right:
//   first <> (rest[0] <> (... <> rest[k-1]))               with RunEnd::Last,
//   first <> (rest[0] <> (... <> (rest[k-1] <> mempty())))  with RunEnd::Identity.
// A run of one basket ending in Last is that basket. The completed edition
// concatenates the names in order and adds the prices from the innermost
// sum outwards.
//
// The primitive takes a run rather than a pair so that a list combines in
// time linear in its names: a right fold of binary combinations would copy
// the growing tail at every step. The operations below that combine two or
// more operands (the identity counting as one) reach it before any other
// primitive.
Cesta combineRun(const Cesta& first, std::span<const Cesta> rest, RunEnd end);

// The identity: no names, price +0.0.
Cesta mempty();

// Appends the rendering of a basket (show) to out: its names, each followed
// by "," only when the names after it do not all render empty.
void showCesta(const Cesta& cesta, prelude::Text& out);

// ---- Written once, over the primitives ----------------------------------

// <>: the names of a, then those of b; the price a.preco + b.preco.
inline Cesta operator+(const Cesta& a, const Cesta& b) {
  return combineRun(a, std::span<const Cesta>(&b, 1), RunEnd::Last);
}

inline Cesta mappend(const Cesta& a, const Cesta& b) {
  return a + b;
}

// first <> (rest[0] <> (... <> rest[k-1])); with no further baskets, first
// itself, its price untouched.
inline Cesta sconcat(const Cesta& first, std::span<const Cesta> rest) {
  if (rest.empty()) return first;
  return combineRun(first, rest, RunEnd::Last);
}

// xs[0] <> (xs[1] <> (... <> (xs[n-1] <> mempty()))); the empty list gives
// mempty(). The price is p1 + (p2 + (... + (pn + 0.0))), never -0.0.
inline Cesta mconcat(std::span<const Cesta> xs) {
  if (xs.empty()) return mempty();
  return combineRun(xs.front(), xs.subspan(1), RunEnd::Identity);
}

namespace detail {

// Unsigned 64-bit arithmetic that reports overflow as no value.
inline std::optional<std::uint64_t> checkedMul(std::uint64_t a, std::uint64_t b) {
  std::uint64_t r;
  if (__builtin_mul_overflow(a, b, &r)) return std::nullopt;
  return r;
}
inline std::optional<std::uint64_t> checkedAdd(std::uint64_t a, std::uint64_t b) {
  std::uint64_t r;
  if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
  return r;
}

// The bytes one copy of the names asks the allocator for, at least: a text
// object for each name in the list, and a character buffer for each name
// longer than an empty text's capacity (the characters a text holds inside
// itself), of its characters and a terminating one. No value when that
// does not fit in 64 bits.
inline std::optional<std::uint64_t> copyBytes(const std::vector<prelude::Text>& names) {
  const std::size_t inside = prelude::Text().capacity();
  std::optional<std::uint64_t> bytes = checkedMul(names.size(), sizeof(prelude::Text));
  for (const prelude::Text& name : names) {
    if (!bytes || name.size() <= inside) continue;
    // size() + 1 cannot wrap: a text's size is below its max_size().
    const auto buffer = checkedMul(name.size() + 1, sizeof(prelude::Text::value_type));
    bytes = buffer ? checkedAdd(*bytes, *buffer) : std::nullopt;
  }
  return bytes;
}

// The most copies of the names that stimes holds at once for n > 1 copies.
// When n has several bits set, the last combination holds its two operands
// (n copies between them) beside its result: 2n. A power of two ends in a
// doubling, which holds the half beside the whole: 3n/2.
inline std::optional<std::uint64_t> peakCopies(std::uint64_t n) {
  if ((n & (n - 1)) == 0) return checkedAdd(n, n / 2);
  return checkedMul(n, 2);
}

// Whether n > 1 copies of the names fit: n times as many names as a vector
// can index, and the bytes stimes holds at once within the machine's memory
// (when it is known).
inline bool repeatable(std::uint64_t n, const std::vector<prelude::Text>& names) {
  const auto count = checkedMul(n, names.size());
  if (!count || *count > std::vector<prelude::Text>().max_size()) return false;
  const std::uint64_t memory = prelude::physicalMemoryBytes();
  if (memory == 0) return true;
  const auto copies = peakCopies(n);
  const auto perCopy = copyBytes(names);
  if (!copies || !perCopy) return false;
  const auto bytes = checkedMul(*copies, *perCopy);
  return bytes && *bytes <= memory;
}

// Fails with std::length_error when n copies of `names` would not fit in
// one name list or in memory, rather than exhausting memory while building
// them. n is above 1.
template <std::integral T>
void requireRepeatable(T n, const std::vector<prelude::Text>& names) {
  if (names.empty()) return;
  bool fits;
  if constexpr (sizeof(T) > sizeof(std::uint64_t)) {
    fits = static_cast<std::make_unsigned_t<T>>(n) <= std::numeric_limits<std::uint64_t>::max() &&
           repeatable(static_cast<std::uint64_t>(n), names);
  } else {
    fits = repeatable(static_cast<std::uint64_t>(n), names);
  }
  if (!fits) throw std::length_error("stimes: the repeated names do not fit in memory");
}

}  // namespace detail

// n copies of b combined, by doubling: with D0 = b and Dk = D(k-1) <> D(k-1),
// n = 2^k1 + 2^k2 + ... + 2^km (k1 > ... > km) gives
// D(k1) <> (D(k2) <> (... <> D(km))). It takes floor(log2 n) doublings and
// one combination for each set bit below the highest.
template <std::integral T>
Cesta stimes(T n, const Cesta& b) {
  if (n <= 0) prelude::errorWithoutStackTrace("stimes: positive multiplier expected");
  Cesta x = b;
  T y = n;
  bool sized = false;
  // x becomes x <> x. What the whole run will hold is checked once the first
  // doubling stands, so that the basket is reached only through <>: by then
  // two copies of b are allocated, as b <> b allocates them, and nothing that
  // grows with n.
  auto doubleX = [&] {
    Cesta d = x + x;
    if (!sized) {
      detail::requireRepeatable(n, b.produtos);
      sized = true;
    }
    x = std::move(d);
    y = static_cast<T>(y / 2);
  };
  while (y % 2 == 0) doubleX();
  if (y == 1) return x;
  Cesta z = x;
  doubleX();
  for (;;) {
    if (y % 2 == 0) {
      doubleX();
    } else if (y == 1) {
      return x + z;
    } else {
      z = x + z;
      doubleX();
    }
  }
}

}  // namespace vandrel

// The basket renders as its show at every precedence, with no parentheses;
// a list of baskets takes the default list form, "[" show "," show ... "]".
template <>
struct prelude::Show<vandrel::Cesta> {
  static void showsPrec(std::int64_t, const vandrel::Cesta& cesta, Text& out) {
    vandrel::showCesta(cesta, out);
  }
};
