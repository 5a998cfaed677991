#pragma once

// The window's notices: one short line over the picture, in its lower left
// corner, saying what the window's own keys did. They are the window's
// alone, drawn over the picture as it is shown and never into the display
// memory, so the program, its screenshots and its recordings never see
// them. Nothing here knows SDL.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "capture/picture/Picture.h"
#include "platform/ChangedArea.h"
#include "platform/Clock.h"
#include "surfaces/window/Scaling.h"

namespace orbivane::platform::window {

// How long a notice stands.
inline constexpr std::chrono::seconds kNoticeTime{2};
inline constexpr std::string_view kPausedNotice = "Paused: any key goes on";

// Light glyphs on a dark box, readable over any picture the show makes; the
// box's grey is none of the sixteen colours.
inline constexpr Rgb kNoticeInk{0xFF, 0xFF, 0xFF};
inline constexpr Rgb kNoticePaper{0x30, 0x30, 0x30};

// What the notice line says over time: the last line posted, for
// kNoticeTime, and kPausedNotice for as long as the show is paused and no
// newer line stands.
class NoticeBoard {
 public:
  NoticeBoard();
  // text is UTF-8; what code page 437 lacks shows as '?'.
  void post(std::string_view text, MonotonicClock::time_point now);
  // A pause begun drops the line standing: the pause is newer.
  void setPaused(bool paused);

  // The line shown at now, as code page 437 codes; empty for none.
  const std::string& lineAt(MonotonicClock::time_point now) const;
  // The first time after now when lineAt() changes by itself; the clock's
  // end of time when it never does.
  MonotonicClock::time_point nextChange(MonotonicClock::time_point now) const;

 private:
  std::string posted_;
  MonotonicClock::time_point until_{};
  bool paused_ = false;
  std::string pausedLine_;
};

// How many window pixels across and down each pixel of the notice's 8 × 16
// glyphs takes, for a picture shown in box: about one for every 480 rows,
// so the line reads at the same share of the picture at every window size.
int NoticeScale(const PixelRect& box);

// The notice line as window pixels, and where they go.
class NoticeImage {
 public:
  // Draws line (code page 437 codes; empty for none) for a picture shown in
  // box with the colours given as window pixels, unless that is what the
  // image holds already. Returns whether the image or its place changed.
  bool update(const std::string& line, const PixelRect& box, std::uint32_t ink,
              std::uint32_t paper);

  // Inside the box, at its lower left corner; empty for no line. A line too
  // long for the box is cut at its edge.
  const PixelRect& place() const { return place_; }
  // place().width() × place().height() window pixels, row by row.
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  // Copies the image to its place in target.
  void drawInto(PixelTarget target) const;

 private:
  std::string line_;
  PixelRect box_{};
  std::uint32_t ink_ = 0;
  std::uint32_t paper_ = 0;
  PixelRect place_{};
  std::vector<std::uint32_t> pixels_;
};

}  // namespace orbivane::platform::window
