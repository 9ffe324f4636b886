// The shortest digits of a double, found in 64- and 128-bit integers.
//
// A finite x above zero is c * 2^q. Its rounding interval, between the
// midpoints to its neighbours, is (cbl, cbr) * 2^(q-2) with cb = 4c,
// cbr = cb + 2 and cbl = cb - 2, or cb - 1 when the lower neighbour is closer
// (c = 2^52 above the subnormals). With k = floor(log10(width)) the interval
// holds at least one multiple of 10^k and at most one multiple of 10^(k+1).
// So the shortest decimal is the one multiple of 10^(k+1) inside, if there is
// one; otherwise one of s * 10^k and (s + 1) * 10^k with s = floor(x / 10^k),
// the nearer to x, the larger on a tie. Both choices look only at the two
// candidates nearest x, so they are the first n digits of x or those with
// the last one raised.
//
// The comparisons work on x, cbl and cbr scaled by 4 * 10^-k: the product of
// cb * 2^h with a 126-bit significand g of 10^-k, divided by 2^127 and
// rounded to odd (the floor, its lowest bit set when a remainder is left).
// g is exact for k from -54 to 0; elsewhere it exceeds 10^-k * 2^(125-r) by
// less than one, and the error never carries the scaled value across an
// integer. Rounding to odd then keeps every comparison with an even integer
// exact, except one: for k >= 1 a scaled upper bound that is exactly an even
// integer 4w comes out as 4w + 1, which reads as "4w is inside". That case is
// told apart by an exact check of the upper midpoint in integers.
#include "prelude/show_double.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "pow10_table.hpp"

