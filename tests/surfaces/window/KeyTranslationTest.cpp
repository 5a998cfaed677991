/*
 * Checks how key presses of the host become keystrokes of the old PC keyboard. Tables of cases
 * drive it in stages: scan codes and key names by position, then the translation of a single
 * press, then the combinations the window keeps for itself. The last stage feeds whole sequences
 * of host events to a KeyJoiner, which pairs a press with the text event that follows it and puts
 * finished strokes on a KeyQueue. That order of events matters, because the joiner carries what it
 * learned from a press over to the next call.
 */
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "surfaces/window/KeyTranslation.h"

namespace orbivane::platform::window {
namespace {

// Pairs a host key, named by its position and not by what the layout prints on it, with the code
// expected for it.
struct ScanCase {
  SDL_Scancode key;
  // Zero says that the old keyboard had no such key, as for the volume and menu keys at the end of
  // the table. Two keys may share a code: Return and the pad's Enter both give 28.
  std::uint8_t scan;
};

// A key of every group: rows of the main block, modifiers, function keys,
// the pad, the grey keys and keys the old keyboard lacked.
const ScanCase kScanCodes[] = {
    {SDL_SCANCODE_ESCAPE, 1},      {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_0, 11},          {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, 14},  {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},          {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_RETURN, 28},     {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_A, 30},          {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_GRAVE, 41},      {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},  {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_B, 48},          {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_M, 50},          {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54},     {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_LALT, 56},       {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},   {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F10, 68},        {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70}, {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_MINUS, 74},   {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_PLUS, 78},    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},  {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_F11, 133},       {SDL_SCANCODE_F12, 134},
    {SDL_SCANCODE_KP_ENTER, 28},   {SDL_SCANCODE_RCTRL, 29},
    {SDL_SCANCODE_KP_DIVIDE, 53},  {SDL_SCANCODE_RALT, 56},
    {SDL_SCANCODE_HOME, 71},       {SDL_SCANCODE_UP, 72},
    {SDL_SCANCODE_PAGEUP, 73},     {SDL_SCANCODE_LEFT, 75},
    {SDL_SCANCODE_RIGHT, 77},      {SDL_SCANCODE_END, 79},
    {SDL_SCANCODE_DOWN, 80},       {SDL_SCANCODE_PAGEDOWN, 81},
    {SDL_SCANCODE_INSERT, 82},     {SDL_SCANCODE_DELETE, 83},
    {SDL_SCANCODE_LGUI, 0},        {SDL_SCANCODE_APPLICATION, 0},
    {SDL_SCANCODE_VOLUMEUP, 0},    {SDL_SCANCODE_UNKNOWN, 0},
};

TEST(PcScanCodeTest, GivesTheOldKeyboardsCodes) {
  for (const ScanCase& c : kScanCodes) {
    // The key's name goes into the failure message, since two numbers alone would not tell which
    // row of the table broke.
    EXPECT_EQ(PcScanCode(c.key), c.scan) << SDL_GetScancodeName(c.key);
  }
}

// Every make code of the 83 keys of the first keyboards is reached, and only
// the grey keys share one with their twins.
TEST(PcScanCodeTest, CoversTheWholeOldKeyboard) {
  // Codes above 83, such as 133 for F11, land in this set as well. The loop further down asks only
  // for 1 to 83, so they do no harm there.
  std::set<int> reached;
  int shared = 0;
  for (int key = 0; key < SDL_NUM_SCANCODES; ++key) {
    std::uint8_t scan = PcScanCode(static_cast<SDL_Scancode>(key));
    // Zero is skipped first, or the many host keys without a code would all count as sharing one.
    // The insert reports false for a code already present, so the second key to arrive is the one
    // counted: Return adds 28, and the pad's Enter then raises the count.
    if (scan != 0 && !reached.insert(scan).second) ++shared;
  }
  for (int scan = 1; scan <= 83; ++scan) EXPECT_TRUE(reached.contains(scan)) << scan;
  // Return2, the non-US hash, pad Enter and /, right Ctrl and Alt, and the
  // ten keys of the cursor block.
  EXPECT_EQ(shared, 16);
}

// The host's own names of the letter, digit and function keys give the
// names of their places in the table.
TEST(PcScanCodeTest, NamesTheLettersDigitsAndFunctionKeysAsTheHostDoes) {
  // Walks the host's scancodes as plain numbers, so both ends must lie in an unbroken run. SDL
  // numbers the digits 1 to 9 and then 0, which is why the digit range can start at 1 and end at
  // 0.
  auto expect = [](int first, int last, std::string_view prefix) {
    for (int key = first; key <= last; ++key) {
      auto scancode = static_cast<SDL_Scancode>(key);
      // The prefix turns the host's "A" into "KeyA" and "1" into "Digit1", while F1 keeps its name
      // as it is.
      std::string name = std::string(prefix) + SDL_GetScancodeName(scancode);
      EXPECT_EQ(PcKeyNameOf(scancode), name);
    }
  };
  expect(SDL_SCANCODE_A, SDL_SCANCODE_Z, "Key");
  expect(SDL_SCANCODE_1, SDL_SCANCODE_0, "Digit");
  expect(SDL_SCANCODE_F1, SDL_SCANCODE_F12, "");
}

// Goes the opposite way from the tests above: it collects the names that host keys lead to, then
// asks that no entry of the table is left without a host key.
TEST(PcScanCodeTest, ReachesEveryKeyOfTheTable) {
  std::set<std::string_view> reached;
  for (int key = 0; key < SDL_NUM_SCANCODES; ++key) {
    // A null result means that the host key has no entry in the table, and it is passed over. The
    // set compares the text of the names, not their addresses.
    if (const keys::PcKey* pc = PcKeyOf(static_cast<SDL_Scancode>(key))) reached.insert(pc->name);
  }
  for (const keys::PcKey& pc : keys::PcKeys()) EXPECT_TRUE(reached.contains(pc.name)) << pc.name;
}

// One press as the host reports it, with the result wanted. The scancode is the position and the
// key is what the layout makes of it; they differ in the "layout letter" row, where the position
// of Q carries an A.
struct PressCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode key;
  std::uint16_t modifiers;
  KeyPress press;
};

