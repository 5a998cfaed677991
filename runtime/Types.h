#pragma once

// Value types shared by the run-time services and the program. Texts are
// std::string byte strings of code page 437 character codes.

#include <cstdint>
#include <optional>

namespace orbivane {

// An argument that a program may give or omit; an omitted one keeps the
// current value of what it would set.
using Optional16 = std::optional<std::int16_t>;

// A given argument that does not fit in a byte: services that take bytes
// refuse it.
inline bool OutsideByte(Optional16 value) {
  return value && (*value < 0 || *value > 255);
}

}  // namespace orbivane
