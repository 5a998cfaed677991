#pragma once

// What the window's own keys save: files numbered orbivane-1, orbivane-2, …
// in the current folder, never replacing one.

#include <string_view>

#include "capture/file/WholeFile.h"
#include "capture/picture/Picture.h"
#include "platform/DisplayMemory.h"

namespace orbivane::platform::window {

// The first orbivane-N<extension> free when the file is whole; no name is
// taken before then.
FileName NumberedFile(std::string_view extension);

// Saves the screen as the program sees it, at its own resolution, and says
// on standard error where it went or why it could not.
void SaveScreenshot(const DisplayMemory& memory, BlinkPhase phase);

}  // namespace orbivane::platform::window
