/*
 * Turns SDL key presses and text events into pairs of a character and a PC scan code, and picks
 * out the key combinations that the window keeps for itself. TranslateKeyPress() settles a press
 * at once as a stroke or as nothing, or leaves its character to the text event that SDL sends
 * after it. KeyJoiner carries that decision from press() to text(), so the two have to be called
 * in the order in which the events came. The text arrives as UTF-8 and enters the queue as CP437
 * codes.
 */
#include "platform/window/KeyTranslation.h"

#include <utility>

#include "platform/font/Font.h"

namespace orbivane::platform::window {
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
constexpr std::uint8_t kAltMinusScan = 130;
constexpr std::uint8_t kAltEqualsScan = 131;

KeyPress Stroke(std::uint8_t character, std::uint8_t scan) {
  return {KeyRoute::Stroke, {character, scan}};
}

// For presses that give no stroke; KeyJoiner also drops the text that follows them.
constexpr KeyPress kSwallow{KeyRoute::Swallow, {}};

// 0..11 for F1..F12, -1 for any other key.
int FunctionKeyIndex(SDL_Scancode scancode) {
  // SDL numbers F1 to F12 consecutively, so a range check and a subtraction are enough.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return static_cast<int>(scancode) - static_cast<int>(SDL_SCANCODE_F1);
  }
  return -1;
}

// F1..F10 give 59..68 alone, 84..93 with Shift, 94..103 with Ctrl and
// 104..113 with Alt; F11 and F12 give 133 and 134, then 135/136, 137/138,
// 139/140 in the same order of modifiers. Alt wins over Ctrl over Shift.
std::uint8_t FunctionKeyScan(int index, std::uint16_t modifiers) {
  int offset = 0;
  // The order of these tests is what ranks the modifiers when several are held.
  if (modifiers & KMOD_LALT) {
    offset = 3;
  } else if (modifiers & KMOD_CTRL) {
    offset = 2;
  } else if (modifiers & KMOD_SHIFT) {
    offset = 1;
  }
  if (index < 10) {
    constexpr int kFirst[] = {59, 84, 94, 104};
    // Ctrl with F3 has offset 2 and index 2, which gives 94 + 2 = 96.
    return static_cast<std::uint8_t>(kFirst[offset] + index);
  }
  // The two keys alternate, so a modifier step is worth 2: Alt with F12 gives 133 + 6 + 1 = 140.
  return static_cast<std::uint8_t>(133 + 2 * offset + (index - 10));
}

// The cursor block between the main keys and the numeric pad.
bool IsGreyCursorKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_INSERT:
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_PAGEUP:
    case SDL_SCANCODE_DELETE:
    case SDL_SCANCODE_END:
    case SDL_SCANCODE_PAGEDOWN:
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_UP:
      return true;
    default:
      return false;
  }
}

// The numeric-pad keys that move the cursor while Num Lock is off.
bool IsPadCursorKey(SDL_Scancode scancode) {
  // SDL orders the pad digits 1 to 9 and then 0, so this range holds all ten. It includes the
  // middle key, which the caller has to sort out itself.
  return (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) ||
         scancode == SDL_SCANCODE_KP_PERIOD;
}

// Ctrl with a letter of the user's layout gives 1..26; with [ \ ] 27..29.
KeyPress ControlStroke(SDL_Keycode key, std::uint8_t scan) {
  // The keycode follows the layout, while scan still tells the key's position. Ctrl with C gives
  // 99 - 97 + 1 = 3.
  if (key >= SDLK_a && key <= SDLK_z) {
    return Stroke(static_cast<std::uint8_t>(key - SDLK_a + 1), scan);
  }
  switch (key) {
    case SDLK_LEFTBRACKET:
      // The same character as Escape; only the scan code tells the two strokes apart.
      return Stroke(27, scan);
    case SDLK_BACKSLASH:
      return Stroke(28, scan);
    case SDLK_RIGHTBRACKET:
      return Stroke(29, scan);
    default:
      // Other keys with Ctrl, digits among them, give no stroke.
      return kSwallow;
  }
}

