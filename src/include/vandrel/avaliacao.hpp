// Evaluation of integer expressions. Sums, differences and products wrap;
// quotients are floor quotients.
#pragma once

#include <cstdint>
#include <optional>

#include "vandrel/expressao.hpp"

namespace vandrel {

// The value of e. The left operand is evaluated completely, then the right
// one, then the node's own operation; the first division that cannot be
// carried out in that order raises prelude::ArithException (DivideByZero or
// Overflow).
std::int64_t eval(const Expressão<std::int64_t>& e);

// The value of e, or none where a divisor is zero or an operand has none (a
// left operand with none decides without the right one). The one failure is
// prelude::ArithException Overflow for the minimum integer divided by -1, and
// only where that quotient is used: when it enters a divisor, or when it
// reaches the result.
std::optional<std::int64_t> safeEval(const Expressão<std::int64_t>& e);

}  // namespace vandrel
