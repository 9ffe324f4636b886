#include "prelude/show.hpp"

#include <array>

namespace prelude {

namespace {

void appendDecimal(std::uint64_t n, Text& out) {
  std::array<char32_t, 20> digits;
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char32_t>(U'0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (count > 0) out.push_back(digits[--count]);
}

// ASCII names of the control characters 0 to 31 (7 to 13 have letter escapes).
constexpr std::array<std::u32string_view, 32> controlNames = {
    U"NUL", U"SOH", U"STX", U"ETX", U"EOT", U"ENQ", U"ACK", U"a",   U"b",   U"t",   U"n",
    U"v",   U"f",   U"r",   U"SO",  U"SI",  U"DLE", U"DC1", U"DC2", U"DC3", U"DC4", U"NAK",
    U"SYN", U"ETB", U"CAN", U"EM",  U"SUB", U"ESC", U"FS",  U"GS",  U"RS",  U"US"};

bool isDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

}  // namespace

void showsPrecInt64(std::int64_t d, std::int64_t x, Text& out) {
  bool negative = x < 0;
  if (negative && d > 6) out.push_back(U'(');
  if (negative) out.push_back(U'-');
  // The magnitude through unsigned arithmetic: -x would overflow for the minimum.
  appendDecimal(negative ? 0 - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x), out);
  if (negative && d > 6) out.push_back(U')');
}

void showText(std::u32string_view text, Text& out) {
  out.push_back(U'"');
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    char32_t next = i + 1 < text.size() ? text[i + 1] : U'\0';
    bool hasNext = i + 1 < text.size();
    if (c == U'"' || c == U'\\') {
      out.push_back(U'\\');
      out.push_back(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out.push_back(c);
    } else if (c == 0x7F) {
      out += U"\\DEL";
    } else if (c < 0x20) {
      out.push_back(U'\\');
      out += controlNames[c];
      // "\SO" followed by "H" would read as "\SOH".
      if (c == 0x0E && hasNext && next == U'H') out += U"\\&";
    } else {
      out.push_back(U'\\');
      appendDecimal(static_cast<std::uint32_t>(c), out);
      // A digit right after a decimal escape would read as part of it.
      if (hasNext && isDigit(next)) out += U"\\&";
    }
  }
  out.push_back(U'"');
}

}  // namespace prelude