// Alt with a key of the letter rows or the digit row gives character 0 and
// a code of the key's position.
KeyPress AltStroke(SDL_Scancode scancode, std::uint8_t scan) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return Stroke(0, scan);
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    // SDL puts 0 after 9, so 1 has digit 0 and code 120, while 0 has digit 9 and code 129.
    int digit = static_cast<int>(scancode) - static_cast<int>(SDL_SCANCODE_1);
    return Stroke(0, static_cast<std::uint8_t>(kAltDigitScan + digit));
  }
  if (scancode == SDL_SCANCODE_MINUS) return Stroke(0, kAltMinusScan);
  if (scancode == SDL_SCANCODE_EQUALS) return Stroke(0, kAltEqualsScan);
  return kSwallow;
}

// The bytes of a UTF-8 sequence that starts with lead; 0 when lead cannot start one.
int SequenceLength(unsigned char lead) {
  // The count of leading one bits tells the length: 0xC3 is 11000011, and shifted right by 5 it
  // leaves 110, so two bytes. A continuation byte, 0x80 to 0xBF, matches none of the tests and
  // gives 0.
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

}  // namespace

// clang-format off
std::uint8_t PcScanCode(SDL_Scancode scancode) {
  // The codes stand for key positions, whatever the layout. Several keys share one: Home and the
  // pad's 7 both give 71, and TranslateKeyPress() tells them apart by the character it pairs with
  // the code. Keys outside the table give 0.
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE: return 1;
    case SDL_SCANCODE_1: return 2;
    case SDL_SCANCODE_2: return 3;
    case SDL_SCANCODE_3: return 4;
    case SDL_SCANCODE_4: return 5;
    case SDL_SCANCODE_5: return 6;
    case SDL_SCANCODE_6: return 7;
    case SDL_SCANCODE_7: return 8;
    case SDL_SCANCODE_8: return 9;
    case SDL_SCANCODE_9: return 10;
    case SDL_SCANCODE_0: return 11;
    case SDL_SCANCODE_MINUS: return 12;
    case SDL_SCANCODE_EQUALS: return 13;
    case SDL_SCANCODE_BACKSPACE: return 14;
    case SDL_SCANCODE_TAB: return 15;
    case SDL_SCANCODE_Q: return 16;
    case SDL_SCANCODE_W: return 17;
    case SDL_SCANCODE_E: return 18;
    case SDL_SCANCODE_R: return 19;
    case SDL_SCANCODE_T: return 20;
    case SDL_SCANCODE_Y: return 21;
    case SDL_SCANCODE_U: return 22;
    case SDL_SCANCODE_I: return 23;
    case SDL_SCANCODE_O: return 24;
    case SDL_SCANCODE_P: return 25;
    case SDL_SCANCODE_LEFTBRACKET: return 26;
    case SDL_SCANCODE_RIGHTBRACKET: return 27;
    case SDL_SCANCODE_RETURN: return 28;
    case SDL_SCANCODE_RETURN2: return 28;
    case SDL_SCANCODE_LCTRL: return 29;
    case SDL_SCANCODE_A: return 30;
    case SDL_SCANCODE_S: return 31;
    case SDL_SCANCODE_D: return 32;
    case SDL_SCANCODE_F: return 33;
    case SDL_SCANCODE_G: return 34;
    case SDL_SCANCODE_H: return 35;
    case SDL_SCANCODE_J: return 36;
    case SDL_SCANCODE_K: return 37;
    case SDL_SCANCODE_L: return 38;
    case SDL_SCANCODE_SEMICOLON: return 39;
    case SDL_SCANCODE_APOSTROPHE: return 40;
    case SDL_SCANCODE_GRAVE: return 41;
    case SDL_SCANCODE_LSHIFT: return 42;
    case SDL_SCANCODE_BACKSLASH: return 43;
    case SDL_SCANCODE_NONUSHASH: return 43;
    case SDL_SCANCODE_Z: return 44;
    case SDL_SCANCODE_X: return 45;
    case SDL_SCANCODE_C: return 46;
    case SDL_SCANCODE_V: return 47;
    case SDL_SCANCODE_B: return 48;
    case SDL_SCANCODE_N: return 49;
    case SDL_SCANCODE_M: return 50;
    case SDL_SCANCODE_COMMA: return 51;
    case SDL_SCANCODE_PERIOD: return 52;
    case SDL_SCANCODE_SLASH: return 53;
    case SDL_SCANCODE_RSHIFT: return 54;
    case SDL_SCANCODE_KP_MULTIPLY: return 55;
    case SDL_SCANCODE_LALT: return 56;
    case SDL_SCANCODE_SPACE: return 57;
    case SDL_SCANCODE_CAPSLOCK: return 58;
    case SDL_SCANCODE_F1: return 59;
    case SDL_SCANCODE_F2: return 60;
    case SDL_SCANCODE_F3: return 61;
    case SDL_SCANCODE_F4: return 62;
    case SDL_SCANCODE_F5: return 63;
    case SDL_SCANCODE_F6: return 64;
    case SDL_SCANCODE_F7: return 65;
    case SDL_SCANCODE_F8: return 66;
    case SDL_SCANCODE_F9: return 67;
    case SDL_SCANCODE_F10: return 68;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 69;
    case SDL_SCANCODE_SCROLLLOCK: return 70;
    case SDL_SCANCODE_KP_7: return 71;
    case SDL_SCANCODE_KP_8: return 72;
    case SDL_SCANCODE_KP_9: return 73;
    case SDL_SCANCODE_KP_MINUS: return 74;
    case SDL_SCANCODE_KP_4: return 75;
    case SDL_SCANCODE_KP_5: return 76;
    case SDL_SCANCODE_KP_6: return 77;
    case SDL_SCANCODE_KP_PLUS: return 78;
    case SDL_SCANCODE_KP_1: return 79;
    case SDL_SCANCODE_KP_2: return 80;
    case SDL_SCANCODE_KP_3: return 81;
    case SDL_SCANCODE_KP_0: return 82;
    case SDL_SCANCODE_KP_PERIOD: return 83;
    case SDL_SCANCODE_NONUSBACKSLASH: return 86;
    case SDL_SCANCODE_F11: return 133;
    case SDL_SCANCODE_F12: return 134;
    case SDL_SCANCODE_KP_ENTER: return 28;
    case SDL_SCANCODE_RCTRL: return 29;
    case SDL_SCANCODE_KP_DIVIDE: return 53;
    case SDL_SCANCODE_RALT: return 56;
    case SDL_SCANCODE_HOME: return 71;
    case SDL_SCANCODE_UP: return 72;
    case SDL_SCANCODE_PAGEUP: return 73;
    case SDL_SCANCODE_LEFT: return 75;
    case SDL_SCANCODE_RIGHT: return 77;
    case SDL_SCANCODE_END: return 79;
    case SDL_SCANCODE_DOWN: return 80;
    case SDL_SCANCODE_PAGEDOWN: return 81;
    case SDL_SCANCODE_INSERT: return 82;
    case SDL_SCANCODE_DELETE: return 83;
    default: return 0;
  }
}
// clang-format on

