#pragma once

// keys/: the keys of the old PC keyboard and the strokes each gives alone and with
// Shift, Ctrl or Alt: one host-free table that every surface reading a
// keyboard maps its own key codes onto.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/Keyboard.h"

namespace orbivane::platform::keys {

// One key. The name is the key's physical name in the KeyboardEvent.code
// scheme ("KeyA", "Digit1", "ArrowUp", "Numpad7"), which names positions and
// not characters, so it is the same on every host and layout. A stroke of
// {} means the keyboard gave nothing for that combination.
struct PcKey {
  std::string_view name;
  std::uint8_t scan = 0;  // the make code; the grey keys share their pad twin's
  KeyStroke alone;        // the numeric pad's keys with Num Lock off
  KeyStroke shift;        // the numeric pad's keys: their digits
  KeyStroke ctrl;
  KeyStroke alt;
  friend bool operator==(const PcKey&, const PcKey&) = default;
};

// Every key of the table, in the order of their make codes (the grey keys
// and the second copies of Enter, Ctrl, Alt and / last).
std::span<const PcKey> PcKeys();

// The key of that name; nullptr for a key the old keyboard did not have.
const PcKey* PcKeyNamed(std::string_view name);

// The key that gives the character when pressed alone, the main block's
// before the numeric pad's; nullptr for a character no key gives alone.
const PcKey* PcKeyTyping(char character);

// Held with a key; Alt wins over Ctrl, and Ctrl over Shift.
struct Held {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The stroke of the key with what is held.
KeyStroke StrokeOf(const PcKey& key, Held held);

}  // namespace orbivane::platform::keys
