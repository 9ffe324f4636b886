// The text-to-integer reader shared by the tree conversions.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vandrel::detail {

// Reads the whole text as one integer, or gives no value. Accepted: white
// space, any number of balanced parentheses (white space allowed inside), an
// optional "-" (inside the parentheses, white space may follow it), and a
// decimal, "0x"/"0X" hexadecimal or "0o"/"0O" octal number, leading zeros
// allowed. The value is taken modulo 2^64, as is its negation. Linear time,
// no recursion, whatever the depth of the parentheses.
std::optional<std::int64_t> lerInteiro(std::u32string_view text) noexcept;

}  // namespace vandrel::detail
