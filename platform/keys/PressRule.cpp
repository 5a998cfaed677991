#include "platform/keys/PressRule.h"

#include <string_view>

namespace orbivane::platform::keys {
namespace {

PressOutcome Stroke(KeyStroke stroke) {
  return {PressRoute::Stroke, stroke};
}

constexpr PressOutcome kSwallow{PressRoute::Swallow, {}};

// A stroke the old keyboard gave, or a swallowed press where it gave none.
PressOutcome StrokeOrSwallow(KeyStroke stroke) {
  return stroke == KeyStroke{} ? kSwallow : Stroke(stroke);
}

bool IsFunctionKey(const PcKey& key) {
  std::string_view name = key.name;
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return false;
  for (char digit : name.substr(1)) {
    if (digit < '0' || digit > '9') return false;
  }
  return true;
}

// Ctrl with a letter of the user's layout gives 1..26; with [ \ ] 27..29;
// the scan code stays the key's position.
PressOutcome ControlStroke(char layoutCharacter, std::uint8_t scan) {
  bool letter = layoutCharacter >= 'a' && layoutCharacter <= 'z';
  bool bracket = layoutCharacter == '[' || layoutCharacter == '\\' || layoutCharacter == ']';
  const PcKey* layoutKey = letter || bracket ? PcKeyTyping(layoutCharacter) : nullptr;
  if (layoutKey == nullptr) return kSwallow;
  return Stroke({layoutKey->ctrl.character, scan});
}

// Alt gives an extended code with the letter rows and the digit row.
PressOutcome AltStroke(const PcKey* key) {
  if (key == nullptr || key->alt.character != 0) return kSwallow;
  return StrokeOrSwallow(key->alt);
}

}  // namespace

PressOutcome DecidePress(const HostPress& press) {
  const PcKey* key = press.key;
  const Held held = press.held;
  const std::uint8_t scan = key == nullptr ? 0 : key->scan;
  if (key != nullptr) {
    if (IsFunctionKey(*key)) return Stroke(StrokeOf(*key, held));
    // The grey cursor keys give their key alone whatever is held.
    if (key->alone.character == kGreyKeyPrefix) return Stroke(key->alone);
    // The pad's middle key moves nothing and gives no stroke.
    if (press.padMoves) return StrokeOrSwallow(key->alone);
    if (key->name == "Escape") return Stroke(key->alone);
    if (key->name == "Enter" || key->name == "NumpadEnter" || key->name == "Backspace") {
      return Stroke(held.ctrl ? key->ctrl : key->alone);
    }
    if (key->name == "Tab") return Stroke(held.shift ? key->shift : key->alone);
  }
  if (held.ctrl && held.alt) {
    return press.ctrlAltIsAltGraph ? PressOutcome{PressRoute::Text, {0, scan}} : kSwallow;
  }
  if (held.ctrl) return ControlStroke(press.layoutCharacter, scan);
  if (held.alt) return AltStroke(key);
  return {PressRoute::Text, {0, scan}};
}

}  // namespace orbivane::platform::keys
