#pragma once

// How a key press in the page becomes the old keyboard's key stroke, by the
// shared press rule and table of PC keys: the browser names a key's
// position in the table's own scheme (KeyboardEvent.code) and gives the
// character of the user's layout (KeyboardEvent.key). A pure function, so it
// is tested as a table without a browser.

#include <optional>
#include <string_view>

#include "platform/Keyboard.h"

namespace orbivane::platform::web {

// The parts of a KeyboardEvent that decide the stroke.
struct BrowserKey {
  std::string_view key;   // KeyboardEvent.key as UTF-8: "a", "É", "Enter", "ArrowUp"
  std::string_view code;  // KeyboardEvent.code: the key's position, "KeyA", "Numpad8"
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// The stroke the press makes, or nothing when the old keyboard gave none
// (a modifier alone, a character code page 437 lacks, the system key's
// combinations).
std::optional<KeyStroke> TranslateBrowserKey(const BrowserKey& press);

// What a press does to the show rather than give a stroke: the Pause key
// pauses it, and then any key but a shift or lock key ends the pause (and
// gives nothing else).
enum class PauseRole { Pause, EndsPause, None };
PauseRole PauseRoleOf(std::string_view code);

}  // namespace orbivane::platform::web