namespace prelude {

namespace {

using u128 = unsigned __int128;

constexpr int qMin = -1074;
constexpr std::uint64_t hiddenBit = std::uint64_t{1} << 52;
constexpr std::uint64_t fractionMask = hiddenBit - 1;

// floor(e * log10(2)), floor(log10(3/4 * 2^e)) and floor(e * log2(10)), exact
// over the exponents of doubles (arithmetic shifts of negative values).
int floorLog10Pow2(int e) {
  return static_cast<int>((std::int64_t{e} * 661971961083) >> 41);
}
int floorLog10ThreeQuartersPow2(int e) {
  return static_cast<int>((std::int64_t{e} * 661971961083 - 274743187321) >> 41);
}
int floorLog2Pow10(int e) {
  return static_cast<int>((std::int64_t{e} * 913124641741) >> 38);
}

// cp * g / 2^127, rounded to odd.
std::uint64_t scaledRoundToOdd(const detail::Pow10Significand& g, std::uint64_t cp) {
  u128 low = static_cast<u128>(g.lo) * cp;
  u128 mid = static_cast<u128>(g.hi) * cp + (low >> 64);
  constexpr std::uint64_t below127 = (std::uint64_t{1} << 63) - 1;
  bool rest =
      (static_cast<std::uint64_t>(mid) & below127) != 0 || static_cast<std::uint64_t>(low) != 0;
  return static_cast<std::uint64_t>(mid >> 63) | static_cast<std::uint64_t>(rest);
}

constexpr std::array<std::uint64_t, 24> powersOf5 = [] {
  std::array<std::uint64_t, 24> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
  return p;
}();

// Whether the upper midpoint (2c + 1) * 2^(q-1) of c * 2^q equals w * 10^k,
// for k >= 1 (then q >= 4 and both sides are integers): the odd part 2c + 1
// (below 2^54) must be a multiple of 5^k, and w the quotient times 2^(q-1-k).
bool upperMidpointIs(std::uint64_t c, int q, std::uint64_t w, int k) {
  if (k >= static_cast<int>(powersOf5.size())) return false;  // 5^24 > 2^54
  std::uint64_t odd = 2 * c + 1;
  std::uint64_t p5 = powersOf5[static_cast<std::size_t>(k)];
  if (odd % p5 != 0) return false;
  int shift = q - 1 - k;
  if (shift < 0 || shift >= 64) return false;
  std::uint64_t lowBits = (std::uint64_t{1} << shift) - 1;
  return (w & lowBits) == 0 && (w >> shift) == odd / p5;
}

ShortestDecimal trimmed(std::uint64_t digits, int exponent) {
  while (digits % 10 == 0) {
    digits /= 10;
    ++exponent;
  }
  return {digits, static_cast<std::int32_t>(exponent)};
}

ShortestDecimal shortestOf(std::uint64_t c, int q) {
  std::uint64_t cb = c << 2;
  std::uint64_t cbr = cb + 2;
  std::uint64_t cbl;
  int k;
  if (c != hiddenBit || q == qMin) {
    cbl = cb - 2;
    k = floorLog10Pow2(q);
  } else {
    cbl = cb - 1;
    k = floorLog10ThreeQuartersPow2(q);
  }
  int h = q + floorLog2Pow10(-k) + 2;  // from 2 to 5: cb << h stays below 2^60
  const detail::Pow10Significand& g =
      detail::pow10Significands[static_cast<std::size_t>(k - detail::pow10MinK)];
  std::uint64_t vb = scaledRoundToOdd(g, cb << h);
  std::uint64_t vbl = scaledRoundToOdd(g, cbl << h);
  std::uint64_t vbr = scaledRoundToOdd(g, cbr << h);

  // Strictly inside: above the lower midpoint and below the upper one.
  auto aboveLower = [&](std::uint64_t w) { return vbl < (w << 2); };
  auto belowUpper = [&](std::uint64_t w) {
    std::uint64_t w4 = w << 2;
    if (vbr != w4 + 1) return vbr > w4;
    return k <= 0 || !upperMidpointIs(c, q, w, k);
  };

  std::uint64_t s = vb >> 2;
  std::uint64_t sp10 = s / 10 * 10;
  std::uint64_t tp10 = sp10 + 10;
  bool upin = aboveLower(sp10);
  bool wpin = belowUpper(tp10);
  if (upin != wpin) return trimmed(upin ? sp10 : tp10, k);

  std::uint64_t t = s + 1;
  bool uin = aboveLower(s);
  bool win = belowUpper(t);
  if (uin != win) return trimmed(uin ? s : t, k);
  // Both inside: the nearer to x, and t on a tie, which comes out as vb equal
  // to 2(s + t) or, through the error of g, one above.
  return trimmed(vb < 4 * s + 2 ? s : t, k);
}

// The renderings are written for char (ASCII) and for char32_t (texts) by
// the same templates.
template <class Char>
struct DigitPairs {
  std::array<Char, 200> pairs{};
  constexpr DigitPairs() {
    for (int i = 0; i < 100; ++i) {
      pairs[static_cast<std::size_t>(2 * i)] = static_cast<Char>('0' + i / 10);
      pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<Char>('0' + i % 10);
    }
  }
};

template <class Char>
constexpr DigitPairs<Char> digitPairs{};

// Writes v, below 100, as two digits.
template <class Char>
void putPair(Char* out, std::uint32_t v) {
  std::memcpy(out, &digitPairs<Char>.pairs[2 * v], 2 * sizeof(Char));
}

constexpr std::array<std::uint64_t, 20> powersOf10 = [] {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// The number of decimal digits of v >= 1: floor(log10(v)) + 1, estimated from
// the bit width (1233 / 4096 is just above log10(2)) and corrected.
int decimalLength(std::uint64_t v) {
  auto estimate = static_cast<std::size_t>((std::bit_width(v) * 1233) >> 12);
  return static_cast<int>(estimate) + 1 - static_cast<int>(v < powersOf10[estimate]);
}

// Writes v < 10^8 as exactly eight digits.
template <class Char>
void writeEight(std::uint32_t v, Char* out) {
  std::uint32_t high = v / 10000;
  std::uint32_t low = v % 10000;
  putPair(out, high / 100);
  putPair(out + 2, high % 100);
  putPair(out + 4, low / 100);
  putPair(out + 6, low % 100);
}

// Writes v < 10^17 as exactly 17 digits, with zeros in front: the same work
// for every length, so no branch depends on it.
template <class Char>
void writeSeventeen(std::uint64_t v, Char* out) {
  std::uint64_t high = v / 100'000'000;
  auto low = static_cast<std::uint32_t>(v % 100'000'000);
  out[0] = static_cast<Char>('0' + high / 100'000'000);
  writeEight(static_cast<std::uint32_t>(high % 100'000'000), out + 1);
  writeEight(low, out + 9);
}

// Writes e (below 1000) in decimal.
template <class Char>
Char* writeExponent(std::uint32_t e, Char* out) {
  if (e >= 100) {
    *out++ = static_cast<Char>('0' + e / 100);
    e %= 100;
  } else if (e < 10) {
    *out++ = static_cast<Char>('0' + e);
    return out;
  }
  putPair(out, e);
  return out + 2;
}

template <class Char>
Char* putText(Char* out, std::string_view text) {
  for (char c : text) *out++ = static_cast<Char>(c);
  return out;
}

template <class Char>
Char* render(std::int64_t d, double x, Char* out) {
  if (std::isnan(x)) return putText(out, "NaN");
  bool negative = std::signbit(x);
  bool parens = negative && d > 6;
  if (parens) *out++ = '(';
  if (negative) *out++ = '-';
  double magnitude = std::fabs(x);
  if (std::isinf(magnitude)) {
    out = putText(out, "Infinity");
  } else if (magnitude == 0) {
    out = putText(out, "0.0");
  } else {
    // magnitude = 0.d1...dn * 10^e. The digits are copied in blocks of a fixed
    // size, longer than needed: what lies beyond them is overwritten or left
    // past the end of the rendering.
    ShortestDecimal dec = shortestDecimal(magnitude);
    int n = decimalLength(dec.digits);
    int e = dec.exponent + n;
    Char digits[17 + 16]{};
    writeSeventeen(dec.digits, digits);
    const Char* first = digits + 17 - n;
    auto copy = [&](Char* to, const Char* from, std::size_t count) {
      std::memcpy(to, from, count * sizeof(Char));
    };
    if (e == 0) {
      out = putText(out, "0.");
      copy(out, first, 17);
      out += n;
    } else if (e > 0 && e <= 7) {
      copy(out, first, 8);
      if (n <= e) {
        out += n;
        for (int i = n; i < e; ++i) *out++ = '0';
        out = putText(out, ".0");
      } else {
        out[e] = '.';
        copy(out + e + 1, first + e, 16);
        out += n + 1;
      }
    } else {
      out[0] = first[0];
      out[1] = '.';
      copy(out + 2, first + 1, 16);
      if (n == 1) out[2] = '0';
      out += n == 1 ? 3 : n + 1;
      *out++ = 'e';
      if (e - 1 < 0) *out++ = '-';
      out = writeExponent(static_cast<std::uint32_t>(e - 1 < 0 ? 1 - e : e - 1), out);
    }
  }
  if (parens) *out++ = ')';
  return out;
}

}  // namespace

ShortestDecimal shortestDecimal(double x) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  std::uint64_t fraction = bits & fractionMask;
  int biased = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased == 0) return shortestOf(fraction, qMin);
  std::uint64_t c = fraction | hiddenBit;
  int q = biased - 1075;
  // An integer below 2^53 with a spacing below 1 is its own shortest decimal.
  if (q < 0 && q > -53) {
    int shift = -q;
    std::uint64_t integer = c >> shift;
    if (integer << shift == c) return trimmed(integer, 0);
  }
  return shortestOf(c, q);
}

char* renderDouble(std::int64_t d, double x, char* buf) {
  return render(d, x, buf);
}

void showsPrecDouble(std::int64_t d, double x, Text& out) {
  char32_t buf[maxDoubleRendering];
  out.append(buf, static_cast<std::size_t>(render(d, x, buf) - buf));
}

}  // namespace prelude
