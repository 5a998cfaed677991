#pragma once

// The text mode's blinking as a clock: which phase blinking characters are
// in at a given time, and when it next changes.

#include "platform/Surface.h"
#include "capture/picture/Picture.h"

namespace orbivane::platform {

// Whether the memory shows a text mode with a blinking character on it.
bool ShowsBlinkingText(const DisplayMemory& memory);

class BlinkClock {
 public:
  BlinkPhase phaseAt(MonotonicClock::time_point when) const;
  // The first change of phase after the given time.
  MonotonicClock::time_point nextFlip(MonotonicClock::time_point after) const;

 private:
  MonotonicClock::time_point epoch_ = MonotonicClock::now();
};

}  // namespace orbivane::platform
