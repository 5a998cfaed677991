#pragma once

// The local time of day, as the old clock call gave it; and the monotonic
// clock that every wait and deadline of the program is measured on.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace orbivane::platform {

// The steady clock, read by each platform by its own means: natively in
// platform/Process.cpp, on the page in surfaces/web/Clock.cpp.
struct MonotonicClock {
  using duration = std::chrono::steady_clock::duration;
  using time_point = std::chrono::steady_clock::time_point;
  static time_point now() noexcept;
};

// Whole milliseconds from now to deadline, rounded up so that a wait of
// that long never ends before it; 0 for a deadline passed, and the largest
// int for one beyond it.
int MillisecondsUntil(MonotonicClock::time_point deadline, MonotonicClock::time_point now);

struct TimeOfDay {
  int hours = 0;  // 0..23
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};

// HH:MM:SS or HH:MM:SS.hh, each field two digits; nothing for any other text.
std::optional<TimeOfDay> ParseTimeOfDay(std::string_view text);
// HH:MM:SS.hh, which ParseTimeOfDay reads back.
std::string TimeOfDayWithHundredths(TimeOfDay time);

// The host's local time of day, or the pinned clock once StartClockAt ran.
TimeOfDay LocalTimeOfDay();

// From now on LocalTimeOfDay reads start and runs on from there with the
// monotonic clock, wrapping at midnight, so a run can be repeated exactly.
void StartClockAt(TimeOfDay start);

// The pinned clock's reading elapsed after it was started at start.
TimeOfDay TimeOfDayAfter(TimeOfDay start, MonotonicClock::duration elapsed);

}  // namespace orbivane::platform
