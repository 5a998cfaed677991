#pragma once

// How a key press in the page becomes the old keyboard's key stroke: the
// rules of the window's keyboard, read from a browser's KeyboardEvent. A pure
// function, so it can be tested as a table without a browser.

#include <cstdint>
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

// The make code of a key's position on a 101/102-key keyboard, F11 and F12
// as 133 and 134, the grey keys as their numeric-pad twins; 0 for a key the
// old keyboard did not have.
std::uint8_t PcScanCode(std::string_view code);

// The stroke the press makes, or nothing when the old keyboard gave none
// (a modifier alone, a character code page 437 lacks, a combination the
// browser keeps).
std::optional<KeyStroke> TranslateBrowserKey(const BrowserKey& press);

}  // namespace orbivane::platform::web
