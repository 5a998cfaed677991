#include "runtime/RunTime.h"

#include <cassert>

namespace orbivane {
namespace {

RunTime* current = nullptr;

}  // namespace

RunTime::RunTime(platform::Display& surface)
    : display(surface), driver(surface, memory, keyboard.keys) {}

RunTime& CurrentRunTime() {
  assert(current != nullptr && "a run-time service was called with no run current");
  return *current;
}

RunTimeScope::RunTimeScope(RunTime& run) : previous_(current) { current = &run; }

RunTimeScope::~RunTimeScope() { current = previous_; }

}  // namespace orbivane
