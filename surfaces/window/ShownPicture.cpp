#include "surfaces/window/ShownPicture.h"

namespace orbivane::platform::window {

ShownPicture::Frame ShownPicture::take(const DisplayMemory& memory) {
  BlinkPhase phase = blinking_.presenting(memory, MonotonicClock::now());
  Frame frame;
  if (memory.mode.isGraphics()) {
    const IndexedPlane& plane = memory.plane;
    frame.source = {plane.bytes().data(), plane.width(), plane.height(), plane.pitch()};
    frame.changed = &memory.changed;
    shownText_.clear();
  } else {
    frame.changed = &drawText(memory, phase);
    frame.source = {text_.pixels.data(), text_.width, text_.height, text_.width};
  }
  frame.palette = PaletteOf(memory);
  return frame;
}

const ChangedArea& ShownPicture::drawText(const DisplayMemory& memory, BlinkPhase phase) {
  RenderPicture(memory, phase, text_);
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
