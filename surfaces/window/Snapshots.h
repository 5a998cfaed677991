#pragma once

// What the window's own keys save: files numbered orbivane-1, orbivane-2, …
// in the folder the window saves to, never replacing one; and the line
// that tells what became of each, shown on the window and written to
// standard error.

#include <string>
#include <string_view>

#include "capture/file/WholeFile.h"
#include "capture/picture/Picture.h"
#include "capture/picture/Shape.h"
#include "platform/DisplayMemory.h"
#include "surfaces/window/SaveFolder.h"

namespace orbivane::platform::window {

// The first orbivane-N<extension> in folder free when the file is whole;
// no name is taken before then.
FileName NumberedFile(const SaveFolder& folder, std::string_view extension);

// "Could not save: what: problem".
std::string CouldNotSave(std::string_view what, std::string_view problem);

// Saves the screen as the program sees it, in the shape asked for, and
// returns the line that tells where it went or why it could not.
std::string SaveScreenshot(const DisplayMemory& memory, BlinkPhase phase, PictureShape shape);

}  // namespace orbivane::platform::window
