#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/keys/PcKeys.h"

namespace orbivane::platform::keys {
namespace {

// The whole keyboard written a second way: from the rows of keys as they
// lie on the board and the rules of the old keyboard's codes, so a key that
// the table gives the wrong place or the wrong code fails.
class Keyboard {
 public:
  Keyboard() {
    Row(1, {{"Escape", 27}});
    TypingRow(2, "1234567890-=", "!@#$%^&*()_+");
    Row(14, {{"Backspace", 8}, {"Tab", 9}});
    TypingRow(16, "qwertyuiop[]", "QWERTYUIOP{}");
    Row(28, {{"Enter", 13}, {"ControlLeft", 0}});
    TypingRow(30, "asdfghjkl;'`", "ASDFGHJKL:\"~");
    Row(42, {{"ShiftLeft", 0}});
    TypingRow(43, "\\zxcvbnm,./", "|ZXCVBNM<>?");
    Row(54, {{"ShiftRight", 0},
             {"NumpadMultiply", '*'},
             {"AltLeft", 0},
             {"Space", ' '},
             {"CapsLock", 0}});
    for (int i = 0; i < 10; ++i) Function(std::string("F").append(std::to_string(i + 1)), 59 + i);
    Row(69, {{"NumLock", 0}, {"ScrollLock", 0}});
    // The pad, row by row from the top: 7 8 9 -, 4 5 6 +, 1 2 3, 0 and its point.
    std::uint8_t scan = 71;
    for (std::string_view name :
         {"7", "8", "9", "Subtract", "4", "5", "6", "Add", "1", "2", "3", "0", "Decimal"}) {
      Add(std::string("Numpad").append(name), scan++, 0);
    }
    Add("IntlBackslash", 86, '\\');
    keys_.at("IntlBackslash").shift = {'|', 86};
    Function("F11", 133);
    Function("F12", 134);
    Characters();
    Modified();
    // The second copies of keys keep the first copy's codes; the pad's / is
    // the main block's without the ?.
    Twin("NumpadEnter", "Enter");
    Twin("ControlRight", "ControlLeft");
    Twin("NumpadDivide", "Slash");
    Twin("AltRight", "AltLeft");
    keys_.at("NumpadDivide").shift = keys_.at("NumpadDivide").alone;
    for (auto [grey, pad] : kGreyTwins) Grey(grey, pad);
  }
  const std::map<std::string, PcKey, std::less<>>& keys() const { return keys_; }

  // The name of the key of the main block that types c alone.
  static std::string NameOf(char c) {
    if (c >= 'a' && c <= 'z') return std::string("Key") + static_cast<char>(c - 'a' + 'A');
    if (c >= '0' && c <= '9') return std::string("Digit") + c;
    const std::map<char, std::string> punctuation = {
        {'-', "Minus"},     {'=', "Equal"},  {'[', "BracketLeft"}, {']', "BracketRight"},
        {';', "Semicolon"}, {'\'', "Quote"}, {'`', "Backquote"},   {'\\', "Backslash"},
        {',', "Comma"},     {'.', "Period"}, {'/', "Slash"}};
    return punctuation.at(c);
  }

 private:
  struct Named {
    std::string name;
    char character;
  };
  // The grey cursor keys and the pad keys that move the cursor the same way.
  static constexpr std::pair<std::string_view, std::string_view> kGreyTwins[] = {
      {"Home", "Numpad7"},         {"ArrowUp", "Numpad8"},    {"PageUp", "Numpad9"},
      {"ArrowLeft", "Numpad4"},    {"ArrowRight", "Numpad6"}, {"End", "Numpad1"},
      {"ArrowDown", "Numpad2"},    {"PageDown", "Numpad3"},   {"Insert", "Numpad0"},
      {"Delete", "NumpadDecimal"},
  };

