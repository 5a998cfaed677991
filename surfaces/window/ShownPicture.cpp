#include "surfaces/window/ShownPicture.h"

namespace orbivane::platform::window {

ShownPicture::Frame ShownPicture::take(const DisplayMemory& memory) {
  blinking_ = ShowsBlinkingText(memory);
  Frame frame;
  if (memory.mode.isGraphics()) {
    const IndexedPlane& plane = memory.plane;
    frame.source = {plane.bytes().data(), plane.width(), plane.height(), plane.pitch()};
    frame.changed = &memory.changed;
    shownText_.clear();
  } else {
    frame.changed = &drawText(memory);
    frame.source = {text_.pixels.data(), text_.width, text_.height, text_.width};
  }
  frame.palette = PaletteOf(memory);
  return frame;
}

const ChangedArea& ShownPicture::drawText(const DisplayMemory& memory) {
  shownPhase_ = blinkClock_.phaseAt(MonotonicClock::now());
  RenderPicture(memory, shownPhase_, text_);
  if (textChanged_.width() != text_.width || textChanged_.height() != text_.height ||
      shownText_.size() != text_.pixels.size()) {
    textChanged_.resize(text_.width, text_.height);
  } else {
    textChanged_.clear();
    MarkDifferences(text_.pixels.data(), shownText_.data(), text_.width, text_.height,
                    textChanged_);
  }
  shownText_ = text_.pixels;
  return textChanged_;
}

}  // namespace orbivane::platform::window
