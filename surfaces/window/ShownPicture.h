#pragma once

// What a present of the window shows of the display memory: a graphics
// mode's plane as it stands, or a text mode's cells drawn afresh with the
// glyphs in the blink phase of the moment; and what changed in it since the
// last present. The SDL window and a window given to draw into share it.

#include "capture/picture/Blinking.h"
#include "capture/picture/Picture.h"
#include "capture/picture/TextPicture.h"
#include "platform/ChangedArea.h"
#include "platform/DisplayMemory.h"
#include "surfaces/window/Scaling.h"

namespace orbivane::platform::window {

class ShownPicture {
 public:
  struct Frame {
    IndexedSource source;
    // What changed since the last frame taken.
    ChangesSince changed;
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
  // A text mode's picture, drawn afresh at each take; a graphics mode's
  // plane is shown as it stands, as far as its record of changes was read.
  TextPicture text_;
  ChangedArea::Stamp planeShown_ = 0;
  ShownBlinking blinking_;
};

}  // namespace orbivane::platform::window