  void Add(const std::string& name, std::uint8_t scan, char character) {
    PcKey& key = keys_[name];
    key.scan = scan;
    if (character != 0) key.alone = key.shift = {static_cast<std::uint8_t>(character), scan};
  }
  void Row(std::uint8_t scan, std::initializer_list<Named> names) {
    for (const Named& n : names) Add(n.name, scan++, n.character);
  }
  void TypingRow(std::uint8_t scan, std::string_view alone, std::string_view shifted) {
    for (std::size_t i = 0; i < alone.size(); ++i, ++scan) {
      Add(NameOf(alone[i]), scan, alone[i]);
      keys_[NameOf(alone[i])].shift = {static_cast<std::uint8_t>(shifted[i]), scan};
    }
  }
  // F1..F10 go up by one from 59, 84, 94 and 104; F11 and F12 by two from 133.
  void Function(const std::string& name, int scan) {
    PcKey& key = keys_[name];
    key.scan = static_cast<std::uint8_t>(scan);
    bool late = scan > 100;
    int step = late ? 2 : 0;
    auto at = [&](int first, int offset) {
      return KeyStroke{0, static_cast<std::uint8_t>(late ? scan + offset : first + scan - 59)};
    };
    key.alone = {0, key.scan};
    key.shift = at(84, step);
    key.ctrl = at(94, 2 * step);
    key.alt = at(104, 3 * step);
  }
  void Twin(const std::string& name, const std::string& of) { keys_[name] = keys_.at(of); }

  // What Ctrl and Alt give with the typing keys.
  void Characters() {
    for (char c = 'a'; c <= 'z'; ++c) {
      PcKey& key = keys_.at(NameOf(c));
      key.ctrl = {static_cast<std::uint8_t>(c - 'a' + 1), key.scan};
      key.alt = {0, key.scan};
    }
    // Ctrl gives the control codes 27 to 31 with the keys of [ \ ] ^ _, and
    // NUL (an extended key) with the key of @.
    for (auto [c, code] : {std::pair{'[', 27}, {'\\', 28}, {']', 29}, {'6', 30}, {'-', 31}}) {
      PcKey& key = keys_.at(NameOf(c));
      key.ctrl = {static_cast<std::uint8_t>(code), key.scan};
    }
    keys_.at("Digit2").ctrl = {0, keys_.at("Digit2").scan};
    // Alt with the digit row counts on from 120.
    std::uint8_t code = 120;
    for (char c : std::string_view("1234567890-=")) keys_.at(NameOf(c)).alt = {0, code++};
    PcKey& space = keys_.at("Space");
    space.ctrl = space.alt = space.alone;
  }
  // The keys whose Shift, Ctrl or Alt codes follow no rule of the others.
  void Modified() {
    PcKey& escape = keys_.at("Escape");
    escape.ctrl = escape.alone;
    escape.alt = {0, escape.scan};
    PcKey& enter = keys_.at("Enter");
    enter.ctrl = {10, enter.scan};
    enter.alt = {0, enter.scan};
    PcKey& backspace = keys_.at("Backspace");
    backspace.ctrl = {127, backspace.scan};
    backspace.alt = {0, backspace.scan};
    PcKey& tab = keys_.at("Tab");
    tab.shift = {0, tab.scan};
    tab.ctrl = {0, 148};
    tab.alt = {0, 165};
    // With Num Lock off the pad moves the cursor: extended codes alone and
    // with Ctrl (the old keyboard's own numbers), its digits with Shift.
    const std::pair<std::string_view, std::uint8_t> ctrl[] = {
        {"Numpad7", 119}, {"Numpad8", 141},      {"Numpad9", 132}, {"Numpad4", 115},
        {"Numpad6", 116}, {"Numpad1", 117},      {"Numpad2", 145}, {"Numpad3", 118},
        {"Numpad0", 146}, {"NumpadDecimal", 147}};
    for (auto [name, code] : ctrl) {
      PcKey& key = keys_.find(name)->second;
      char digit = name == "NumpadDecimal" ? '.' : name.back();
      key.alone = {0, key.scan};
      key.shift = {static_cast<std::uint8_t>(digit), key.scan};
      key.ctrl = {0, code};
    }
    keys_.at("Numpad5").shift = {'5', 76};
    for (const char* name : {"NumpadSubtract", "NumpadAdd"}) {
      PcKey& key = keys_.at(name);
      key.alone = key.shift = {static_cast<std::uint8_t>(name[6] == 'S' ? '-' : '+'), key.scan};
    }
  }
  // Character 224 before the pad twin's codes; Alt gives the twin's make code + 80.
  void Grey(std::string_view name, std::string_view pad) {
    const PcKey& twin = keys_.find(pad)->second;
    PcKey& key = keys_[std::string(name)];
    key.scan = twin.scan;
    key.alone = key.shift = {kGreyKeyPrefix, twin.scan};
    key.ctrl = {kGreyKeyPrefix, twin.ctrl.scan};
    key.alt = {0, static_cast<std::uint8_t>(twin.scan + 80)};
  }

