#include "surfaces/web/KeyTranslation.h"

#include <cstdint>
#include <vector>

#include "platform/keys/PcKeys.h"
#include "platform/keys/Utf8.h"

namespace orbivane::platform::web {
namespace {

std::optional<KeyStroke> UnlessNothing(KeyStroke stroke) {
  if (stroke == KeyStroke{}) return std::nullopt;
  return stroke;
}

bool IsFunctionKey(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return false;
  for (char digit : code.substr(1)) {
    if (digit < '0' || digit > '9') return false;
  }
  return true;
}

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

// Ctrl with a letter of the user's layout gives 1..26, with [ \ ] 27..29;
// the scan code stays the key's position.
std::optional<KeyStroke> ControlStroke(std::string_view key, std::uint8_t scan) {
  if (key.size() != 1) return std::nullopt;
  char letter = key[0];
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  bool letterOrBracket =
      (letter >= 'a' && letter <= 'z') || letter == '[' || letter == '\\' || letter == ']';
  const keys::PcKey* layoutKey = letterOrBracket ? keys::PcKeyTyping(letter) : nullptr;
  if (layoutKey == nullptr) return std::nullopt;
  return KeyStroke{layoutKey->ctrl.character, scan};
}

// Alt gives an extended code with the letter rows and the digit row.
std::optional<KeyStroke> AltStroke(const keys::PcKey* pc) {
  if (pc == nullptr || pc->alt.character != 0) return std::nullopt;
  return UnlessNothing(pc->alt);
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
  const keys::PcKey* pc = keys::PcKeyNamed(press.code);
  const std::uint8_t scan = pc == nullptr ? 0 : pc->scan;
  if (pc != nullptr) {
    if (IsFunctionKey(press.code)) return keys::StrokeOf(*pc, {press.shift, press.ctrl, press.alt});
    // The grey cursor keys give their key alone whatever is held.
    if (pc->alone.character == kGreyKeyPrefix) return pc->alone;
    // The pad's middle key moves nothing and gives no stroke.
    if (IsPadCursorPress(press)) return UnlessNothing(pc->alone);
    if (press.code == "Escape") return pc->alone;
    if (press.code == "Enter" || press.code == "NumpadEnter" || press.code == "Backspace") {
      return press.ctrl ? pc->ctrl : pc->alone;
    }
    if (press.code == "Tab") return press.shift ? pc->shift : pc->alone;
  }
  // Ctrl with Alt is how some hosts send AltGr, which makes text.
  const bool altGraph = press.ctrl && press.alt;
  if (press.ctrl && !altGraph) return ControlStroke(press.key, scan);
  if (press.alt && !altGraph) return AltStroke(pc);
  if (auto character = SingleCharacter(press.key)) return KeyStroke{*character, scan};
  return std::nullopt;
}

}  // namespace orbivane::platform::web
