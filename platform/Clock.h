#pragma once

// The local time of day, as the old clock call gave it.

namespace orbivane::platform {

struct TimeOfDay {
  int hours = 0;  // 0..23
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};

TimeOfDay LocalTimeOfDay();

}  // namespace orbivane::platform
