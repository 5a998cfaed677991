#include "surfaces/memory/MemorySurface.h"

#include "platform/Process.h"

namespace orbivane::platform {

void MemorySurface::takeOver(const DisplayMemory& memory) {
  memory_ = &memory;
}

HostEvents MemorySurface::pump(KeyQueue& keys) {
  for (KeyStroke key : typed_) keys.push(key);
  typed_.clear();
  HostEvents events;
  events.closeRequested = closeRequested_;
  events.holdShow = MonotonicClock::now() < holdEnd_;
  events.paused = MonotonicClock::now() < pauseEnd_;
  return events;
}

void MemorySurface::waitForEvents(MonotonicClock::time_point deadline) {
  if (!typed_.empty() || closeRequested_) return;
  ++waits_;
  SleepUntil(deadline);
}

}  // namespace orbivane::platform
