#include "platform/web/KeyTranslation.h"

#include <array>
#include <utility>

#include "platform/font/Font.h"

namespace orbivane::platform::web {
namespace {

constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kDeleteCharacter = 127;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kEnterScan = 28;
// Alt with the digit row gives 120 for 1 up to 129 for 0, then 130 and 131
// for the two keys right of it.
constexpr std::uint8_t kAltDigitScan = 120;

// clang-format off
constexpr std::pair<std::string_view, std::uint8_t> kScanCodes[] = {
    {"Escape", 1}, {"Digit1", 2}, {"Digit2", 3}, {"Digit3", 4}, {"Digit4", 5}, {"Digit5", 6},
    {"Digit6", 7}, {"Digit7", 8}, {"Digit8", 9}, {"Digit9", 10}, {"Digit0", 11}, {"Minus", 12},
    {"Equal", 13}, {"Backspace", 14}, {"Tab", 15}, {"KeyQ", 16}, {"KeyW", 17}, {"KeyE", 18},
    {"KeyR", 19}, {"KeyT", 20}, {"KeyY", 21}, {"KeyU", 22}, {"KeyI", 23}, {"KeyO", 24},
    {"KeyP", 25}, {"BracketLeft", 26}, {"BracketRight", 27}, {"Enter", 28}, {"ControlLeft", 29},
    {"KeyA", 30}, {"KeyS", 31}, {"KeyD", 32}, {"KeyF", 33}, {"KeyG", 34}, {"KeyH", 35},
    {"KeyJ", 36}, {"KeyK", 37}, {"KeyL", 38}, {"Semicolon", 39}, {"Quote", 40},
    {"Backquote", 41}, {"ShiftLeft", 42}, {"Backslash", 43}, {"KeyZ", 44}, {"KeyX", 45},
    {"KeyC", 46}, {"KeyV", 47}, {"KeyB", 48}, {"KeyN", 49}, {"KeyM", 50}, {"Comma", 51},
    {"Period", 52}, {"Slash", 53}, {"ShiftRight", 54}, {"NumpadMultiply", 55}, {"AltLeft", 56},
    {"Space", 57}, {"CapsLock", 58}, {"F1", 59}, {"F2", 60}, {"F3", 61}, {"F4", 62},
    {"F5", 63}, {"F6", 64}, {"F7", 65}, {"F8", 66}, {"F9", 67}, {"F10", 68},
    {"NumLock", 69}, {"ScrollLock", 70}, {"Numpad7", 71}, {"Numpad8", 72}, {"Numpad9", 73},
    {"NumpadSubtract", 74}, {"Numpad4", 75}, {"Numpad5", 76}, {"Numpad6", 77},
    {"NumpadAdd", 78}, {"Numpad1", 79}, {"Numpad2", 80}, {"Numpad3", 81}, {"Numpad0", 82},
    {"NumpadDecimal", 83}, {"IntlBackslash", 86}, {"F11", 133}, {"F12", 134},
    {"NumpadEnter", 28}, {"ControlRight", 29}, {"NumpadDivide", 53}, {"AltRight", 56},
    {"Home", 71}, {"ArrowUp", 72}, {"PageUp", 73}, {"ArrowLeft", 75}, {"ArrowRight", 77},
    {"End", 79}, {"ArrowDown", 80}, {"PageDown", 81}, {"Insert", 82}, {"Delete", 83},
};
// clang-format on

constexpr std::array<std::string_view, 10> kGreyCursorKeys{
    "Insert", "Home", "PageUp", "Delete", "End", "PageDown",
    "ArrowRight", "ArrowLeft", "ArrowDown", "ArrowUp"};

constexpr std::array<std::string_view, 10> kDigitCodes{
    "Digit1", "Digit2", "Digit3", "Digit4", "Digit5",
    "Digit6", "Digit7", "Digit8", "Digit9", "Digit0"};

template <std::size_t N>
int IndexIn(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// 0..11 for F1..F12, -1 for any other key.
int FunctionKeyIndex(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return -1;
  int number = 0;
  for (char digit : code.substr(1)) {
    if (digit < '0' || digit > '9') return -1;
    number = number * 10 + (digit - '0');
  }
  return number >= 1 && number <= 12 ? number - 1 : -1;
}

// F1..F10 give 59..68 alone, 84..93 with Shift, 94..103 with Ctrl and
// 104..113 with Alt; F11 and F12 give 133 and 134, then 135/136, 137/138,
// 139/140 in the same order of modifiers. Alt wins over Ctrl over Shift.
std::uint8_t FunctionKeyScan(int index, const BrowserKey& press) {
  int offset = press.alt ? 3 : press.ctrl ? 2 : press.shift ? 1 : 0;
  if (index < 10) {
    constexpr int kFirst[] = {59, 84, 94, 104};
    return static_cast<std::uint8_t>(kFirst[offset] + index);
  }
  return static_cast<std::uint8_t>(133 + 2 * offset + (index - 10));
}

// The numeric-pad keys that move the cursor while Num Lock is off; the
// browser then names the movement as the key.
bool IsPadCursorPress(const BrowserKey& press) {
  bool padKey = press.code == "NumpadDecimal" ||
                (press.code.size() == 7 && press.code.starts_with("Numpad") &&
                 press.code[6] >= '0' && press.code[6] <= '9');
  return padKey && press.key.size() > 1;
}

// The one code page 437 character that key spells, if it spells exactly one.
std::optional<std::uint8_t> SingleCharacter(std::string_view key) {
  if (key.empty()) return std::nullopt;
  auto lead = static_cast<unsigned char>(key[0]);
  std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                     : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || key.size() != length) return std::nullopt;
  char32_t character = length == 1 ? lead : lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(key[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    character = (character << 6) | (next & 0x3Fu);
  }
  return UnicodeToCp437(character);
}

// Ctrl with a letter of the user's layout gives 1..26; with [ \ ] 27..29.
std::optional<KeyStroke> ControlStroke(std::string_view key, std::uint8_t scan) {
  if (key.size() != 1) return std::nullopt;
  char letter = key[0];
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter >= 'a' && letter <= 'z') {
    return KeyStroke{static_cast<std::uint8_t>(letter - 'a' + 1), scan};
  }
  switch (letter) {
    case '[':
      return KeyStroke{27, scan};
    case '\\':
      return KeyStroke{28, scan};
    case ']':
      return KeyStroke{29, scan};
    default:
      return std::nullopt;
  }
}

// Alt with a key of the letter rows or the digit row gives character 0 and
// a code of the key's position.
std::optional<KeyStroke> AltStroke(std::string_view code, std::uint8_t scan) {
  if (code.size() == 4 && code.starts_with("Key")) return KeyStroke{0, scan};
  if (int digit = IndexIn(kDigitCodes, code); digit >= 0) {
    return KeyStroke{0, static_cast<std::uint8_t>(kAltDigitScan + digit)};
  }
  if (code == "Minus") return KeyStroke{0, kAltDigitScan + 10};
  if (code == "Equal") return KeyStroke{0, kAltDigitScan + 11};
  return std::nullopt;
}

}  // namespace

std::uint8_t PcScanCode(std::string_view code) {
  for (const auto& [name, scan] : kScanCodes) {
    if (name == code) return scan;
  }
  return 0;
}

std::optional<KeyStroke> TranslateBrowserKey(const BrowserKey& press) {
  if (press.meta) return std::nullopt;
  const std::uint8_t scan = PcScanCode(press.code);
  if (int index = FunctionKeyIndex(press.code); index >= 0) {
    return KeyStroke{0, FunctionKeyScan(index, press)};
  }
  if (IndexIn(kGreyCursorKeys, press.code) >= 0) return KeyStroke{kGreyKeyPrefix, scan};
  if (IsPadCursorPress(press)) {
    // The pad's middle key moves nothing and the old keyboard gave no stroke.
    if (press.code == "Numpad5") return std::nullopt;
    return KeyStroke{0, scan};
  }
  if (press.key == "Escape") return KeyStroke{kEscape, scan};
  if (press.key == "Enter") return KeyStroke{press.ctrl ? kLineFeed : kEnter, kEnterScan};
  if (press.key == "Backspace") return KeyStroke{press.ctrl ? kDeleteCharacter : kBackspace, scan};
  if (press.key == "Tab") return KeyStroke{static_cast<std::uint8_t>(press.shift ? 0 : kTab), scan};
  // Ctrl with Alt is how some hosts send AltGr, which makes text.
  bool altGraph = press.ctrl && press.alt;
  if (press.ctrl && !altGraph) return ControlStroke(press.key, scan);
  if (press.alt && !altGraph) return AltStroke(press.code, scan);
  if (auto character = SingleCharacter(press.key)) return KeyStroke{*character, scan};
  return std::nullopt;
}

}  // namespace orbivane::platform::web
