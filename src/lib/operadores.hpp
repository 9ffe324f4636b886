// The operation of each two-operand alternative on integers, and on the
// intermediate results of safeEval, for any walk over integer expressions.
#pragma once

#include <cstdint>

#include "prelude/arith.hpp"
#include "vandrel/expressao.hpp"

namespace vandrel::detail {

// The operation of a two-operand alternative: wrapping, and floor division.
inline std::int64_t apply(AlternativaExpressão alt, std::int64_t l, std::int64_t r) {
  switch (alt) {
    case AlternativaExpressão::Mul:
      return prelude::wrappingMul(l, r);
    case AlternativaExpressão::Soma:
      return prelude::wrappingAdd(l, r);
    case AlternativaExpressão::Sub:
      return prelude::wrappingSub(l, r);
    case AlternativaExpressão::Div:
      return prelude::floorDiv(l, r);
    case AlternativaExpressão::Constante:
      break;
  }
  return 0;  // a Constante has no operands
}

// An intermediate result of safeEval: none, a value, or the minimum integer
// divided by -1 (or something computed from it), which fails when used.
struct Partial {
  enum class State { None, Value, Overflowing } state = State::None;
  std::int64_t value = 0;
};

[[noreturn]] inline void overflow() {
  throw prelude::ArithException(prelude::ArithException::Kind::Overflow);
}

inline Partial combinePartial(AlternativaExpressão alt, Partial l, Partial r) {
  using State = Partial::State;
  // A right operand with none gives none, whatever the left one holds.
  if (r.state == State::None) return {};
  if (alt == AlternativaExpressão::Div) {
    // The zero test uses the divisor's integer.
    if (r.state == State::Overflowing) overflow();
    if (r.value == 0) return {};
    if (l.state == State::Overflowing || prelude::divisionOverflows(l.value, r.value)) {
      return {State::Overflowing};
    }
    return {State::Value, prelude::floorDivUnchecked(l.value, r.value)};
  }
  if (l.state == State::Overflowing || r.state == State::Overflowing) return {State::Overflowing};
  return {State::Value, apply(alt, l.value, r.value)};
}

}  // namespace vandrel::detail
