#pragma once

// The keys in what a terminal sends: ordinary bytes, UTF-8 characters and
// the escape sequences of xterm-compatible terminals, as the key strokes of
// a PC keyboard. The decoder never waits by itself: an unfinished sequence
// gets a deadline once the terminal is found with nothing more to read, and
// inputQuiet() ends it once that has passed.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/keys/Utf8.h"

namespace orbivane::platform::terminal {

// How long an Esc waits for the rest of a sequence, counted from when the
// terminal had nothing more to read, before it is the Esc key.
inline constexpr auto kEscapeWait = std::chrono::milliseconds(25);

// The keys that escape sequences name.
enum class NamedKey {
  None,
  Up,
  Down,
  Right,
  Left,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  BackTab,
};

// Held with a key, as the modifier parameter of a sequence gives them.
struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool control = false;
};

// The key of a CSI sequence's final byte (ESC [ 1 ; 5 A), of the number of
// a sequence ending in '~' (ESC [ 5 ~), of an SS3 sequence's final byte
// (ESC O P), of the Linux console's ESC [ [ A; None when it names no key.
NamedKey KeyOfCsiFinal(char final);
NamedKey KeyOfTildeNumber(int number);
NamedKey KeyOfSs3Final(char final);
NamedKey KeyOfLinuxFunction(char final);
// The modifier parameter: 1 + shift 1 + alt 2 + control 4.
Modifiers ModifiersOfParameter(int parameter);
// The PC scan code of a key with its modifiers, 0 for none.
std::uint8_t ScanCodeOf(NamedKey key, Modifiers modifiers);
// The scan code Alt gives with a letter, digit, '-' or '='; 0 for none.
std::uint8_t AltScanCodeOf(char character);

// The Pause key, which the Linux console sends as ESC [ P. A PC never put
// it in its keyboard buffer: the terminal display keeps it for itself, and
// this stroke, whose scan code no key has, only stands for it on the way.
inline constexpr KeyStroke kPauseKey{0, 0xFF};

// The key of a whole escape sequence, given without its ESC ("[1;5A").
std::optional<KeyStroke> KeyOfSequence(std::string_view sequence);

class InputDecoder {
 public:
  // Bytes as read from the terminal.
  void feed(std::span<const std::uint8_t> bytes, KeyQueue& keys);
  // The terminal was found with nothing more to read at now. An unfinished
  // sequence waits kEscapeWait from the first such time after its last
  // byte, then ends: a lone Esc is the Esc key, anything else is dropped.
  // So bytes that were waiting to be read always finish the sequence they
  // belong to, however late the program reads them: only an Esc that came
  // alone is ever the Esc key.
  void inputQuiet(MonotonicClock::time_point now, KeyQueue& keys);
  // A sequence or character has begun and not ended: its next bytes are to
  // be read even when no key is wanted.
  bool unfinished() const { return state_ != State::Ground; }
  // When the unfinished sequence ends, once its wait has begun.
  std::optional<MonotonicClock::time_point> deadline() const;

 private:
  enum class State { Ground, Escape, Sequence, Utf8 };
  void ground(std::uint8_t byte, KeyQueue& keys);
  void escape(std::uint8_t byte, KeyQueue& keys);
  void sequence(std::uint8_t byte, KeyQueue& keys);
  void utf8(std::uint8_t byte, KeyQueue& keys);
  void finishSequence(KeyQueue& keys);
  void reset();

  State state_ = State::Ground;
  std::string pending_;    // the sequence so far, without its ESC
  bool overlong_ = false;  // longer than any key's: dropped at its end
  keys::Utf8Reader utf8_;
  // The first time the terminal was found with nothing more to read since
  // the last byte; none while bytes come or may be waiting.
  std::optional<MonotonicClock::time_point> quietSince_;
};

}  // namespace orbivane::platform::terminal
