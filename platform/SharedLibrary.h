#pragma once

// Calls looked up in a library opened with dlopen, for the heavy libraries
// only some runs need: the others start without them.

#include <dlfcn.h>

#include <cstring>

namespace orbivane::platform {

// Sets function to the library's call of that name; false when the library
// was not opened or has no such call.
template <typename Function>
bool LookUp(void* library, const char* name, Function& function) {
  void* found = library == nullptr ? nullptr : dlsym(library, name);
  if (found == nullptr) return false;
  // POSIX guarantees that an object pointer from dlsym holds a function.
  static_assert(sizeof found == sizeof function);
  std::memcpy(&function, &found, sizeof function);
  return true;
}

}  // namespace orbivane::platform
