/*
 * Turns the display memory into indices to scale plus what changed since the last take, from the
 * plane itself in a graphics mode or through a text picture it keeps.
 */
#include "surfaces/window/ShownPicture.h"

namespace orbivane::platform::window {

ShownPicture::Frame ShownPicture::take(const DisplayMemory& memory) {
  BlinkPhase phase = blinking_.presenting(memory, MonotonicClock::now());
  // In a text mode, the text picture's own changes replace these below.
  Frame frame{{}, memory.changed.take(planeShown_), PaletteOf(memory)};
  if (memory.mode.isGraphics()) {
    const IndexedPlane& plane = memory.plane;
    frame.source = {plane.bytes().data(), plane.width(), plane.height(), plane.pitch()};
    text_.forget();
  } else {
    frame.changed = text_.draw(memory, phase);
    const Picture& text = text_.picture();
    frame.source = {text.pixels.data(), text.width, text.height, text.width};
  }
  return frame;
}

}  // namespace orbivane::platform::window
