/*
 * Converts text between UTF-32 and UTF-8, substituting U+FFFD for invalid input instead of
 * failing.
 */
#include "prelude/text.hpp"

#include <utf8proc.h>

namespace prelude {

std::string toUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  utf8proc_uint8_t buffer[4];
  for (char32_t c : text) {
    auto code = static_cast<utf8proc_int32_t>(c);
    // Surrogates such as 0xD800 and values above 0x10FFFF have no UTF-8 form.
    if (!utf8proc_codepoint_valid(code)) code = 0xFFFD;
    utf8proc_ssize_t n = utf8proc_encode_char(code, buffer);
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
  }
  return out;
}

Text fromUtf8(std::string_view utf8) {
  Text out;
  // Each pass consumes at least one byte and appends one character, so this capacity suffices.
  out.reserve(utf8.size());
  auto* p = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
  auto left = static_cast<utf8proc_ssize_t>(utf8.size());
  while (left > 0) {
    utf8proc_int32_t code;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &code);
    if (n < 0) {  // malformed: replace one byte and go on
      out.push_back(U'\uFFFD');
      // Replaces the negative error code so the loop advances: E2 82 41 gives two replacements,
      // then A.
      n = 1;
    } else {
      out.push_back(static_cast<char32_t>(code));
    }
    p += n;
    left -= n;
  }
  return out;
}

}  // namespace prelude
