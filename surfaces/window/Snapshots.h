#pragma once

// What the window's own keys save: files numbered orbivane-1, orbivane-2, …
// in the current folder, never replacing one.

#include <string>
#include <string_view>

#include "platform/DisplayMemory.h"
#include "capture/picture/Picture.h"

namespace orbivane::platform::window {

// The first orbivane-N<extension> that does not exist yet, created empty so
// no other writer takes the same name; empty when none could be made (errno
// tells why).
std::string ReserveNumberedFile(std::string_view extension);

// Saves the screen as the program sees it, at its own resolution, and says
// on standard error where it went or why it could not.
void SaveScreenshot(const DisplayMemory& memory, BlinkPhase phase);

}  // namespace orbivane::platform::window
