#pragma once

// screenshot/: the display memory as a file: a picture written as a
// palette PNG file.

#include <string>

#include "capture/picture/Picture.h"
#include "capture/picture/Shape.h"

namespace orbivane::platform {

// Returns an empty text on success, else what went wrong.
std::string WritePng(const std::string& path, const Picture& picture);

// Why a screenshot could not be written to path, checked before the
// program starts: empty when path is a writable regular file, or names no
// file yet in a folder that exists and may be written.
std::string ScreenshotPathProblem(const std::string& path);

// The screen as the program sees it, as a PNG file: at its own resolution,
// or in the monitor's shape. Returns an empty text on success, else what
// went wrong.
std::string WriteScreenshot(const std::string& path, const DisplayMemory& memory,
                            BlinkPhase phase = BlinkPhase::Shown,
                            PictureShape shape = PictureShape::Native);

// The screenshot asked for at the end of a run: written, or why not said on
// standard error. Returns whether it was written.
bool SaveRequestedScreenshot(const std::string& path, const DisplayMemory& memory,
                             PictureShape shape);

}  // namespace orbivane::platform
