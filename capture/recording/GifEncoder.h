#pragma once

// An animated GIF: the picture's sixteen colours (with colour 0 as the
// background number shows it) as the palette, so nothing is lost; each
// frame stores only the rectangle that changed since the one before, the
// pixels in it that did not change left transparent; delays in hundredths
// of a second; played in a loop.

#include <memory>
#include <string>

#include "platform/ProgramTime.h"
#include "capture/recording/Encoder.h"

namespace orbivane::platform::recording {

// Takes over file, an open descriptor, and closes it. step is how long one
// frame step lasts. Returns nothing, with problem set, when the file cannot
// be started.
std::unique_ptr<Encoder> OpenGifEncoder(int file, ProgramTime step, std::string& problem);

}  // namespace orbivane::platform::recording