KeyPress TranslateKeyPress(SDL_Scancode scancode, SDL_Keycode key, std::uint16_t modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  // Only the left Alt counts here. On many layouts the right one is AltGr, which composes
  // characters, so a letter pressed with it has to go on to the text route.
  const bool alt = (modifiers & KMOD_LALT) != 0;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool numLock = (modifiers & KMOD_NUM) != 0;
  const std::uint8_t scan = PcScanCode(scancode);

  // Function keys come first because their codes depend on the modifiers, which the plain table in
  // PcScanCode() does not know.
  if (int index = FunctionKeyIndex(scancode); index >= 0) {
    return Stroke(0, FunctionKeyScan(index, modifiers));
  }
  // The prefix as character marks the separate cursor block, whose scan codes equal those of the
  // numeric pad. Modifiers make no difference to these keys.
  if (IsGreyCursorKey(scancode)) return Stroke(kGreyKeyPrefix, scan);
  // With Num Lock on, the pad's digits and period fall through and, without Ctrl or the left Alt,
  // get their character from the text event.
  if (IsPadCursorKey(scancode) && !numLock) {
    // The pad's middle key moves nothing and the old keyboard gave no stroke.
    if (scancode == SDL_SCANCODE_KP_5) return kSwallow;
    return Stroke(0, scan);
  }
  // These keys have fixed characters and are settled before the tests for Ctrl and Alt below,
  // which would otherwise swallow some of them, such as Ctrl with Backspace.
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
      return Stroke(kEscape, scan);
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
      return Stroke(ctrl ? kLineFeed : kEnter, kEnterScan);
    case SDL_SCANCODE_BACKSPACE:
      return Stroke(ctrl ? kDeleteCharacter : kBackspace, scan);
    case SDL_SCANCODE_TAB:
      // Shift with Tab is told from Tab by character 0; the scan code stays 15.
      return Stroke(shift ? 0 : kTab, scan);
    default:
      break;
  }
  // Has to come before the next two lines, or Ctrl and Alt with C would give the stroke of Ctrl
  // with C.
  if (ctrl && alt) return kSwallow;
  if (ctrl) return ControlStroke(key, scan);
  if (alt) return AltStroke(scancode, scan);
  // Character 0 is only a placeholder: KeyJoiner keeps the scan code and takes the character from
  // the text event. Keys that produce no text also end here and so add nothing to the queue.
  return {KeyRoute::Text, {0, scan}};
}

