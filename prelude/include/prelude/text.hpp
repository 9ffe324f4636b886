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

}  // namespace prelude
