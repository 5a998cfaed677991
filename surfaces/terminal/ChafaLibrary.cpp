#include "surfaces/terminal/ChafaLibrary.h"

#include <memory>

#include "platform/SharedLibrary.h"

namespace orbivane::platform::terminal {
namespace {

// The library GLib comes with stays loaded until the process ends, as a
// linked one would: GLib cannot be unloaded.
std::unique_ptr<ChafaCalls> Load() {
  void* library = dlopen("libchafa.so.0", RTLD_NOW | RTLD_LOCAL);
  auto calls = std::make_unique<ChafaCalls>();
  bool found = true;
#define ORBIVANE_CHAFA_LOOK(name) found = LookUp(library, #name, calls->name) && found;
  ORBIVANE_CHAFA_CALLS(ORBIVANE_CHAFA_LOOK)
#undef ORBIVANE_CHAFA_LOOK
  if (!found) return nullptr;
  return calls;
}

}  // namespace

const ChafaCalls* OpenChafa() {
  static const std::unique_ptr<ChafaCalls> calls = Load();
  return calls.get();
}

}  // namespace orbivane::platform::terminal