// Asked before KeyJoiner::press(): a press that gives a command here never becomes a stroke.
// Either Alt key counts, unlike in TranslateKeyPress(), and the keys are matched by the user's
// layout.
HostCommand HostCommandOf(SDL_Keycode key, std::uint16_t modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  if (alt && !ctrl && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
    return HostCommand::ToggleFullScreen;
  }
  if (alt && ctrl && key == SDLK_s) return HostCommand::SaveScreenshot;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  // F11 with Shift, Ctrl or Alt gives no command, which leaves those combinations to
  // FunctionKeyScan().
  if (key == SDLK_F11 && !ctrl && !alt && !shift) return HostCommand::ToggleFullScreen;
  if (key == SDLK_PAUSE && !ctrl) return HostCommand::PauseShow;
  return HostCommand::None;
}

bool IsShiftOrLockKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_MODE:
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

std::vector<std::uint8_t> TextToCp437(std::string_view utf8) {
  std::vector<std::uint8_t> codes;
  std::size_t at = 0;
  while (at < utf8.size()) {
    auto lead = static_cast<unsigned char>(utf8[at]);
    int length = SequenceLength(lead);
    // A byte that cannot start a sequence, or a sequence cut off by the end of the text, is passed
    // over one byte at a time, so the loop advances and never reads beyond the end.
    if (length == 0 || at + static_cast<std::size_t>(length) > utf8.size()) {
      ++at;
      continue;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For C3 A9 the lead leaves 3, and 3 shifted left by 6 with 0x29 added is 0xE9, the
    // letter é.
    char32_t character = length == 1 ? lead : lead & (0x7Fu >> length);
    bool wellFormed = true;
    for (int i = 1; i < length; ++i) {
      auto next = static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(i)]);
      if ((next & 0xC0) != 0x80) wellFormed = false;
      character = (character << 6) | (next & 0x3Fu);
    }
    if (!wellFormed) {
      // Only the lead is skipped, so a good character behind it survives: C3 41 still gives A.
      ++at;
      continue;
    }
    at += static_cast<std::size_t>(length);
    // A character for which the conversion gives no code is left out, so the result can be shorter
    // than the text, or empty.
    if (auto code = UnicodeToCp437(character)) codes.push_back(*code);
  }
  return codes;
}

// Records in after_ what the next text event means. A press that gave a stroke or was swallowed
// must not enter the queue a second time through its text.
void KeyJoiner::press(SDL_Scancode scancode, SDL_Keycode key, std::uint16_t modifiers,
                      KeyQueue& keys) {
  KeyPress press = TranslateKeyPress(scancode, key, modifiers);
  switch (press.route) {
    case KeyRoute::Stroke:
      keys.push(press.stroke);
      after_ = After::Drop;
      break;
    case KeyRoute::Swallow:
      after_ = After::Drop;
      break;
    case KeyRoute::Text:
      after_ = After::Take;
      // Nothing is queued yet; text() pushes the character together with this scan code.
      scan_ = press.stroke.scan;
      break;
  }
}

void KeyJoiner::text(std::string_view utf8, KeyQueue& keys) {
  // The decision is used up by one text event. Further text without a press between is taken as
  // unrelated and queued with scan code 0.
  After after = std::exchange(after_, After::Unrelated);
  if (after == After::Drop) return;
  std::vector<std::uint8_t> codes = TextToCp437(utf8);
  // A press that composed several characters gives its scan code to none.
  std::uint8_t scan = after == After::Take && codes.size() == 1 ? scan_ : 0;
  for (std::uint8_t code : codes) keys.push({code, scan});
}

}  // namespace orbivane::platform::window
