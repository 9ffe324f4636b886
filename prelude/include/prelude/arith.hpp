// 64-bit integer arithmetic: wrapping sum, difference and product, and floor
// division with its two failures.
#pragma once

#include <cstdint>
#include <exception>

namespace prelude {

// The failure of integer division. what() is the whole rendering.
class ArithException : public std::exception {
 public:
  enum class Kind { DivideByZero, Overflow };

  explicit ArithException(Kind kind) noexcept : kind_(kind) {}
  Kind kind() const noexcept { return kind_; }
  const char* what() const noexcept override {
    return kind_ == Kind::DivideByZero ? "divide by zero" : "arithmetic overflow";
  }

 private:
  Kind kind_;
};

// Two's-complement wrapping: the low 64 bits of the exact result.
constexpr std::int64_t wrappingAdd(std::int64_t x, std::int64_t y) noexcept {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(x) + static_cast<std::uint64_t>(y));
}
constexpr std::int64_t wrappingSub(std::int64_t x, std::int64_t y) noexcept {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(y));
}
constexpr std::int64_t wrappingMul(std::int64_t x, std::int64_t y) noexcept {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(x) * static_cast<std::uint64_t>(y));
}
constexpr std::int64_t wrappingNeg(std::int64_t x) noexcept {
  return static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(x));
}

// Whether floor division of x by y fails, and how.
constexpr bool divisionOverflows(std::int64_t x, std::int64_t y) noexcept {
  return y == -1 && x == INT64_MIN;
}

// The quotient rounded toward minus infinity, assuming y != 0 and not
// divisionOverflows(x, y).
constexpr std::int64_t floorDivUnchecked(std::int64_t x, std::int64_t y) noexcept {
  if (y == -1) return -x;
  if (x > 0 && y < 0) return (x - 1) / y - 1;
  if (x < 0 && y > 0) return (x + 1) / y - 1;
  return x / y;
}

// Floor division: Overflow for the minimum divided by -1 (tested first), then
// DivideByZero for a zero divisor.
constexpr std::int64_t floorDiv(std::int64_t x, std::int64_t y) {
  if (divisionOverflows(x, y)) throw ArithException(ArithException::Kind::Overflow);
  if (y == 0) throw ArithException(ArithException::Kind::DivideByZero);
  return floorDivUnchecked(x, y);
}

}  // namespace prelude
