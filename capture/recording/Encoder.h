#pragma once

// What turns a recording's frames into a file of one format.

#include <string>

#include "capture/picture/Picture.h"
#include "platform/ChangedArea.h"

namespace orbivane::platform::recording {

class Encoder {
 public:
  Encoder() = default;
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
  virtual ~Encoder() = default;

  // frame is shown for steps frame steps. Every frame of a recording has
  // the size of the first. changed holds every pixel in which the frame may
  // differ from the one added before it (all of the first frame). Returns
  // an empty text, else what went wrong.
  virtual std::string add(const Picture& frame, const PixelRect& changed, int steps) = 0;
  // Completes and closes the file. Returns an empty text, else what went wrong.
  virtual std::string close() = 0;
};

}  // namespace orbivane::platform::recording
