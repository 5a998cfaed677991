#pragma once

// random/: the random numbers of the show: the generator, and its seed
// from the clock's time-of-day text.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "runtime/Types.h"

namespace orbivane {

// "hh:mm:ss" of the local time, rounded to the nearest second; hours are
// not wrapped, so the last half second before midnight reads 24:00:00.
std::string TimeOfDayText();
std::string FormatTimeOfDay(platform::TimeOfDay time);

// Replaces bits 8..23 of the generator with the XOR of the two top 16-bit
// words of the IEEE pattern of x. Draws no number.
void SeedRandom(double x);

// The next of the 2^24 values k / 2^24, 0 ≤ k < 2^24.
float NextRandom();

}  // namespace orbivane
