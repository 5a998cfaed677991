#pragma once

// What a present of the window shows of the display memory: a graphics
// mode's plane as it stands, or a text mode's cells drawn afresh with the
// glyphs in the blink phase of the moment; and what changed in it since the
// last present. The SDL window and a window given to draw into share it.

#include <vector>

#include "capture/picture/Blinking.h"
#include "capture/picture/Picture.h"
#include "platform/ChangedArea.h"
#include "platform/DisplayMemory.h"
#include "surfaces/window/Scaling.h"

namespace orbivane::platform::window {

class ShownPicture {
 public:
  struct Frame {
    IndexedSource source;
    // What changed since the last frame taken.
    const ChangedArea* changed = nullptr;
    Palette palette{};
  };

  // The picture to present now; its source is empty when there is nothing
  // to show. Valid until the next take() or until memory changes.
  Frame take(const DisplayMemory& memory);

  // The blinking of the frames taken: the phase of the last, whether the
  // picture is due again at a change of phase, and when that comes.
  const ShownBlinking& blinking() const { return blinking_; }
  // Nothing is shown any more, as when the window goes.
  void forget() { blinking_.forget(); }

 private:
  const ChangedArea& drawText(const DisplayMemory& memory, BlinkPhase phase);

  // A text mode's picture, drawn afresh at each take, and what the last
  // take showed of it.
  Picture text_;
  std::vector<std::uint8_t> shownText_;
  ChangedArea textChanged_;
  ShownBlinking blinking_;
};

}  // namespace orbivane::platform::window
