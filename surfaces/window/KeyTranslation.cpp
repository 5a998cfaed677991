#include "surfaces/window/KeyTranslation.h"

#include <utility>
#include <vector>

#include "platform/keys/PressRule.h"
#include "platform/keys/Utf8.h"

namespace orbivane::platform::window {
namespace {

// The numeric-pad keys that move the cursor while Num Lock is off.
bool IsPadCursorKey(SDL_Scancode scancode) {
  return (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) ||
         scancode == SDL_SCANCODE_KP_PERIOD;
}

// The letter or [ \ ] of the user's layout that a key code names, for Ctrl;
// the key codes of these keys are their characters.
char LayoutCharacterForCtrl(SDL_Keycode key) {
  bool letter = key >= SDLK_a && key <= SDLK_z;
  bool bracket = key == SDLK_LEFTBRACKET || key == SDLK_BACKSLASH || key == SDLK_RIGHTBRACKET;
  return letter || bracket ? static_cast<char>(key) : '\0';
}

}  // namespace

// clang-format off
std::string_view PcKeyNameOf(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE: return "Escape";
    case SDL_SCANCODE_1: return "Digit1";
    case SDL_SCANCODE_2: return "Digit2";
    case SDL_SCANCODE_3: return "Digit3";
    case SDL_SCANCODE_4: return "Digit4";
    case SDL_SCANCODE_5: return "Digit5";
    case SDL_SCANCODE_6: return "Digit6";
    case SDL_SCANCODE_7: return "Digit7";
    case SDL_SCANCODE_8: return "Digit8";
    case SDL_SCANCODE_9: return "Digit9";
    case SDL_SCANCODE_0: return "Digit0";
    case SDL_SCANCODE_MINUS: return "Minus";
    case SDL_SCANCODE_EQUALS: return "Equal";
    case SDL_SCANCODE_BACKSPACE: return "Backspace";
    case SDL_SCANCODE_TAB: return "Tab";
    case SDL_SCANCODE_Q: return "KeyQ";
    case SDL_SCANCODE_W: return "KeyW";
    case SDL_SCANCODE_E: return "KeyE";
    case SDL_SCANCODE_R: return "KeyR";
    case SDL_SCANCODE_T: return "KeyT";
    case SDL_SCANCODE_Y: return "KeyY";
    case SDL_SCANCODE_U: return "KeyU";
    case SDL_SCANCODE_I: return "KeyI";
    case SDL_SCANCODE_O: return "KeyO";
    case SDL_SCANCODE_P: return "KeyP";
    case SDL_SCANCODE_LEFTBRACKET: return "BracketLeft";
    case SDL_SCANCODE_RIGHTBRACKET: return "BracketRight";
    case SDL_SCANCODE_RETURN: return "Enter";
    case SDL_SCANCODE_RETURN2: return "Enter";
    case SDL_SCANCODE_LCTRL: return "ControlLeft";
    case SDL_SCANCODE_A: return "KeyA";
    case SDL_SCANCODE_S: return "KeyS";
    case SDL_SCANCODE_D: return "KeyD";
    case SDL_SCANCODE_F: return "KeyF";
    case SDL_SCANCODE_G: return "KeyG";
    case SDL_SCANCODE_H: return "KeyH";
    case SDL_SCANCODE_J: return "KeyJ";
    case SDL_SCANCODE_K: return "KeyK";
    case SDL_SCANCODE_L: return "KeyL";
    case SDL_SCANCODE_SEMICOLON: return "Semicolon";
    case SDL_SCANCODE_APOSTROPHE: return "Quote";
    case SDL_SCANCODE_GRAVE: return "Backquote";
    case SDL_SCANCODE_LSHIFT: return "ShiftLeft";
    case SDL_SCANCODE_BACKSLASH: return "Backslash";
    case SDL_SCANCODE_NONUSHASH: return "Backslash";
    case SDL_SCANCODE_Z: return "KeyZ";
    case SDL_SCANCODE_X: return "KeyX";
    case SDL_SCANCODE_C: return "KeyC";
    case SDL_SCANCODE_V: return "KeyV";
    case SDL_SCANCODE_B: return "KeyB";
    case SDL_SCANCODE_N: return "KeyN";
    case SDL_SCANCODE_M: return "KeyM";
    case SDL_SCANCODE_COMMA: return "Comma";
    case SDL_SCANCODE_PERIOD: return "Period";
    case SDL_SCANCODE_SLASH: return "Slash";
    case SDL_SCANCODE_RSHIFT: return "ShiftRight";
    case SDL_SCANCODE_KP_MULTIPLY: return "NumpadMultiply";
    case SDL_SCANCODE_LALT: return "AltLeft";
    case SDL_SCANCODE_SPACE: return "Space";
    case SDL_SCANCODE_CAPSLOCK: return "CapsLock";
    case SDL_SCANCODE_F1: return "F1";
    case SDL_SCANCODE_F2: return "F2";
    case SDL_SCANCODE_F3: return "F3";
    case SDL_SCANCODE_F4: return "F4";
    case SDL_SCANCODE_F5: return "F5";
    case SDL_SCANCODE_F6: return "F6";
    case SDL_SCANCODE_F7: return "F7";
    case SDL_SCANCODE_F8: return "F8";
    case SDL_SCANCODE_F9: return "F9";
    case SDL_SCANCODE_F10: return "F10";
    case SDL_SCANCODE_NUMLOCKCLEAR: return "NumLock";
    case SDL_SCANCODE_SCROLLLOCK: return "ScrollLock";
    case SDL_SCANCODE_KP_7: return "Numpad7";
    case SDL_SCANCODE_KP_8: return "Numpad8";
    case SDL_SCANCODE_KP_9: return "Numpad9";
    case SDL_SCANCODE_KP_MINUS: return "NumpadSubtract";
    case SDL_SCANCODE_KP_4: return "Numpad4";
    case SDL_SCANCODE_KP_5: return "Numpad5";
    case SDL_SCANCODE_KP_6: return "Numpad6";
    case SDL_SCANCODE_KP_PLUS: return "NumpadAdd";
    case SDL_SCANCODE_KP_1: return "Numpad1";
    case SDL_SCANCODE_KP_2: return "Numpad2";
    case SDL_SCANCODE_KP_3: return "Numpad3";
    case SDL_SCANCODE_KP_0: return "Numpad0";
    case SDL_SCANCODE_KP_PERIOD: return "NumpadDecimal";
    case SDL_SCANCODE_NONUSBACKSLASH: return "IntlBackslash";
    case SDL_SCANCODE_F11: return "F11";
    case SDL_SCANCODE_F12: return "F12";
    case SDL_SCANCODE_KP_ENTER: return "NumpadEnter";
    case SDL_SCANCODE_RCTRL: return "ControlRight";
    case SDL_SCANCODE_KP_DIVIDE: return "NumpadDivide";
    case SDL_SCANCODE_RALT: return "AltRight";
    case SDL_SCANCODE_HOME: return "Home";
    case SDL_SCANCODE_UP: return "ArrowUp";
    case SDL_SCANCODE_PAGEUP: return "PageUp";
    case SDL_SCANCODE_LEFT: return "ArrowLeft";
    case SDL_SCANCODE_RIGHT: return "ArrowRight";
    case SDL_SCANCODE_END: return "End";
    case SDL_SCANCODE_DOWN: return "ArrowDown";
    case SDL_SCANCODE_PAGEDOWN: return "PageDown";
    case SDL_SCANCODE_INSERT: return "Insert";
    case SDL_SCANCODE_DELETE: return "Delete";
    default: return {};
  }
}
// clang-format on

