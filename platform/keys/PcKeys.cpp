#include "platform/keys/PcKeys.h"

#include <algorithm>

namespace orbivane::platform::keys {
namespace {

constexpr std::uint8_t kGrey = kGreyKeyPrefix;
constexpr KeyStroke kNothing{};

// A key that gives its character with its make code, and another with Shift.
constexpr PcKey Typing(std::string_view name, std::uint8_t scan, char alone, char shifted,
                       KeyStroke ctrl = kNothing, KeyStroke alt = kNothing) {
  return {name,
          scan,
          {static_cast<std::uint8_t>(alone), scan},
          {static_cast<std::uint8_t>(shifted), scan},
          ctrl,
          alt};
}

// A letter: Ctrl gives its place in the alphabet, Alt its make code alone.
constexpr PcKey Letter(std::string_view name, std::uint8_t scan, char small) {
  return Typing(name, scan, small, static_cast<char>(small - 'a' + 'A'),
                {static_cast<std::uint8_t>(small - 'a' + 1), scan}, {0, scan});
}

// A key of the digit row: Alt gives 120 for 1 up to 131 for =.
constexpr PcKey Digit(std::string_view name, std::uint8_t scan, char alone, char shifted,
                      KeyStroke ctrl = kNothing) {
  return Typing(name, scan, alone, shifted, ctrl, {0, static_cast<std::uint8_t>(scan + 118)});
}

// A key that gives no stroke of its own: Shift, Ctrl, Alt and the locks.
constexpr PcKey Modifier(std::string_view name, std::uint8_t scan) {
  return {name, scan, kNothing, kNothing, kNothing, kNothing};
}

// A function key: only extended codes, each modifier its own.
constexpr PcKey Function(std::string_view name, std::uint8_t alone, std::uint8_t shift,
                         std::uint8_t ctrl, std::uint8_t alt) {
  return {name, alone, {0, alone}, {0, shift}, {0, ctrl}, {0, alt}};
}

// A key of the numeric pad that moves the cursor: extended alone, its digit
// with Shift; Alt with the pad's digits composes a code and gives no stroke.
constexpr PcKey PadCursor(std::string_view name, std::uint8_t scan, char digit, std::uint8_t ctrl) {
  return {name, scan, {0, scan}, {static_cast<std::uint8_t>(digit), scan}, {0, ctrl}, kNothing};
}

// A grey cursor key of the enhanced keyboard: the make code of its pad twin
// behind character 224, and Alt with it an extended code of its own.
constexpr PcKey GreyCursor(std::string_view name, std::uint8_t scan, std::uint8_t ctrl,
                           std::uint8_t alt) {
  return {name, scan, {kGrey, scan}, {kGrey, scan}, {kGrey, ctrl}, {0, alt}};
}

constexpr PcKey kKeys[] = {
    {"Escape", 1, {27, 1}, {27, 1}, {27, 1}, {0, 1}},
    Digit("Digit1", 2, '1', '!'),
    Digit("Digit2", 3, '2', '@', {0, 3}),
    Digit("Digit3", 4, '3', '#'),
    Digit("Digit4", 5, '4', '$'),
    Digit("Digit5", 6, '5', '%'),
    Digit("Digit6", 7, '6', '^', {30, 7}),
    Digit("Digit7", 8, '7', '&'),
    Digit("Digit8", 9, '8', '*'),
    Digit("Digit9", 10, '9', '('),
    Digit("Digit0", 11, '0', ')'),
    Digit("Minus", 12, '-', '_', {31, 12}),
    Digit("Equal", 13, '=', '+'),
    {"Backspace", 14, {8, 14}, {8, 14}, {127, 14}, {0, 14}},
    {"Tab", 15, {9, 15}, {0, 15}, {0, 148}, {0, 165}},
    Letter("KeyQ", 16, 'q'),
    Letter("KeyW", 17, 'w'),
    Letter("KeyE", 18, 'e'),
    Letter("KeyR", 19, 'r'),
    Letter("KeyT", 20, 't'),
    Letter("KeyY", 21, 'y'),
    Letter("KeyU", 22, 'u'),
    Letter("KeyI", 23, 'i'),
    Letter("KeyO", 24, 'o'),
    Letter("KeyP", 25, 'p'),
    Typing("BracketLeft", 26, '[', '{', {27, 26}),
    Typing("BracketRight", 27, ']', '}', {29, 27}),
    {"Enter", 28, {13, 28}, {13, 28}, {10, 28}, {0, 28}},
    Modifier("ControlLeft", 29),
    Letter("KeyA", 30, 'a'),
    Letter("KeyS", 31, 's'),
    Letter("KeyD", 32, 'd'),
    Letter("KeyF", 33, 'f'),
    Letter("KeyG", 34, 'g'),
    Letter("KeyH", 35, 'h'),
    Letter("KeyJ", 36, 'j'),
    Letter("KeyK", 37, 'k'),
    Letter("KeyL", 38, 'l'),
    Typing("Semicolon", 39, ';', ':'),
    Typing("Quote", 40, '\'', '"'),
    Typing("Backquote", 41, '`', '~'),
    Modifier("ShiftLeft", 42),
    Typing("Backslash", 43, '\\', '|', {28, 43}),
    Letter("KeyZ", 44, 'z'),
    Letter("KeyX", 45, 'x'),
    Letter("KeyC", 46, 'c'),
    Letter("KeyV", 47, 'v'),
    Letter("KeyB", 48, 'b'),
    Letter("KeyN", 49, 'n'),
    Letter("KeyM", 50, 'm'),
    Typing("Comma", 51, ',', '<'),
    Typing("Period", 52, '.', '>'),
    Typing("Slash", 53, '/', '?'),
    Modifier("ShiftRight", 54),
    Typing("NumpadMultiply", 55, '*', '*'),
    Modifier("AltLeft", 56),
    Typing("Space", 57, ' ', ' ', {32, 57}, {32, 57}),
    Modifier("CapsLock", 58),
    Function("F1", 59, 84, 94, 104),
    Function("F2", 60, 85, 95, 105),
    Function("F3", 61, 86, 96, 106),
    Function("F4", 62, 87, 97, 107),
    Function("F5", 63, 88, 98, 108),
    Function("F6", 64, 89, 99, 109),
    Function("F7", 65, 90, 100, 110),
    Function("F8", 66, 91, 101, 111),
    Function("F9", 67, 92, 102, 112),
    Function("F10", 68, 93, 103, 113),
    Modifier("NumLock", 69),
    Modifier("ScrollLock", 70),
    PadCursor("Numpad7", 71, '7', 119),
    PadCursor("Numpad8", 72, '8', 141),
    PadCursor("Numpad9", 73, '9', 132),
    Typing("NumpadSubtract", 74, '-', '-'),
    PadCursor("Numpad4", 75, '4', 115),
    // The pad's middle key moves nothing, and gives nothing without its digit.
    {"Numpad5", 76, kNothing, {'5', 76}, kNothing, kNothing},
    PadCursor("Numpad6", 77, '6', 116),
    Typing("NumpadAdd", 78, '+', '+'),
    PadCursor("Numpad1", 79, '1', 117),
    PadCursor("Numpad2", 80, '2', 145),
    PadCursor("Numpad3", 81, '3', 118),
    PadCursor("Numpad0", 82, '0', 146),
    PadCursor("NumpadDecimal", 83, '.', 147),
    Typing("IntlBackslash", 86, '\\', '|'),
    Function("F11", 133, 135, 137, 139),
    Function("F12", 134, 136, 138, 140),
    {"NumpadEnter", 28, {13, 28}, {13, 28}, {10, 28}, {0, 28}},
    Modifier("ControlRight", 29),
    Typing("NumpadDivide", 53, '/', '/'),
    Modifier("AltRight", 56),
    GreyCursor("Home", 71, 119, 151),
    GreyCursor("ArrowUp", 72, 141, 152),
    GreyCursor("PageUp", 73, 132, 153),
    GreyCursor("ArrowLeft", 75, 115, 155),
    GreyCursor("ArrowRight", 77, 116, 157),
    GreyCursor("End", 79, 117, 159),
    GreyCursor("ArrowDown", 80, 145, 160),
    GreyCursor("PageDown", 81, 118, 161),
    GreyCursor("Insert", 82, 146, 162),
    GreyCursor("Delete", 83, 147, 163),
};

}  // namespace

std::span<const PcKey> PcKeys() {
  return kKeys;
}

const PcKey* PcKeyNamed(std::string_view name) {
  const PcKey* key = std::find_if(std::begin(kKeys), std::end(kKeys),
                                  [name](const PcKey& k) { return k.name == name; });
  return key == std::end(kKeys) ? nullptr : key;
}

const PcKey* PcKeyTyping(char character) {
  auto code = static_cast<std::uint8_t>(character);
  const PcKey* key = std::find_if(std::begin(kKeys), std::end(kKeys), [code](const PcKey& k) {
    return k.alone.character == code && code != 0;
  });
  return key == std::end(kKeys) ? nullptr : key;
}

KeyStroke StrokeOf(const PcKey& key, Held held) {
  if (held.alt) return key.alt;
  if (held.ctrl) return key.ctrl;
  if (held.shift) return key.shift;
  return key.alone;
}

}  // namespace orbivane::platform::keys
