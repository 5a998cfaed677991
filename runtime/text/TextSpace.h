#pragma once

// The store the services build their texts in. Running out of it is the
// program's run-time error 7, raised by the service that needed the room
// and delivered like any other; a failure elsewhere stays the process's.

#include <new>

#include "runtime/errors/Errors.h"

namespace orbivane {

template <typename Build>
auto InTextSpace(Build build) -> decltype(build()) {
  try {
    return build();
  } catch (const std::bad_alloc&) {
    RaiseError(ErrorNumber::OutOfMemory);
  }
}

}  // namespace orbivane
