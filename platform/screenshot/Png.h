#pragma once

// screenshot/: the display memory as a file: a picture written as a
// palette PNG file.

#include <string>

#include "platform/picture/Picture.h"

namespace orbivane::platform {

// Returns an empty text on success, else what went wrong.
std::string WritePng(const std::string& path, const Picture& picture);

// The screen as the program sees it, at its own resolution, as a PNG file.
// Returns an empty text on success, else what went wrong.
std::string WriteScreenshot(const std::string& path, const DisplayMemory& memory,
                            BlinkPhase phase = BlinkPhase::Shown);

}  // namespace orbivane::platform
