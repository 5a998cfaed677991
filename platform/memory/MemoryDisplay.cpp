/*
 * Hands the strokes gathered in typed_ to the caller's queue on each pump, along with the close
 * request, and sleeps until a deadline when neither is waiting.
 */
#include "platform/memory/MemoryDisplay.h"

#include <cerrno>
#include <ctime>

namespace orbivane::platform {

void MemoryDisplay::takeOver(const DisplayMemory& memory) {
  // Only the address is kept, so the memory must outlive its use here.
  memory_ = &memory;
}

HostEvents MemoryDisplay::pump(KeyQueue& keys) {
  for (KeyStroke key : typed_) keys.push(key);
  typed_.clear();
  HostEvents events;
  events.closeRequested = closeRequested_;
  return events;
}

void MemoryDisplay::waitForEvents(MonotonicClock::time_point deadline) {
  // Sleeping now would hold back what the next pump can already deliver.
  if (!typed_.empty() || closeRequested_) return;
  // steady_clock is CLOCK_MONOTONIC on Linux; a signal ends the sleep early.
  auto sinceEpoch = deadline.time_since_epoch();
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
  timespec until{};
  until.tv_sec = static_cast<time_t>(seconds.count());
  until.tv_nsec = static_cast<long>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds).count());
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

}  // namespace orbivane::platform
