#include "surfaces/web/KeyTranslation.h"

#include <cstdint>
#include <vector>

#include "platform/keys/PcKeys.h"
#include "platform/keys/PressRule.h"
#include "platform/keys/Utf8.h"

namespace orbivane::platform::web {
namespace {

// The numeric pad's cursor keys while Num Lock is off: the browser then
// names the movement ("ArrowUp", "Clear") as the key instead of a digit.
bool IsPadCursorPress(const BrowserKey& press) {
  bool padKey = press.code == "NumpadDecimal" ||
                (press.code.size() == 7 && press.code.starts_with("Numpad") &&
                 press.code[6] >= '0' && press.code[6] <= '9');
  return padKey && press.key.size() > 1;
}

// The one character key is, as a code page 437 code: nothing for a named
// key ("Shift", "Dead") or a character the set lacks.
std::optional<std::uint8_t> SingleCharacter(std::string_view key) {
  keys::Utf8Reader reader;
  for (std::size_t at = 0; at < key.size(); ++at) {
    auto outcome = reader.feed(static_cast<std::uint8_t>(key[at]));
    if (outcome == keys::Utf8Reader::Outcome::Character) {
      if (at + 1 != key.size()) return std::nullopt;
      std::vector<std::uint8_t> codes = keys::TextToCp437(key);
      if (codes.size() != 1) return std::nullopt;
      return codes[0];
    }
    if (outcome != keys::Utf8Reader::Outcome::Partial) return std::nullopt;
  }
  return std::nullopt;
}

// The letter or [ \ ] of the user's layout on the key, for Ctrl.
char LayoutCharacterForCtrl(std::string_view key) {
  if (key.size() != 1) return '\0';
  char character = key[0];
  if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
  bool letter = character >= 'a' && character <= 'z';
  bool bracket = character == '[' || character == '\\' || character == ']';
  return letter || bracket ? character : '\0';
}

}  // namespace

PauseRole PauseRoleOf(std::string_view code) {
  if (code == "Pause") return PauseRole::Pause;
  constexpr std::string_view kShiftAndLockKeys[] = {
      "ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft",    "AltRight",
      "MetaLeft",  "MetaRight",  "CapsLock",    "NumLock",      "ScrollLock", "Fn"};
  for (std::string_view key : kShiftAndLockKeys) {
    if (code == key) return PauseRole::None;
  }
  return PauseRole::EndsPause;
}

std::optional<KeyStroke> TranslateBrowserKey(const BrowserKey& press) {
  if (press.meta) return std::nullopt;
  keys::HostPress host;
  host.key = keys::PcKeyNamed(press.code);
  host.held = {press.shift, press.ctrl, press.alt};
  // Some hosts send AltGr as Ctrl with Alt.
  host.ctrlAltIsAltGraph = true;
  host.padMoves = IsPadCursorPress(press);
  host.layoutCharacter = press.ctrl ? LayoutCharacterForCtrl(press.key) : '\0';
  keys::PressOutcome outcome = keys::DecidePress(host);
  switch (outcome.route) {
    case keys::PressRoute::Stroke:
      return outcome.stroke;
    case keys::PressRoute::Swallow:
      return std::nullopt;
    case keys::PressRoute::Text:
      break;
  }
  if (auto character = SingleCharacter(press.key))
    return KeyStroke{*character, outcome.stroke.scan};
  return std::nullopt;
}

}  // namespace orbivane::platform::web
