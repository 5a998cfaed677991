#pragma once

// A text mode's picture, drawn afresh from its cells for each showing, with
// the tiles where it differs from the picture drawn before it: the change
// record covers only the pixel plane (ChangedArea says why).

#include <cstdint>
#include <vector>

#include "capture/picture/Picture.h"
#include "platform/ChangedArea.h"

namespace orbivane::platform {

class TextPicture {
 public:
  // Draws memory's text screen in phase. What differs from the last draw,
  // all of it the first time, after forget() or in a new size, stays
  // readable until the next draw.
  ChangesSince draw(const DisplayMemory& memory, BlinkPhase phase);
  const Picture& picture() const { return picture_; }
  // The next draw finds all of it changed.
  void forget() { shown_.clear(); }

 private:
  Picture picture_;
  std::vector<std::uint8_t> shown_;
  ChangedArea changed_;
  ChangedArea::Stamp read_ = 0;
};

}  // namespace orbivane::platform
