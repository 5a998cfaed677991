#pragma once

// The show playing itself: now and then, every few seconds of program
// time, a key is pressed as a person idly would: F, M, B, + or -. The
// presses go through the program's own key poll, so the program does what
// it always does, only nobody types. They come from a generator of their
// own: the program's generator places the segments, and draws the same
// numbers whoever presses the keys.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "runtime/keyboard/KeyFeed.h"

namespace orbivane {

// The speeds the show keeps to on its own, as pacing delays: + is pressed
// only while it leaves the delay at least this low (168 from the start's
// 500), - only while it leaves it at most this high (2000).
inline constexpr std::int16_t kAutoplayFastestDelay = 150;
inline constexpr std::int16_t kAutoplaySlowestDelay = 2000;
// The background steps it takes: the 256th would end the program.
inline constexpr int kAutoplayBackgroundPresses = 255;

class Autoplay final : public KeyFeed {
 public:
  explicit Autoplay(std::uint64_t seed);

  // The help screen gets a key at once; during the show a key is due every
  // two to eight seconds.
  std::optional<std::string> keyAt(platform::ProgramTime now) override;
  // Follows every key the program takes, its own and others': the B
  // presses so far and the delay they leave.
  void delivered(std::string_view keyText) override;

 private:
  char chooseKey();
  bool speedKeyFits(char key) const;
  std::uint64_t nextRandom();
  platform::ProgramTime nextInterval();

  std::uint64_t state_;
  bool showStarted_ = false;
  std::optional<platform::ProgramTime> nextPress_;
  bool lastWasSpeed_ = false;
  int backgroundPresses_ = 0;
  std::int16_t delay_;
};

// A seed from the time of day to the hundredth: two runs differ, and the
// same --time-of-day gives the same presses.
std::uint64_t AutoplaySeed(platform::TimeOfDay time);

}  // namespace orbivane
