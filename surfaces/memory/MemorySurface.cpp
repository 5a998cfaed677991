#include "surfaces/memory/MemorySurface.h"

#include <algorithm>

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
  // The end of a hold or a pause is an event of this surface: the wait ends
  // there.
  for (MonotonicClock::time_point end : {holdEnd_, pauseEnd_}) {
    if (end > MonotonicClock::now()) deadline = std::min(deadline, end);
  }
  SleepUntil(deadline);
}

}  // namespace orbivane::platform
