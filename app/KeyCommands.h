#pragma once

// The keys that steer the show: Esc, F, B, +, - and M.

#include <cstdint>
#include <string>

#include "app/Show.h"

namespace orbivane {

// One poll of the keyboard; a key, if any, is acted upon and the delay
// clamped. May end the program.
void KeyStep(SegmentState& segment);

// The delay after key text key (not empty) during the show: the rules of
// + and - and the clamp that follows every key.
std::int16_t DelayAfterKey(std::int16_t delay, const std::string& key);

// Line colours cycle 1..15 under the F key; mixing goes off.
void LineColourStep(SegmentState& segment);

// The next background colour. There is no bound here: the 256th step passes
// 256, which SetColours refuses.
void BackgroundStep(SegmentState& segment);

}  // namespace orbivane
