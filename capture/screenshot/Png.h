#pragma once

// screenshot/: the display memory as a file: a picture written as a
// palette PNG file, whole or not at all.

#include <string>

#include "capture/file/WholeFile.h"
#include "capture/picture/Picture.h"
#include "capture/picture/Shape.h"

namespace orbivane::platform {

// Writes the picture as a PNG file on descriptor, which stays open.
// Returns an empty text on success, else what went wrong.
std::string WritePng(int descriptor, const Picture& picture);

// The screen as the program sees it, as a PNG file: at its own resolution,
// or in the monitor's shape.
WrittenFile WriteScreenshot(const FileName& name, const DisplayMemory& memory,
                            BlinkPhase phase = BlinkPhase::Shown,
                            PictureShape shape = PictureShape::Native);

// The screenshot asked for at the end of a run: written, or why not said on
// standard error. Returns whether it was written.
bool SaveRequestedScreenshot(const std::string& path, const DisplayMemory& memory,
                             PictureShape shape);

}  // namespace orbivane::platform