// GoogleTest finds this overload through the namespace of its argument and prints the case's name
// in place of its raw bytes. It has to stay in the same namespace as PressCase to be found.
void PrintTo(const PressCase& c, std::ostream* out) {
  *out << c.name;
}

// A press that is complete by itself. Character 0 goes with keys that stand for no character, such
// as F1 with 0 and 59, and the grey cursor keys carry 224 instead.
constexpr KeyPress Stroke(std::uint8_t character, std::uint8_t scan) {
  return {KeyRoute::Stroke, {character, scan}};
}
// A press whose character is still to come from a text event, so only the scan code is known and
// the character is 0.
constexpr KeyPress Text(std::uint8_t scan) {
  return {KeyRoute::Text, {0, scan}};
}
// The press yields no stroke at all. The test compares the stroke's fields for this route too, so
// they must come back empty.
constexpr KeyPress kSwallow{KeyRoute::Swallow, {}};
// The short names stand for the left-hand keys. Rows about the right-hand ones write KMOD_RALT or
// KMOD_RCTRL, because AltGr must let text through where the left Alt must not.
constexpr std::uint16_t kNone = KMOD_NONE;
constexpr std::uint16_t kShift = KMOD_LSHIFT;
constexpr std::uint16_t kCtrl = KMOD_LCTRL;
constexpr std::uint16_t kAlt = KMOD_LALT;
constexpr std::uint16_t kNum = KMOD_NUM;

