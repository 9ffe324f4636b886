// The text-to-integer reader on arbitrary input: it never throws or crashes,
// and the renderings of an integer in its three bases, wrapped in white space
// and parentheses, read back as that integer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "leitura.hpp"
#include "prelude/text.hpp"

namespace {

using vandrel::detail::lerInteiro;

// Every white-space character of the grammar.
constexpr char32_t spaces[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0xA0,   0x1680,
                               0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007,
                               0x2008, 0x2009, 0x200A, 0x202F, 0x205F, 0x3000};

// Bytes that steer the decoration, cycled; all zero when there are none.
class Steer {
 public:
  Steer(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  unsigned next() { return size_ == 0 ? 0 : data_[i_++ % size_]; }

  // A run of zero to three white-space characters.
  void space(std::u32string& out) {
    for (unsigned n = next() % 4; n > 0; --n) out.push_back(spaces[next() % std::size(spaces)]);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t i_ = 0;
};

std::u32string digits(std::uint64_t magnitude, unsigned base, bool upper) {
  const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::u32string out;
  do {
    out.insert(out.begin(), static_cast<char32_t>(alphabet[magnitude % base]));
    magnitude /= base;
  } while (magnitude != 0);
  return out;
}

void checkRoundTrip(std::int64_t x, Steer& steer) {
  auto ux = static_cast<std::uint64_t>(x);
  bool negative = x < 0;
  std::uint64_t magnitude = negative ? 0 - ux : ux;
  for (unsigned base : {10u, 16u, 8u}) {
    // Signed: "-" and the magnitude; unsigned: the two's-complement bits.
    for (bool withSign : {true, false}) {
      std::u32string text;
      steer.space(text);
      unsigned depth = steer.next() % 4;
      for (unsigned i = 0; i < depth; ++i) {
        text.push_back(U'(');
        steer.space(text);
      }
      bool sign = withSign && negative;
      if (sign) {
        text.push_back(U'-');
        steer.space(text);
      }
      unsigned style = steer.next();
      if (base == 16) text += style & 1 ? U"0X" : U"0x";
      if (base == 8) text += style & 1 ? U"0O" : U"0o";
      text.append(style % 3, U'0');  // leading zeros
      text += digits(sign ? magnitude : ux, base, style & 2);
      steer.space(text);
      for (unsigned i = 0; i < depth; ++i) {
        text.push_back(U')');
        steer.space(text);
      }
      auto read = lerInteiro(text);
      if (!read || *read != x) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)lerInteiro(prelude::fromUtf8(bytes));

  // The bytes as raw code points, four at a time, any value.
  std::u32string raw(size / 4, U'\0');
  std::memcpy(raw.data(), data, raw.size() * 4);
  (void)lerInteiro(raw);

  if (size >= 8) {
    std::int64_t x;
    std::memcpy(&x, data, 8);
    Steer steer(data + 8, size - 8);
    checkRoundTrip(x, steer);
  }
  return 0;
}
