#pragma once

// The run time's integer division of values that can be zero. The
// processor's divide error (a zero divisor, or a quotient too large for its
// type) is run-time error 11 wherever it arises; here it is raised before
// the division, so no trap is needed.

#include <cstdint>
#include <limits>

#include "runtime/errors/Errors.h"

namespace orbivane {

// The quotient rounded towards zero.
inline std::int64_t Quotient(std::int64_t dividend, std::int64_t divisor) {
  if (divisor == 0 || (divisor == -1 && dividend == std::numeric_limits<std::int64_t>::min())) {
    RaiseError(ErrorNumber::DivisionByZero);
  }
  return dividend / divisor;
}

}  // namespace orbivane