// Ctrl with a letter counts from the layout's letter but keeps the position's code: Y on the Z key
// gives 25 and 44. Alt with the digit row adds 118 to the plain code, so 1 goes from 2 to 120 and
// = from 13 to 131. F1 to F10 add 25 with Shift, 35 with Ctrl and 45 with Alt; F1 therefore gives
// 84 with Shift and 104 with Alt. Num Lock turns a pad digit from a stroke into text but leaves
// the grey keys alone.
const PressCase kPresses[] = {
    {"letter", SDL_SCANCODE_B, SDLK_b, kNone, Text(48)},
    {"capital", SDL_SCANCODE_B, SDLK_b, kShift, Text(48)},
    {"layout letter", SDL_SCANCODE_Q, SDLK_a, kNone, Text(16)},
    {"plus on the main block", SDL_SCANCODE_EQUALS, SDLK_EQUALS, kShift, Text(13)},
    {"pad plus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, kNone, Text(78)},
    {"pad minus", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, kNone, Text(74)},
    {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, kNone, Text(57)},
    {"AltGr letter", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, Text(16)},
    {"pad digit with Num Lock", SDL_SCANCODE_KP_8, SDLK_KP_8, kNum, Text(72)},
    {"lone modifier", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, kShift, Text(42)},
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, kNone, Stroke(27, 1)},
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kNone, Stroke(13, 28)},
    {"pad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kNum, Stroke(13, 28)},
    {"Ctrl+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kCtrl, Stroke(10, 28)},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, kNone, Stroke(8, 14)},
    {"Ctrl+Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, kCtrl, Stroke(127, 14)},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, kNone, Stroke(9, 15)},
    {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, kShift, Stroke(0, 15)},
    {"Ctrl+A", SDL_SCANCODE_A, SDLK_a, kCtrl, Stroke(1, 30)},
    {"Ctrl+C", SDL_SCANCODE_C, SDLK_c, kCtrl, Stroke(3, 46)},
    {"Ctrl+Z", SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL, Stroke(26, 44)},
    {"Ctrl+layout letter", SDL_SCANCODE_Z, SDLK_y, kCtrl, Stroke(25, 44)},
    {"Ctrl+[", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, kCtrl, Stroke(27, 26)},
    {"Ctrl+digit", SDL_SCANCODE_1, SDLK_1, kCtrl, kSwallow},
    {"Alt+letter", SDL_SCANCODE_X, SDLK_x, kAlt, Stroke(0, 45)},
    {"Alt+1", SDL_SCANCODE_1, SDLK_1, kAlt, Stroke(0, 120)},
    {"Alt+0", SDL_SCANCODE_0, SDLK_0, kAlt, Stroke(0, 129)},
    {"Alt+=", SDL_SCANCODE_EQUALS, SDLK_EQUALS, kAlt, Stroke(0, 131)},
    {"Alt+comma", SDL_SCANCODE_COMMA, SDLK_COMMA, kAlt, kSwallow},
    {"Ctrl+Alt+letter", SDL_SCANCODE_D, SDLK_d, kCtrl | kAlt, kSwallow},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, kNone, Stroke(0, 59)},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, kNone, Stroke(0, 68)},
    {"F11", SDL_SCANCODE_F11, SDLK_F11, kNone, Stroke(0, 133)},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, kNone, Stroke(0, 134)},
    {"Shift+F1", SDL_SCANCODE_F1, SDLK_F1, kShift, Stroke(0, 84)},
    {"Ctrl+F10", SDL_SCANCODE_F10, SDLK_F10, kCtrl, Stroke(0, 103)},
    {"Alt+F1", SDL_SCANCODE_F1, SDLK_F1, kAlt, Stroke(0, 104)},
    {"Shift+F12", SDL_SCANCODE_F12, SDLK_F12, kShift, Stroke(0, 136)},
    {"Alt+F11", SDL_SCANCODE_F11, SDLK_F11, kAlt, Stroke(0, 139)},
    {"grey Up", SDL_SCANCODE_UP, SDLK_UP, kNone, Stroke(224, 72)},
    {"grey Left", SDL_SCANCODE_LEFT, SDLK_LEFT, kNone, Stroke(224, 75)},
    {"grey Home", SDL_SCANCODE_HOME, SDLK_HOME, kNum, Stroke(224, 71)},
    {"grey Page Down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, kNone, Stroke(224, 81)},
    {"grey Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, kNone, Stroke(224, 82)},
    {"grey Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, kNone, Stroke(224, 83)},
    {"pad Up", SDL_SCANCODE_KP_8, SDLK_KP_8, kNone, Stroke(0, 72)},
    {"pad End", SDL_SCANCODE_KP_1, SDLK_KP_1, kNone, Stroke(0, 79)},
    {"pad Insert", SDL_SCANCODE_KP_0, SDLK_KP_0, kNone, Stroke(0, 82)},
    {"pad Delete", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, kNone, Stroke(0, 83)},
    {"pad middle", SDL_SCANCODE_KP_5, SDLK_KP_5, kNone, kSwallow},
};

// Adds nothing of its own; value-parameterised tests need a class that carries the parameter type.
class TranslateKeyPressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(TranslateKeyPressTest, GivesTheOldKeyboardsStroke) {
  const PressCase& c = GetParam();
  KeyPress press = TranslateKeyPress(c.scancode, c.key, c.modifiers);
  // The parts are compared one by one, so that a failure shows whether the route, the character or
  // the scan code is wrong.
  EXPECT_EQ(press.route, c.press.route);
  EXPECT_EQ(press.stroke.character, c.press.stroke.character);
  EXPECT_EQ(press.stroke.scan, c.press.stroke.scan);
}

// The tests are numbered by their row in the table, so a new row in the middle shifts the numbers
// of those after it. The printed case name stays the surer guide.
INSTANTIATE_TEST_SUITE_P(Keys, TranslateKeyPressTest, ::testing::ValuesIn(kPresses));

// Holds no scancode, since the window's own combinations go by the layout's key and not by its
// position.
struct CommandCase {
  SDL_Keycode key;
  std::uint16_t modifiers;
  HostCommand command;
};

TEST(HostCommandTest, KeepsOnlyItsCombinations) {
  // Either Alt will do for full screen, but Ctrl with it will not. The screenshot accepts an extra
  // Shift, F11 refuses Shift and Alt, and Pause accepts Shift but refuses Ctrl. Num Lock and Caps
  // Lock must make no difference, since they stay on between presses.
  const CommandCase cases[] = {
      {SDLK_RETURN, KMOD_LALT, HostCommand::ToggleFullScreen},
      {SDLK_RETURN, KMOD_RALT, HostCommand::ToggleFullScreen},
      {SDLK_KP_ENTER, KMOD_LALT | KMOD_NUM, HostCommand::ToggleFullScreen},
      {SDLK_s, KMOD_LCTRL | KMOD_LALT, HostCommand::SaveScreenshot},
      {SDLK_s, KMOD_RCTRL | KMOD_LALT | KMOD_SHIFT, HostCommand::SaveScreenshot},
      {SDLK_RETURN, KMOD_NONE, HostCommand::None},
      {SDLK_RETURN, KMOD_LCTRL | KMOD_LALT, HostCommand::None},
      {SDLK_s, KMOD_LCTRL, HostCommand::None},
      {SDLK_r, KMOD_LCTRL | KMOD_LALT, HostCommand::ToggleRecording},
      {SDLK_r, KMOD_LALT, HostCommand::None},
      {SDLK_s, KMOD_LALT, HostCommand::None},
      {SDLK_b, KMOD_LCTRL | KMOD_LALT, HostCommand::None},
      {SDLK_ESCAPE, KMOD_LALT, HostCommand::None},
      {SDLK_F11, KMOD_NONE, HostCommand::ToggleFullScreen},
      {SDLK_F11, KMOD_NUM | KMOD_CAPS, HostCommand::ToggleFullScreen},
      {SDLK_F11, KMOD_LSHIFT, HostCommand::None},
      {SDLK_F11, KMOD_LALT, HostCommand::None},
      {SDLK_F12, KMOD_NONE, HostCommand::None},
      {SDLK_PAUSE, KMOD_NONE, HostCommand::PauseShow},
      {SDLK_PAUSE, KMOD_LSHIFT, HostCommand::PauseShow},
      {SDLK_PAUSE, KMOD_LCTRL, HostCommand::None},
  };
  for (const CommandCase& c : cases) {
    EXPECT_EQ(HostCommandOf(c.key, c.modifiers), c.command)
        << SDL_GetKeyName(c.key) << " with modifiers " << c.modifiers;
  }
}

// One host event of a key press's sequence.
struct HostEvent {
  // Decides which fields count: a key press uses the scancode, key and modifiers, a text event
  // uses the text alone, and the other two kinds use none.
  enum Kind { KeyDown, TextInput, KeptByHost, Other } kind;
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  SDL_Keycode key = SDLK_UNKNOWN;
  std::uint16_t modifiers = KMOD_NONE;
  // UTF-8 as the host sends it. This is only a view, so it must point at text that outlives the
  // event; the cases use string literals.
  std::string_view text;
};

HostEvent PressOf(SDL_Scancode scancode, SDL_Keycode key, std::uint16_t modifiers = KMOD_NONE) {
  return {HostEvent::KeyDown, scancode, key, modifiers, {}};
}
HostEvent TextOf(std::string_view text) {
  return {HostEvent::TextInput, SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, KMOD_NONE, text};
}
// Stands above the table of sequences because the table copies it while it is being built, and
// objects in one source file are initialised from top to bottom.
const HostEvent kKeptByHost{
    HostEvent::KeptByHost, SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, KMOD_NONE, {}};
const HostEvent kOther{HostEvent::Other, SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, KMOD_NONE, {}};

// A sequence of host events and the strokes it must leave in the queue, in order. An empty list of
// strokes means that nothing may reach the queue.
struct JoinCase {
  const char* name;
  std::vector<HostEvent> events;
  std::vector<KeyStroke> strokes;
};

void PrintTo(const JoinCase& c, std::ostream* out) {
  *out << c.name;
}

// A press lends its code to the next text only if that text is a single character: "b" after the B
// key gives 'b' with 48, while "ab" after Q gives two characters with code 0. The latest press
// counts, so an accent key followed by E gives 130 with the 18 of E. Text that follows a
// completed, swallowed or kept press is dropped, unless some other event came in between.
const JoinCase kJoins[] = {
    {"a letter comes with its text", {PressOf(SDL_SCANCODE_B, SDLK_b), TextOf("b")}, {{'b', 48}}},
    {"the layout decides the character",
     {PressOf(SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LSHIFT), TextOf("+")},
     {{'+', 13}}},
    {"Esc has no text", {PressOf(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)}, {{27, 1}}},
    {"the text of an Alt key is dropped",
     {PressOf(SDL_SCANCODE_X, SDLK_x, KMOD_LALT), TextOf("x")},
     {{0, 45}}},
    {"the text of a swallowed key is dropped",
     {PressOf(SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL), TextOf("1")},
     {}},
    {"a key kept by the window gives nothing", {kKeptByHost, TextOf("s")}, {}},
    {"a repeated key gives a stroke each time",
     {PressOf(SDL_SCANCODE_B, SDLK_b), TextOf("b"), PressOf(SDL_SCANCODE_B, SDLK_b), TextOf("b")},
     {{'b', 48}, {'b', 48}}},
    {"a lone modifier gives nothing", {PressOf(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT)}, {}},
    {"a dead key lends nothing to the character it composes",
     {PressOf(SDL_SCANCODE_APOSTROPHE, SDLK_UNKNOWN), PressOf(SDL_SCANCODE_E, SDLK_e),
      TextOf("\xC3\xA9")},
     {{130, 18}}},
    {"text of no press has no scan code", {TextOf("\xC3\xA9")}, {{130, 0}}},
    {"text after another event belongs to no press",
     {PressOf(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), kOther, TextOf("x")},
     {{27, 1}, {'x', 0}}},
    {"a press that composed two characters lends its code to neither",
     {PressOf(SDL_SCANCODE_Q, SDLK_q), TextOf("ab")},
     {{'a', 0}, {'b', 0}}},
    {"a character the set lacks is left out",
     {PressOf(SDL_SCANCODE_E, SDLK_e, KMOD_RALT), TextOf("\xE2\x82\xAC")},
     {}},
};

class KeyJoinerTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(KeyJoinerTest, GivesOneStrokeAPress) {
  // A fresh joiner and queue for each sequence, so that no press remembered from one case can lend
  // its code to the next.
  KeyJoiner joiner;
  KeyQueue keys;
  for (const HostEvent& event : GetParam().events) {
    switch (event.kind) {
      case HostEvent::KeyDown:
        joiner.press(event.scancode, event.key, event.modifiers, keys);
        break;
      case HostEvent::TextInput:
        joiner.text(event.text, keys);
        break;
      case HostEvent::KeptByHost:
        // This call and the one for other events take no queue, because they only change what the
        // joiner does with the text that comes next.
        joiner.pressKeptByHost();
        break;
      case HostEvent::Other:
        joiner.other();
        break;
    }
  }
  // The queue is emptied only after the last event, so the check covers the order of the strokes
  // as well as their number.
  std::vector<KeyStroke> strokes;
  while (auto key = keys.pop()) strokes.push_back(*key);
  // Has to stop the test on a mismatch, as the loop below indexes both lists by the same number.
  ASSERT_EQ(strokes.size(), GetParam().strokes.size());
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    EXPECT_EQ(strokes[i].character, GetParam().strokes[i].character) << i;
    EXPECT_EQ(strokes[i].scan, GetParam().strokes[i].scan) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeyJoinerTest, ::testing::ValuesIn(kJoins));

TEST(HostCommandTest, ShiftAndLockKeysAloneDoNotEndAPause) {
  // Ctrl and Alt count as shift keys here, on either side of the keyboard. Pause itself does not,
  // and is listed with the ordinary keys below.
  for (SDL_Scancode key : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LALT,
                           SDL_SCANCODE_RALT, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_NUMLOCKCLEAR}) {
    EXPECT_TRUE(IsShiftOrLockKey(key)) << SDL_GetScancodeName(key);
  }
  for (SDL_Scancode key : {SDL_SCANCODE_A, SDL_SCANCODE_SPACE, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_F1,
                           SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_PAUSE}) {
    EXPECT_FALSE(IsShiftOrLockKey(key)) << SDL_GetScancodeName(key);
  }
}

}  // namespace
}  // namespace orbivane::platform::window
