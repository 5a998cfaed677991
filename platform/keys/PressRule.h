#pragma once

// The rule by which a press of a host key becomes the old keyboard's key
// stroke, in the table's own terms, for every surface that reads a host
// keyboard: each surface only says which key was pressed and what was held,
// and then delivers what the rule decides.

#include <cstdint>

#include "platform/Keyboard.h"
#include "platform/keys/PcKeys.h"

namespace orbivane::platform::keys {

enum class PressRoute {
  // The press alone makes the stroke.
  Stroke,
  // The character comes from the host's text for the press, so that it
  // follows the user's layout; the stroke holds only the key's scan code.
  Text,
  // The old keyboard gives nothing.
  Swallow,
};

struct PressOutcome {
  PressRoute route = PressRoute::Text;
  KeyStroke stroke;
  friend bool operator==(const PressOutcome&, const PressOutcome&) = default;
};

struct HostPress {
  // The key at the press's position; nullptr for one the old keyboard lacked.
  const PcKey* key = nullptr;
  // Shift, Ctrl and Alt held.
  Held held;
  // Ctrl with Alt is how the host sends AltGr, which makes text; otherwise
  // the old keyboard gives nothing for the pair (with a key of no rule of
  // its own).
  bool ctrlAltIsAltGraph = false;
  // A numeric-pad key that moves the cursor (Num Lock off).
  bool padMoves = false;
  // With Ctrl: the letter or [ \ ] that the user's layout puts on the key;
  // 0 for any other key.
  char layoutCharacter = 0;
};

PressOutcome DecidePress(const HostPress& press);

}  // namespace orbivane::platform::keys
