#pragma once

// The text mode's blinking as a clock: which phase blinking characters are
// in at a given time, and when it next changes.

#include "capture/picture/Picture.h"
#include "platform/Surface.h"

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

// The blinking as a surface that draws it shows it: the phase of its last
// present, and whether that present had blinking text at all.
class ShownBlinking {
 public:
  // A present draws memory now: the phase to draw it in.
  BlinkPhase presenting(const DisplayMemory& memory, MonotonicClock::time_point now);
  // The phase of the last present.
  BlinkPhase shown() const { return shown_; }
  // The phase has changed since the last present of blinking text.
  bool repaintDue(MonotonicClock::time_point now) const;
  // deadline, or the next change of phase if that comes first while
  // blinking text is shown.
  MonotonicClock::time_point wakeBy(MonotonicClock::time_point deadline,
                                    MonotonicClock::time_point now) const;
  // Nothing is shown any more.
  void forget() { blinking_ = false; }

 private:
  BlinkClock clock_;
  BlinkPhase shown_ = BlinkPhase::Shown;
  bool blinking_ = false;
};

}  // namespace orbivane::platform
