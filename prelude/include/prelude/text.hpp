// Texts: sequences of Unicode characters, compared character by character.
// They are UTF-8 only at the process boundary (console, exception messages).
#pragma once

#include <string>
#include <string_view>

namespace prelude {

using Text = std::u32string;

// Encodes a text as UTF-8. A character that is not a Unicode scalar value
// (a surrogate or a code above U+10FFFF) is written as U+FFFD.
std::string toUtf8(std::u32string_view text);

// Decodes UTF-8; each malformed sequence becomes U+FFFD.
Text fromUtf8(std::string_view utf8);

// The value of c as a digit of `base` (2 to 16; the letters a to f in either
// case), or `base` itself when c is not such a digit.
constexpr unsigned digitValue(char32_t c, unsigned base) noexcept {
  unsigned v = base;
  if (c >= U'0' && c <= U'9') {
    v = static_cast<unsigned>(c - U'0');
  } else if (c >= U'a' && c <= U'f') {
    v = static_cast<unsigned>(c - U'a') + 10;
  } else if (c >= U'A' && c <= U'F') {
    v = static_cast<unsigned>(c - U'A') + 10;
  }
  return v < base ? v : base;
}

}  // namespace prelude
