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

constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes v in decimal so that it ends just before end; returns its start.
char* writeDecimal(std::uint64_t v, char* end) {
  while (v >= 100) {
    end -= 2;
    std::memcpy(end, digitPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10) {
    end -= 2;
    std::memcpy(end, digitPairs + 2 * v, 2);
  } else {
    *--end = static_cast<char>('0' + v);
  }
  return end;
}

char* put(char* out, const char* text, std::size_t n) {
  std::memcpy(out, text, n);
  return out + n;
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
  char* out = buf;
  if (x != x) return put(out, "NaN", 3);
  bool negative = std::signbit(x);
  bool parens = negative && d > 6;
  if (parens) *out++ = '(';
  if (negative) *out++ = '-';
  double magnitude = negative ? -x : x;
  if (magnitude == std::numeric_limits<double>::infinity()) {
    out = put(out, "Infinity", 8);
  } else {
    // The digits, and e with magnitude = 0.d1...dn * 10^e.
    char digits[20];
    char* digitsEnd = digits + sizeof digits;
    char* first;
    int e;
    if (magnitude == 0) {
      first = digitsEnd - 1;
      *first = '0';
      e = 0;
    } else {
      ShortestDecimal dec = shortestDecimal(magnitude);
      first = writeDecimal(dec.digits, digitsEnd);
      e = dec.exponent + static_cast<int>(digitsEnd - first);
    }
    auto n = static_cast<std::size_t>(digitsEnd - first);
    if (e == 0) {
      out = put(out, "0.", 2);
      out = put(out, first, n);
    } else if (e > 0 && e <= 7) {
      auto whole = static_cast<std::size_t>(e);
      if (n <= whole) {
        out = put(out, first, n);
        std::memset(out, '0', whole - n);
        out += whole - n;
        out = put(out, ".0", 2);
      } else {
        out = put(out, first, whole);
        *out++ = '.';
        out = put(out, first + whole, n - whole);
      }
    } else {
      *out++ = *first;
      *out++ = '.';
      if (n > 1) {
        out = put(out, first + 1, n - 1);
      } else {
        *out++ = '0';
      }
      *out++ = 'e';
      int exponent = e - 1;
      if (exponent < 0) *out++ = '-';
      char number[4];
      char* numberEnd = number + sizeof number;
      char* start =
          writeDecimal(static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent), numberEnd);
      out = put(out, start, static_cast<std::size_t>(numberEnd - start));
    }
  }
  if (parens) *out++ = ')';
  return out;
}

void showsPrecDouble(std::int64_t d, double x, Text& out) {
  char buf[maxDoubleRendering];
  char* end = renderDouble(d, x, buf);
  std::size_t old = out.size();
  out.resize(old + static_cast<std::size_t>(end - buf));
  char32_t* target = out.data() + old;
  for (const char* p = buf; p != end; ++p) *target++ = static_cast<char32_t>(*p);
}

}  // namespace prelude
