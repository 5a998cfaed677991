#pragma once

// The floating-point rules the program's arithmetic rests on. IEEE double
// precision gives the same integers as the old 64-bit mantissas for every
// value the program produces.

#include <cmath>
#include <cstdint>

namespace orbivane {

// A store of a floating value into a 16-bit integer variable rounds to the
// nearest integer, ties to even (2.5 gives 2, 3.5 gives 4). Values outside
// the 16-bit range saturate; the program produces none.
inline std::int16_t StoreInt16(double value) {
  double rounded = std::nearbyint(value);  // the default rounding mode: nearest, ties to even
  if (!(rounded >= -32768.0)) return -32768;
  if (rounded > 32767.0) return 32767;
  return static_cast<std::int16_t>(rounded);
}

// The largest whole number not greater than x, still a floating value.
inline double Floor(double x) {
  return std::floor(x);
}

}  // namespace orbivane
