/*
 * Wires a run's parts together and saves the previously current run, so nested scopes must end in
 * reverse order.
 */
#include "runtime/RunTime.h"

namespace orbivane {

RunTime::RunTime(platform::Surface& surface)
    : display(surface), driver(surface, memory, keyboard.keys) {}

RunTimeScope::RunTimeScope(RunTime& run) : previous_(detail::currentRunTime) {
  detail::currentRunTime = &run;
}

RunTimeScope::~RunTimeScope() {
  detail::currentRunTime = previous_;
}

}  // namespace orbivane
