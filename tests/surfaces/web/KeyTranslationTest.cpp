#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string_view>

#include "surfaces/web/KeyTranslation.h"

namespace orbivane::platform {

void PrintTo(const KeyStroke& stroke, std::ostream* out) {
  *out << "{" << int{stroke.character} << ", " << int{stroke.scan} << "}";
}

namespace web {
namespace {

enum Modifier : unsigned { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8 };

struct KeyCase {
  std::string_view key;
  std::string_view code;
  unsigned modifiers;
  std::optional<KeyStroke> stroke;
};

BrowserKey Press(const KeyCase& c) {
  return {c.key,
          c.code,
          (c.modifiers & kShift) != 0,
          (c.modifiers & kCtrl) != 0,
          (c.modifiers & kAlt) != 0,
          (c.modifiers & kMeta) != 0};
}

constexpr std::optional<KeyStroke> kNothing = std::nullopt;

// The window's rules, as a browser reports the keys.
const KeyCase kCases[] = {
    // Characters of the user's layout, with the scan code of their position.
    {"b", "KeyB", kNone, KeyStroke{'b', 48}},
    {"B", "KeyB", kShift, KeyStroke{'B', 48}},
    {"+", "Equal", kShift, KeyStroke{'+', 13}},
    {"+", "NumpadAdd", kNone, KeyStroke{'+', 78}},
    {"-", "Minus", kNone, KeyStroke{'-', 12}},
    {" ", "Space", kNone, KeyStroke{' ', 57}},
    {"q", "KeyA", kNone, KeyStroke{'q', 30}},                 // an AZERTY keyboard
    {"\xC3\xA9", "Digit2", kNone, KeyStroke{130, 3}},         // é
    {"\xC2\xA3", "Digit3", kShift, KeyStroke{156, 4}},        // £
    {"\xE2\x82\xAC", "KeyE", kCtrl | kAlt, kNothing},         // € via AltGr: not in the set
    {"\xC3\xA4", "Quote", kCtrl | kAlt, KeyStroke{132, 40}},  // ä via AltGr
    {"Dead", "BracketLeft", kNone, kNothing},
    // Named keys.
    {"Escape", "Escape", kNone, KeyStroke{27, 1}},
    {"Enter", "Enter", kNone, KeyStroke{13, 28}},
    {"Enter", "NumpadEnter", kCtrl, KeyStroke{10, 28}},
    {"Backspace", "Backspace", kNone, KeyStroke{8, 14}},
    {"Backspace", "Backspace", kCtrl, KeyStroke{127, 14}},
    {"Tab", "Tab", kNone, KeyStroke{9, 15}},
    {"Tab", "Tab", kShift, KeyStroke{0, 15}},
    // Extended keys: function keys by modifier, Alt over Ctrl over Shift.
    {"F1", "F1", kNone, KeyStroke{0, 59}},
    {"F10", "F10", kShift, KeyStroke{0, 93}},
    {"F2", "F2", kCtrl, KeyStroke{0, 95}},
    {"F3", "F3", kAlt | kCtrl, KeyStroke{0, 106}},
    {"F11", "F11", kNone, KeyStroke{0, 133}},
    {"F12", "F12", kShift, KeyStroke{0, 136}},
    {"F11", "F11", kCtrl, KeyStroke{0, 137}},
    {"F12", "F12", kAlt, KeyStroke{0, 140}},
    // The grey keys with their prefix; the pad's keys without Num Lock.
    {"ArrowUp", "ArrowUp", kNone, KeyStroke{224, 72}},
    {"ArrowLeft", "ArrowLeft", kShift, KeyStroke{224, 75}},
    {"Delete", "Delete", kNone, KeyStroke{224, 83}},
    {"PageDown", "PageDown", kNone, KeyStroke{224, 81}},
    {"ArrowUp", "Numpad8", kNone, KeyStroke{0, 72}},
    {"Insert", "Numpad0", kNone, KeyStroke{0, 82}},
    {"Delete", "NumpadDecimal", kNone, KeyStroke{0, 83}},
    {"Clear", "Numpad5", kNone, kNothing},
    {"8", "Numpad8", kNone, KeyStroke{'8', 72}},
    // Ctrl and Alt combinations.
    {"a", "KeyA", kCtrl, KeyStroke{1, 30}},
    {"Z", "KeyZ", kCtrl | kShift, KeyStroke{26, 44}},
    {"[", "BracketLeft", kCtrl, KeyStroke{27, 26}},
    {"1", "Digit1", kCtrl, kNothing},
    {"x", "KeyX", kAlt, KeyStroke{0, 45}},
    {"1", "Digit1", kAlt, KeyStroke{0, 120}},
    {"0", "Digit0", kAlt, KeyStroke{0, 129}},
    {"=", "Equal", kAlt, KeyStroke{0, 131}},
    {",", "Comma", kAlt, kNothing},
    // Keys that give nothing alone, and the system key's combinations.
    {"Shift", "ShiftLeft", kShift, kNothing},
    {"Control", "ControlRight", kCtrl, kNothing},
    {"CapsLock", "CapsLock", kNone, kNothing},
    {"c", "KeyC", kMeta, kNothing},
    {"Unidentified", "", kNone, kNothing},
};

class BrowserKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(BrowserKeyTest, MakesTheWindowsStroke) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(TranslateBrowserKey(Press(c)), c.stroke) << c.key << " " << c.code;
}

INSTANTIATE_TEST_SUITE_P(Keys, BrowserKeyTest, testing::ValuesIn(kCases));

TEST(PauseRoleTest, PauseHoldsAndAnyKeyButAShiftOrLockKeyGoesOn) {
  EXPECT_EQ(PauseRoleOf("Pause"), PauseRole::Pause);
  EXPECT_EQ(TranslateBrowserKey({"Pause", "Pause"}), kNothing) << "Pause reaches no program";
  for (std::string_view code : {"KeyB", "Space", "Escape", "NumpadAdd", "F1", ""}) {
    EXPECT_EQ(PauseRoleOf(code), PauseRole::EndsPause) << code;
  }
  for (std::string_view code : {"ShiftLeft", "ControlRight", "AltLeft", "MetaRight", "CapsLock"}) {
    EXPECT_EQ(PauseRoleOf(code), PauseRole::None) << code;
  }
}

}  // namespace
}  // namespace web
}  // namespace orbivane::platform
