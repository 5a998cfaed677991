#pragma once

// The host's waits take their times as a timespec; the run time counts in
// std::chrono. One conversion for every wait.

#include <time.h>

#include <chrono>

namespace orbivane::platform {

// A span of time, or a point of the monotonic clock as its span since the
// clock's epoch, as seconds and nanoseconds. span is not negative.
inline timespec TimespecOf(std::chrono::nanoseconds span) {
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
  timespec result{};
  result.tv_sec = static_cast<time_t>(seconds.count());
  result.tv_nsec = static_cast<long>((span - seconds).count());
  return result;
}

}  // namespace orbivane::platform
