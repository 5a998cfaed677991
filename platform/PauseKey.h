#pragma once

// The Pause key of a PC keyboard: it holds the show until the next key,
// and that key only ends the pause; the program sees neither. A surface
// reports held() in its pump, and the run time then waits where the
// program polled or paced, without the program knowing.

#include <string_view>

namespace orbivane::platform {

// What a surface says while the show is held: in a window's title, in a
// terminal's margin.
inline constexpr std::string_view kPausedText = "paused: any key goes on";

class PauseKey {
 public:
  void press() { held_ = true; }
  bool held() const { return held_; }
  // A key was pressed: true when it ended a pause, and so is used up.
  bool endedBy() {
    bool was = held_;
    held_ = false;
    return was;
  }

 private:
  bool held_ = false;
};

}  // namespace orbivane::platform
