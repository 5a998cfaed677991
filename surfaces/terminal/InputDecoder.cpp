#include "surfaces/terminal/InputDecoder.h"

#include <charconv>

#include "platform/font/Font.h"
#include "platform/keys/PcKeys.h"

namespace orbivane::platform::terminal {
namespace {

constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kDelete = 0x7F;
// No key's sequence is longer; a longer one is still read to its end.
constexpr std::size_t kLongestSequence = 16;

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
  int values[2] = {1, 1};
};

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
      if (problem != std::errc{} || rest != field.data() + field.size()) return std::nullopt;
    }
    parameters.values[parameters.count++] = value;
    if (end == std::string_view::npos) return parameters;
    text.remove_prefix(end + 1);
  }
}

std::optional<KeyStroke> Extended(std::uint8_t scan) {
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
  if (parameter < 1 || parameter > 16) return {};
  int bits = parameter - 1;
  return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

namespace {

// The name of the key in the table of PC keys.
// clang-format off
std::string_view PcKeyNameOf(NamedKey key) {
  switch (key) {
    case NamedKey::Up: return "ArrowUp";
    case NamedKey::Down: return "ArrowDown";
    case NamedKey::Right: return "ArrowRight";
    case NamedKey::Left: return "ArrowLeft";
    case NamedKey::Home: return "Home";
    case NamedKey::End: return "End";
    case NamedKey::PageUp: return "PageUp";
    case NamedKey::PageDown: return "PageDown";
    case NamedKey::Insert: return "Insert";
    case NamedKey::Delete: return "Delete";
    case NamedKey::F1: return "F1";
    case NamedKey::F2: return "F2";
    case NamedKey::F3: return "F3";
    case NamedKey::F4: return "F4";
    case NamedKey::F5: return "F5";
    case NamedKey::F6: return "F6";
    case NamedKey::F7: return "F7";
    case NamedKey::F8: return "F8";
    case NamedKey::F9: return "F9";
    case NamedKey::F10: return "F10";
    case NamedKey::F11: return "F11";
    case NamedKey::F12: return "F12";
    case NamedKey::BackTab: return "Tab";
    case NamedKey::None: return {};
  }
  return {};
}
// clang-format on

}  // namespace

std::uint8_t ScanCodeOf(NamedKey key, Modifiers modifiers) {
  const keys::PcKey* pc = keys::PcKeyNamed(PcKeyNameOf(key));
  if (pc == nullptr) return 0;
  // Back-tab is the terminal's name for Shift with Tab.
  if (key == NamedKey::BackTab) return pc->shift.scan;
  return keys::StrokeOf(*pc, {modifiers.shift, modifiers.control, modifiers.alt}).scan;
}

// Alt gives an extended code with the keys of the letters and of the digit
// row; with the others nothing, or a character of their own.
std::uint8_t AltScanCodeOf(char character) {
  const keys::PcKey* key = keys::PcKeyTyping(character);
  if (key == nullptr || key->alt.character != 0) return 0;
  return key->alt.scan;
}

std::optional<KeyStroke> KeyOfSequence(std::string_view sequence) {
  if (sequence.empty()) return std::nullopt;
  if (sequence.size() == 1) {
    char only = sequence[0];
    if (static_cast<std::uint8_t>(only) == kDelete) return keys::PcKeyNamed("Backspace")->alt;
    // Alt with a capital letter gives the same key as with a small one.
    if (only >= 'A' && only <= 'Z') only = static_cast<char>(only - 'A' + 'a');
    return Extended(AltScanCodeOf(only));
  }
  char introducer = sequence[0];
  char final = sequence.back();
  if (introducer == '[' && sequence.size() == 3 && sequence[1] == '[') {
    return Extended(ScanCodeOf(KeyOfLinuxFunction(final), {}));
  }
  if (introducer != '[' && introducer != 'O') return std::nullopt;
  // Without parameters ESC [ P is no F1 (that is ESC O P, or ESC [ 1 ; n P).
  if (sequence == "[P") return kPauseKey;
  std::optional<Parameters> parameters = ParseParameters(sequence.substr(1, sequence.size() - 2));
  if (!parameters) return std::nullopt;
  const int* values = parameters->values;
  if (introducer == 'O') {
    int modifier = parameters->count == 0 ? 1 : values[parameters->count - 1];
    return Extended(ScanCodeOf(KeyOfSs3Final(final), ModifiersOfParameter(modifier)));
  }
  if (final == '~') {
    if (parameters->count == 0) return std::nullopt;
    return Extended(ScanCodeOf(KeyOfTildeNumber(values[0]), ModifiersOfParameter(values[1])));
  }
  // ESC [ 1 ; 5 A: the first number is always 1, the second the modifiers.
  if (parameters->count >= 1 && values[0] != 1) return std::nullopt;
  return Extended(ScanCodeOf(KeyOfCsiFinal(final), ModifiersOfParameter(values[1])));
}

void InputDecoder::reset() {
  state_ = State::Ground;
  pending_.clear();
  overlong_ = false;
  utf8_.reset();
  quietSince_.reset();
}

void InputDecoder::feed(std::span<const std::uint8_t> bytes, KeyQueue& keys) {
  if (!bytes.empty()) quietSince_.reset();
  for (std::uint8_t byte : bytes) {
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
    keys.push(platform::keys::PcKeyNamed("Digit2")->ctrl);
    return;
  }
  if (byte == kDelete) {
    // The Backspace key of a terminal sends DEL; a PC's gives 8.
    keys.push({8, 0});
    return;
  }
  if (byte < 0x80) {
    keys.push({byte, 0});
    return;
  }
  // A byte no UTF-8 character starts with is dropped.
  if (utf8_.feed(byte) != platform::keys::Utf8Reader::Outcome::Partial) return;
  state_ = State::Utf8;
}

void InputDecoder::escape(std::uint8_t byte, KeyQueue& keys) {
  if (byte == kEscape) {
    // Esc twice: the first one was the key; the second may start a sequence.
    keys.push({kEscape, 0});
    return;
  }
  if (byte == '[' || byte == 'O') {
    pending_.assign(1, static_cast<char>(byte));
    state_ = State::Sequence;
    return;
  }
  if ((byte >= 0x20 && byte < 0x7F) || byte == kDelete) {
    if (auto key = KeyOfSequence(std::string(1, static_cast<char>(byte)))) keys.push(*key);
  }
  reset();
}

void InputDecoder::sequence(std::uint8_t byte, KeyQueue& keys) {
  if (byte == kEscape) {
    reset();
    state_ = State::Escape;
    return;
  }
  // The Linux console's function keys: ESC [ [ and one more letter.
  bool linuxFunction = pending_.size() == 2 && pending_ == "[[";
  if (pending_ == "[" && byte == '[') {
    pending_.push_back('[');
    return;
  }
  if (IsFinal(byte) || (linuxFunction && byte >= 0x20 && byte < 0x7F)) {
    pending_.push_back(static_cast<char>(byte));
    finishSequence(keys);
    return;
  }
  if (IsParameterOrIntermediate(byte)) {
    if (pending_.size() < kLongestSequence) {
      pending_.push_back(static_cast<char>(byte));
    } else {
      overlong_ = true;
    }
    return;
  }
  // A control code or a byte above ASCII breaks the sequence off; the byte
  // itself was typed on its own.
  reset();
  ground(byte, keys);
}

void InputDecoder::finishSequence(KeyQueue& keys) {
  if (!overlong_) {
    if (auto key = KeyOfSequence(pending_)) keys.push(*key);
  }
  reset();
}

void InputDecoder::utf8(std::uint8_t byte, KeyQueue& keys) {
  using Outcome = platform::keys::Utf8Reader::Outcome;
  Outcome outcome = utf8_.feed(byte);
  if (outcome == Outcome::Partial) return;
  reset();
  if (outcome == Outcome::NotTaken) {
    ground(byte, keys);
    return;
  }
  if (outcome != Outcome::Character) return;
  if (auto code = UnicodeToCp437(utf8_.character())) keys.push({*code, 0});
}

void InputDecoder::inputQuiet(MonotonicClock::time_point now, KeyQueue& keys) {
  if (state_ == State::Ground) return;
  if (!quietSince_) quietSince_ = now;
  if (now < *quietSince_ + kEscapeWait) return;
  if (state_ == State::Escape) keys.push({kEscape, 0});
  reset();
}

std::optional<MonotonicClock::time_point> InputDecoder::deadline() const {
  if (state_ == State::Ground || !quietSince_) return std::nullopt;
  return *quietSince_ + kEscapeWait;
}

}  // namespace orbivane::platform::terminal