  std::map<std::string, PcKey, std::less<>> keys_;
};

TEST(PcKeysTest, EveryKeyGivesTheOldKeyboardsCodes) {
  const Keyboard keyboard;
  for (const PcKey& key : PcKeys()) {
    SCOPED_TRACE(std::string(key.name));
    auto expected = keyboard.keys().find(key.name);
    ASSERT_NE(expected, keyboard.keys().end());
    EXPECT_EQ(key.scan, expected->second.scan);
    EXPECT_EQ(key.alone, expected->second.alone);
    EXPECT_EQ(key.shift, expected->second.shift);
    EXPECT_EQ(key.ctrl, expected->second.ctrl);
    EXPECT_EQ(key.alt, expected->second.alt);
  }
  EXPECT_EQ(PcKeys().size(), keyboard.keys().size());
}

TEST(PcKeysTest, FindsEachKeyByItsName) {
  for (const PcKey& key : PcKeys()) EXPECT_EQ(PcKeyNamed(key.name), &key) << key.name;
  for (std::string_view missing : {"", "MetaLeft", "ContextMenu", "F13", "keyA", "KeyA "}) {
    EXPECT_EQ(PcKeyNamed(missing), nullptr) << missing;
  }
}

TEST(PcKeysTest, FindsTheKeyThatTypesACharacterAlone) {
  for (char c : std::string_view("1234567890-=qwertyuiop[]asdfghjkl;'`\\zxcvbnm,./")) {
    ASSERT_NE(PcKeyTyping(c), nullptr) << c;
    EXPECT_EQ(PcKeyTyping(c)->name, Keyboard::NameOf(c)) << c;
  }
  EXPECT_EQ(PcKeyTyping(' ')->name, "Space");
  EXPECT_EQ(PcKeyTyping('\x1B')->name, "Escape");
  EXPECT_EQ(PcKeyTyping('\r')->name, "Enter");
  EXPECT_EQ(PcKeyTyping('*')->name, "NumpadMultiply");
  EXPECT_EQ(PcKeyTyping('+')->name, "NumpadAdd");
  for (char none : {'\0', 'A', '!', '\x7F'}) EXPECT_EQ(PcKeyTyping(none), nullptr) << int{none};
}

TEST(PcKeysTest, AltWinsOverCtrlOverShift) {
  const PcKey& f1 = *PcKeyNamed("F1");
  EXPECT_EQ(StrokeOf(f1, {}), f1.alone);
  EXPECT_EQ(StrokeOf(f1, {.shift = true}), f1.shift);
  EXPECT_EQ(StrokeOf(f1, {.shift = true, .ctrl = true}), f1.ctrl);
  EXPECT_EQ(StrokeOf(f1, {.shift = true, .ctrl = true, .alt = true}), f1.alt);
}

}  // namespace
}  // namespace orbivane::platform::keys
