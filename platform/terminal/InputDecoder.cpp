/*
 * Turns the bytes a terminal sends into the key strokes of a PC keyboard. feed passes each byte to
 * the handler of the current state, and the state outlives the call, so a sequence or character
 * may be split over several reads. Escape sequences gather in pending_ without their leading ESC
 * until a final byte comes, and KeyOfSequence then looks up the key. An ESC alone looks just like
 * the start of a sequence, so only time can settle it: the caller has to call expire once deadline
 * has passed.
 */
#include "platform/terminal/InputDecoder.h"

#include <charconv>

#include "platform/font/Font.h"

namespace orbivane::platform::terminal {
namespace {

constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kDelete = 0x7F;
// No key's sequence is longer; a longer one is still read to its end.
constexpr std::size_t kLongestSequence = 16;

// Only one modifier counts: Alt wins over Control, and Control over Shift.
std::uint8_t Pick(Modifiers modifiers, int plain, int shift, int control, int alt) {
  int code = modifiers.alt ? alt : modifiers.control ? control : modifiers.shift ? shift : plain;
  return static_cast<std::uint8_t>(code);
}

bool IsFinal(std::uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7E;
}
bool IsParameterOrIntermediate(std::uint8_t byte) {
  return byte >= 0x20 && byte <= 0x3F;
}

// The numbers of a sequence's parameters "1;5"; nothing when it holds
// anything else (private markers, intermediates) or more than two.
struct Parameters {
  int count = 0;
  // A number left out reads as 1, which as a modifier parameter means nothing held.
  int values[2] = {1, 1};
};

// Takes one field per turn up to the next semicolon. "1;5" gives count 2 with 1 and 5, ";5" gives
// the same, and an empty text gives count 0 with both values still 1. A third field is refused at
// the top of the loop.
std::optional<Parameters> ParseParameters(std::string_view text) {
  Parameters parameters;
  if (text.empty()) return parameters;
  for (;;) {
    if (parameters.count == 2) return std::nullopt;
    std::size_t end = text.find(';');
    std::string_view field = text.substr(0, end);
    int value = 1;
    if (!field.empty()) {
      auto [rest, problem] = std::from_chars(field.data(), field.data() + field.size(), value);
      // from_chars stops at the first character that is no digit, so "?25" or "5$" fails here, as
      // does a number too large for an int.
      if (problem != std::errc{} || rest != field.data() + field.size()) return std::nullopt;
    }
    parameters.values[parameters.count++] = value;
    if (end == std::string_view::npos) return parameters;
    text.remove_prefix(end + 1);
  }
}

std::optional<KeyStroke> Extended(std::uint8_t scan) {
  // The lookup tables answer 0 for no key; it must not reach the queue as an empty stroke.
  if (scan == 0) return std::nullopt;
  return KeyStroke{0, scan};
}

}  // namespace

// clang-format off
NamedKey KeyOfCsiFinal(char final) {
  switch (final) {
    case 'A': return NamedKey::Up;
    case 'B': return NamedKey::Down;
    case 'C': return NamedKey::Right;
    case 'D': return NamedKey::Left;
    case 'H': return NamedKey::Home;
    case 'F': return NamedKey::End;
    case 'P': return NamedKey::F1;
    case 'Q': return NamedKey::F2;
    case 'R': return NamedKey::F3;
    case 'S': return NamedKey::F4;
    case 'Z': return NamedKey::BackTab;
    default: return NamedKey::None;
  }
}
// clang-format on

// clang-format off
NamedKey KeyOfTildeNumber(int number) {
  // Home and End have two numbers each because terminals differ in which they send. The numbers
  // skipped in the list, such as 16 and 22, give no key.
  switch (number) {
    case 1: return NamedKey::Home;
    case 2: return NamedKey::Insert;
    case 3: return NamedKey::Delete;
    case 4: return NamedKey::End;
    case 5: return NamedKey::PageUp;
    case 6: return NamedKey::PageDown;
    case 7: return NamedKey::Home;
    case 8: return NamedKey::End;
    case 11: return NamedKey::F1;
    case 12: return NamedKey::F2;
    case 13: return NamedKey::F3;
    case 14: return NamedKey::F4;
    case 15: return NamedKey::F5;
    case 17: return NamedKey::F6;
    case 18: return NamedKey::F7;
    case 19: return NamedKey::F8;
    case 20: return NamedKey::F9;
    case 21: return NamedKey::F10;
    case 23: return NamedKey::F11;
    case 24: return NamedKey::F12;
    default: return NamedKey::None;
  }
}
// clang-format on

// The finals of SS3 are those of CSI but for back-tab.
NamedKey KeyOfSs3Final(char final) {
  return final == 'Z' ? NamedKey::None : KeyOfCsiFinal(final);
}

// clang-format off
NamedKey KeyOfLinuxFunction(char final) {
  switch (final) {
    case 'A': return NamedKey::F1;
    case 'B': return NamedKey::F2;
    case 'C': return NamedKey::F3;
    case 'D': return NamedKey::F4;
    case 'E': return NamedKey::F5;
    default: return NamedKey::None;
  }
}
// clang-format on

Modifiers ModifiersOfParameter(int parameter) {
  // The parameter is 1 plus a sum of bits: 1 for Shift, 2 for Alt, 4 for Control. So 5 is Control
  // and 6 is Shift with Control. A fourth bit, 8, is accepted and ignored, so 9 reads as nothing
  // held.
  if (parameter < 1 || parameter > 16) return {};
  int bits = parameter - 1;
  return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// clang-format off
std::uint8_t ScanCodeOf(NamedKey key, Modifiers modifiers) {
  Modifiers m = modifiers;
  // The cursor keys give the same code with Shift as alone, while the function keys have a code of
  // their own for each modifier. Up with Control gives 141, F1 with Shift 84.
  switch (key) {
    case NamedKey::Up: return Pick(m, 72, 72, 141, 152);
    case NamedKey::Down: return Pick(m, 80, 80, 145, 160);
    case NamedKey::Right: return Pick(m, 77, 77, 116, 157);
    case NamedKey::Left: return Pick(m, 75, 75, 115, 155);
    case NamedKey::Home: return Pick(m, 71, 71, 119, 151);
    case NamedKey::End: return Pick(m, 79, 79, 117, 159);
    case NamedKey::PageUp: return Pick(m, 73, 73, 132, 153);
    case NamedKey::PageDown: return Pick(m, 81, 81, 118, 161);
    case NamedKey::Insert: return Pick(m, 82, 82, 146, 162);
    case NamedKey::Delete: return Pick(m, 83, 83, 147, 163);
    case NamedKey::F1: return Pick(m, 59, 84, 94, 104);
    case NamedKey::F2: return Pick(m, 60, 85, 95, 105);
    case NamedKey::F3: return Pick(m, 61, 86, 96, 106);
    case NamedKey::F4: return Pick(m, 62, 87, 97, 107);
    case NamedKey::F5: return Pick(m, 63, 88, 98, 108);
    case NamedKey::F6: return Pick(m, 64, 89, 99, 109);
    case NamedKey::F7: return Pick(m, 65, 90, 100, 110);
    case NamedKey::F8: return Pick(m, 66, 91, 101, 111);
    case NamedKey::F9: return Pick(m, 67, 92, 102, 112);
    case NamedKey::F10: return Pick(m, 68, 93, 103, 113);
    case NamedKey::F11: return Pick(m, 133, 135, 137, 139);
    case NamedKey::F12: return Pick(m, 134, 136, 138, 140);
    // Shift is already part of this key, so the modifiers change nothing.
    case NamedKey::BackTab: return 15;
    case NamedKey::None: return 0;
  }
  return 0;
}
// clang-format on

// clang-format off
std::uint8_t AltScanCodeOf(char character) {
  // Letters give their make codes and the digit row runs from 120 to 131. Only small letters are
  // listed; KeyOfSequence folds capitals before it asks.
  switch (character) {
    case 'q': return 16;
    case 'w': return 17;
    case 'e': return 18;
    case 'r': return 19;
    case 't': return 20;
    case 'y': return 21;
    case 'u': return 22;
    case 'i': return 23;
    case 'o': return 24;
    case 'p': return 25;
    case 'a': return 30;
    case 's': return 31;
    case 'd': return 32;
    case 'f': return 33;
    case 'g': return 34;
    case 'h': return 35;
    case 'j': return 36;
    case 'k': return 37;
    case 'l': return 38;
    case 'z': return 44;
    case 'x': return 45;
    case 'c': return 46;
    case 'v': return 47;
    case 'b': return 48;
    case 'n': return 49;
    case 'm': return 50;
    case '1': return 120;
    case '2': return 121;
    case '3': return 122;
    case '4': return 123;
    case '5': return 124;
    case '6': return 125;
    case '7': return 126;
    case '8': return 127;
    case '9': return 128;
    case '0': return 129;
    case '-': return 130;
    case '=': return 131;
    default: return 0;
  }
}
// clang-format on

std::optional<KeyStroke> KeyOfSequence(std::string_view sequence) {
  // The sequence comes without its ESC. A single character means Alt with that key; longer ones
  // start with their introducer and end with their final byte.
  if (sequence.empty()) return std::nullopt;
  if (sequence.size() == 1) {
    char only = sequence[0];
    if (static_cast<std::uint8_t>(only) == kDelete) return KeyStroke{0, 14};
    // Alt with a capital letter gives the same key as with a small one.
    if (only >= 'A' && only <= 'Z') only = static_cast<char>(only - 'A' + 'a');
    return Extended(AltScanCodeOf(only));
  }
  char introducer = sequence[0];
  char final = sequence.back();
  // "[[A" is F1 on the Linux console. It has to be caught before the general case, which would
  // take the second bracket for a parameter and refuse it.
  if (introducer == '[' && sequence.size() == 3 && sequence[1] == '[') {
    return Extended(ScanCodeOf(KeyOfLinuxFunction(final), {}));
  }
  if (introducer != '[' && introducer != 'O') return std::nullopt;
  // Without parameters ESC [ P is no F1 (that is ESC O P, or ESC [ 1 ; n P).
  if (sequence == "[P") return kPauseKey;
  // Cuts off the introducer and the final, so "[1;5A" leaves "1;5". At least two characters are
  // certain here, so the length cannot go below zero.
  std::optional<Parameters> parameters = ParseParameters(sequence.substr(1, sequence.size() - 2));
  if (!parameters) return std::nullopt;
  const int* values = parameters->values;
  if (introducer == 'O') {
    // The modifier may stand alone or after another number, so the last one counts: "O5P" and
    // "O1;5P" both give F1 with Control, 94.
    int modifier = parameters->count == 0 ? 1 : values[parameters->count - 1];
    return Extended(ScanCodeOf(KeyOfSs3Final(final), ModifiersOfParameter(modifier)));
  }
  if (final == '~') {
    // The default of 1 would otherwise turn a bare "[~" into Home.
    if (parameters->count == 0) return std::nullopt;
    // "[3;5~" is Delete with Control, which gives 147.
    return Extended(ScanCodeOf(KeyOfTildeNumber(values[0]), ModifiersOfParameter(values[1])));
  }
  // ESC [ 1 ; 5 A: the first number is always 1, the second the modifiers.
  if (parameters->count >= 1 && values[0] != 1) return std::nullopt;
  // "[A" has no numbers and uses the defaults, giving 72; "[1;5A" gives 141.
  return Extended(ScanCodeOf(KeyOfCsiFinal(final), ModifiersOfParameter(values[1])));
}

void InputDecoder::reset() {
  // The value and lower bound of a UTF-8 character need no clearing, as each lead byte sets them
  // anew.
  state_ = State::Ground;
  pending_.clear();
  overlong_ = false;
  utf8Left_ = 0;
}

void InputDecoder::feed(std::span<const std::uint8_t> bytes, DecoderClock::time_point now,
                        KeyQueue& keys) {
  for (std::uint8_t byte : bytes) {
    // Each byte starts the wait again, so a slow sequence expires only after a gap between bytes,
    // not by its total length.
    lastByte_ = now;
    switch (state_) {
      case State::Ground:
        ground(byte, keys);
        break;
      case State::Escape:
        escape(byte, keys);
        break;
      case State::Sequence:
        sequence(byte, keys);
        break;
      case State::Utf8:
        utf8(byte, keys);
        break;
    }
  }
}

void InputDecoder::ground(std::uint8_t byte, KeyQueue& keys) {
  if (byte == kEscape) {
    state_ = State::Escape;
    return;
  }
  if (byte == 0) {
    // Ctrl+Space and Ctrl+@: the PC's Ctrl+2, an extended key.
    keys.push({0, 3});
    return;
  }
  if (byte == kDelete) {
    // The Backspace key of a terminal sends DEL; a PC's gives 8.
    keys.push({8, 0});
    return;
  }
  if (byte < 0x80) {
    // The terminal sends a character and not a key, so the scan code stays 0.
    keys.push({byte, 0});
    return;
  }
  // The range of the lead byte gives the number of bytes to come, and the lower bound is the
  // smallest value that needs that many. C0, C1 and F5 upward can start no valid character.
  if (byte >= 0xC2 && byte <= 0xDF) {
    utf8Left_ = 1;
    utf8Value_ = byte & 0x1Fu;
    utf8Least_ = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8Left_ = 2;
    utf8Value_ = byte & 0x0Fu;
    utf8Least_ = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8Left_ = 3;
    utf8Value_ = byte & 0x07u;
    utf8Least_ = 0x10000;
  } else {
    return;  // a byte no UTF-8 character starts with
  }
  state_ = State::Utf8;
}

void InputDecoder::escape(std::uint8_t byte, KeyQueue& keys) {
  if (byte == kEscape) {
    // Esc twice: the first one was the key; the second may start a sequence.
    keys.push({kEscape, 0});
    return;
  }
  if (byte == '[' || byte == 'O') {
    // The introducer is kept as the first character because KeyOfSequence tells the two kinds
    // apart by it.
    pending_.assign(1, static_cast<char>(byte));
    state_ = State::Sequence;
    return;
  }
  if ((byte >= 0x20 && byte < 0x7F) || byte == kDelete) {
    // A character straight after ESC is how a terminal sends Alt with that key; ESC and x gives
    // scan code 45.
    if (auto key = KeyOfSequence(std::string(1, static_cast<char>(byte)))) keys.push(*key);
  }
  reset();
}

void InputDecoder::sequence(std::uint8_t byte, KeyQueue& keys) {
  if (byte == kEscape) {
    // A new ESC abandons the unfinished sequence without a stroke and begins another.
    reset();
    state_ = State::Escape;
    return;
  }
  // The Linux console's function keys: ESC [ [ and one more letter.
  bool linuxFunction = pending_.size() == 2 && pending_ == "[[";
  // The bracket also lies in the range of final bytes, so this test must come before IsFinal or
  // the Linux function keys would end one byte early.
  if (pending_ == "[" && byte == '[') {
    pending_.push_back('[');
    return;
  }
  // After "[[" a digit or sign ends the sequence too, instead of being gathered as a parameter.
  if (IsFinal(byte) || (linuxFunction && byte >= 0x20 && byte < 0x7F)) {
    pending_.push_back(static_cast<char>(byte));
    finishSequence(keys);
    return;
  }
  if (IsParameterOrIntermediate(byte)) {
    if (pending_.size() < kLongestSequence) {
      pending_.push_back(static_cast<char>(byte));
    } else {
      // The excess is dropped but the state stays, so the tail of a long sequence is not typed as
      // text.
      overlong_ = true;
    }
    return;
  }
  // A control code or a byte above ASCII breaks the sequence off; the byte
  // itself was typed on its own.
  reset();
  // The reset has to come first, since ground may itself begin a UTF-8 character and set the
  // state.
  ground(byte, keys);
}

void InputDecoder::finishSequence(KeyQueue& keys) {
  // The text of an overlong sequence is cut short and could pass for a different key, so it gives
  // none.
  if (!overlong_) {
    if (auto key = KeyOfSequence(pending_)) keys.push(*key);
  }
  reset();
}

void InputDecoder::utf8(std::uint8_t byte, KeyQueue& keys) {
  if ((byte & 0xC0u) != 0x80u) {
    reset();
    // The broken character is dropped, but this byte gets its full meaning, even as an ESC that
    // starts a sequence.
    ground(byte, keys);
    return;
  }
  utf8Value_ = (utf8Value_ << 6) | (byte & 0x3Fu);
  if (--utf8Left_ > 0) return;
  char32_t value = utf8Value_;
  // Refuses overlong forms, values past the end of Unicode, and surrogates.
  bool valid = value >= utf8Least_ && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
  reset();
  if (!valid) return;
  // A character that code page 437 lacks gives no stroke.
  if (auto code = UnicodeToCp437(value)) keys.push({*code, 0});
}

void InputDecoder::expire(DecoderClock::time_point now, KeyQueue& keys) {
  // A call at exactly the deadline already counts as expired, so a caller that wakes on time need
  // not wait again.
  if (state_ == State::Ground || now < lastByte_ + kEscapeWait) return;
  // Only a lone ESC becomes a key; an unfinished sequence or character is dropped.
  if (state_ == State::Escape) keys.push({kEscape, 0});
  reset();
}

std::optional<DecoderClock::time_point> InputDecoder::deadline() const {
  // In Ground nothing is pending, so there is no time by which expire must be called.
  if (state_ == State::Ground) return std::nullopt;
  return lastByte_ + kEscapeWait;
}

}  // namespace orbivane::platform::terminal
