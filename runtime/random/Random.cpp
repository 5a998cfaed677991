#include "runtime/random/Random.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/RunTime.h"
#include "runtime/text/TextSpace.h"

namespace orbivane {
namespace {

constexpr std::uint32_t kMultiplier = 0xFD43FD;
constexpr std::uint32_t kIncrement = 0xC39EC3;
constexpr std::uint32_t kStateMask = 0xFFFFFF;
constexpr float kStates = 16777216.0f;

}  // namespace

std::string FormatTimeOfDay(platform::TimeOfDay time) {
  int seconds = time.seconds + (time.hundredths >= 50 ? 1 : 0);
  int minutes = time.minutes;
  int hours = time.hours;
  if (seconds == 60) {
    seconds = 0;
    ++minutes;
  }
  if (minutes == 60) {
    minutes = 0;
    ++hours;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
  return text;
}

std::string TimeOfDayText() {
  return InTextSpace([] { return FormatTimeOfDay(platform::LocalTimeOfDay()); });
}

void SeedRandom(double x) {
  std::uint64_t pattern = 0;
  static_assert(sizeof pattern == sizeof x);
  std::memcpy(&pattern, &x, sizeof pattern);
  auto w2 = static_cast<std::uint32_t>((pattern >> 32) & 0xFFFF);
  auto w3 = static_cast<std::uint32_t>(pattern >> 48);
  std::uint32_t& state = CurrentRunTime().generator;
  state = (state & 0xFF) | ((w2 ^ w3) << 8);
}

float NextRandom() {
  std::uint32_t& state = CurrentRunTime().generator;
  state =
      static_cast<std::uint32_t>((std::uint64_t{state} * kMultiplier + kIncrement) & kStateMask);
  return static_cast<float>(state) / kStates;
}

}  // namespace orbivane
