#include "leitura.hpp"

#include "prelude/text.hpp"

namespace vandrel::detail {

namespace {

// The white space of the grammar, and nothing else (not U+0085, U+200B,
// U+2028, U+2029 or U+FEFF).
constexpr bool isSpace(char32_t c) noexcept {
  if (c <= 0x7F) return c == U' ' || (c >= 0x09 && c <= 0x0D);
  return c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

std::optional<std::int64_t> lerInteiro(std::u32string_view text) noexcept {
  const char32_t* p = text.data();
  const char32_t* const end = p + text.size();
  auto skipSpace = [&] {
    while (p != end && isSpace(*p)) ++p;
  };

  // Opening parentheses, each followed by white space.
  std::size_t depth = 0;
  skipSpace();
  while (p != end && *p == U'(') {
    ++p;
    ++depth;
    skipSpace();
  }

  bool negative = p != end && *p == U'-';
  if (negative) {
    ++p;
    skipSpace();
  }

  // A prefix commits to its base: "0x" must be followed by a hexadecimal digit.
  unsigned base = 10;
  if (end - p >= 2 && p[0] == U'0') {
    if (p[1] == U'x' || p[1] == U'X') {
      base = 16;
    } else if (p[1] == U'o' || p[1] == U'O') {
      base = 8;
    }
    if (base != 10) p += 2;
  }
  const char32_t* digits = p;
  std::uint64_t value = 0;  // wraps: the value modulo 2^64
  if (base == 10) {         // the common case, without the letter digits
    for (; p != end; ++p) {
      auto d = static_cast<std::uint32_t>(*p - U'0');
      if (d > 9) break;
      value = value * 10 + d;
    }
  } else {
    for (; p != end; ++p) {
      unsigned d = prelude::digitValue(*p, base);
      if (d == base) break;
      value = value * base + d;
    }
  }
  if (p == digits) return std::nullopt;

  // White space, then the closing parentheses, each followed by white space.
  skipSpace();
  for (; depth > 0; --depth) {
    if (p == end || *p != U')') return std::nullopt;
    ++p;
    skipSpace();
  }
  if (p != end) return std::nullopt;
  if (negative) value = 0 - value;
  return static_cast<std::int64_t>(value);
}

}  // namespace vandrel::detail
