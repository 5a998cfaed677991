#pragma once

// How the window's host keys become the old keyboard's key strokes. Pure
// functions of the key and its modifiers, so they can be tested as tables;
// the window keeps the little state that joins a key press to the text it
// produces.

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <string_view>

#include "platform/Keyboard.h"
#include "platform/keys/PcKeys.h"
#include "platform/keys/PressRule.h"

namespace orbivane::platform::window {

// The old keyboard's key at the host key's position, by its name in the
// table of PC keys; empty, and nullptr, for a key the old keyboard did not have.
std::string_view PcKeyNameOf(SDL_Scancode scancode);
const keys::PcKey* PcKeyOf(SDL_Scancode scancode);
// The make code of that key; 0 for none.
std::uint8_t PcScanCode(SDL_Scancode scancode);

// Stroke: the press alone makes the stroke, and text input that the host
// sends for the same press is dropped. Text: the character follows as text
// input, so that it follows the user's layout. Swallow: the old keyboard
// gives nothing, and text input for the same press is dropped.
using KeyRoute = keys::PressRoute;
using KeyPress = keys::PressOutcome;

// modifiers is an SDL_Keymod mask. Right Alt counts as AltGr, which makes
// text, and not as Alt.
KeyPress TranslateKeyPress(SDL_Scancode scancode, SDL_Keycode key, std::uint16_t modifiers);

// Key combinations the window keeps for itself; they never reach the program.
enum class HostCommand {
  None,
  ToggleFullScreen,  // Alt+Enter, F11
  SaveScreenshot,    // Ctrl+Alt+S
  ToggleRecording,   // Ctrl+Alt+R
  PauseShow,         // Pause (with Ctrl it is Break, which is the program's)
};

HostCommand HostCommandOf(SDL_Keycode key, std::uint16_t modifiers);

// Keys that only change the state of the keyboard (Shift, Ctrl, Alt, the
// lock keys): on their own they do not end a pause.
bool IsShiftOrLockKey(SDL_Scancode scancode);

// Joins each key press to the text input that the host sends for it, so
// that one press gives one stroke: a press that makes its stroke alone drops
// its text, a press that leaves its character to the text lends it its scan
// code. Hosts send a press's text right after the press.
class KeyJoiner {
 public:
  // Pushes the stroke that the press makes alone, if any.
  void press(SDL_Scancode scancode, SDL_Keycode key, std::uint16_t modifiers, KeyQueue& keys);
  // The window kept the press for itself: its text is dropped too.
  void pressKeptByHost() { after_ = After::Drop; }
  void text(std::string_view utf8, KeyQueue& keys);
  // Any other host event: a text that follows belongs to no press.
  void other() { after_ = After::Unrelated; }

 private:
  enum class After { Unrelated, Take, Drop };
  After after_ = After::Unrelated;
  std::uint8_t scan_ = 0;
};

}  // namespace orbivane::platform::window
