/*
 * Redraws the whole text screen on each call and finds the changes by comparing its pixels with a
 * copy of the last drawing.
 */
#include "capture/picture/TextPicture.h"

namespace orbivane::platform {

ChangesSince TextPicture::draw(const DisplayMemory& memory, BlinkPhase phase) {
  RenderPicture(memory, phase, picture_);
  // After forget() shown_ is empty, so its size differs and the resizing branch runs.
  if (changed_.width() != picture_.width || changed_.height() != picture_.height ||
      shown_.size() != picture_.pixels.size()) {
    changed_.resize(picture_.width, picture_.height);
  } else {
    MarkDifferences(picture_.pixels.data(), shown_.data(), picture_.width, picture_.height,
                    changed_);
  }
  shown_ = picture_.pixels;
  return changed_.take(read_);
}

}  // namespace orbivane::platform