const keys::PcKey* PcKeyOf(SDL_Scancode scancode) {
  std::string_view name = PcKeyNameOf(scancode);
  return name.empty() ? nullptr : keys::PcKeyNamed(name);
}

std::uint8_t PcScanCode(SDL_Scancode scancode) {
  const keys::PcKey* pc = PcKeyOf(scancode);
  return pc == nullptr ? 0 : pc->scan;
}

KeyPress TranslateKeyPress(SDL_Scancode scancode, SDL_Keycode key, std::uint16_t modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool numLock = (modifiers & KMOD_NUM) != 0;
  keys::HostPress press;
  press.key = PcKeyOf(scancode);
  press.held = {(modifiers & KMOD_SHIFT) != 0, ctrl, (modifiers & KMOD_LALT) != 0};
  press.padMoves = IsPadCursorKey(scancode) && !numLock;
  press.layoutCharacter = ctrl ? LayoutCharacterForCtrl(key) : '\0';
  return keys::DecidePress(press);
}

HostCommand HostCommandOf(SDL_Keycode key, std::uint16_t modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  if (alt && !ctrl && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
    return HostCommand::ToggleFullScreen;
  }
  if (alt && ctrl && key == SDLK_s) return HostCommand::SaveScreenshot;
  if (alt && ctrl && key == SDLK_r) return HostCommand::ToggleRecording;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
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
      scan_ = press.stroke.scan;
      break;
  }
}

void KeyJoiner::text(std::string_view utf8, KeyQueue& keys) {
  After after = std::exchange(after_, After::Unrelated);
  if (after == After::Drop) return;
  std::vector<std::uint8_t> codes = keys::TextToCp437(utf8);
  // A press that composed several characters gives its scan code to none.
  std::uint8_t scan = after == After::Take && codes.size() == 1 ? scan_ : 0;
  for (std::uint8_t code : codes) keys.push({code, scan});
}

}  // namespace orbivane::platform::window
