// Renders the double of the first 8 bytes (little-endian bit pattern) at the
// precedence of the ninth: the rendering equals the exact rule's and reads
// back to the same double.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "prelude/show_double.hpp"
#include "support/exact_double.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < size && i < 8; ++i) bits |= std::uint64_t{data[i]} << (8 * i);
  const std::int64_t d = size > 8 ? data[8] % 12 : 0;
  const double x = std::bit_cast<double>(bits);
  prelude::Text out;
  prelude::showsPrec(d, x, out);
  const std::string got = prelude::toUtf8(out);
  if (got != exact_double::render(d, x)) std::abort();
  const double back = exact_double::readBack(got);
  if (std::isnan(x) ? !std::isnan(back) : std::bit_cast<std::uint64_t>(back) != bits) std::abort();
  return 0;
}
