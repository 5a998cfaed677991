#pragma once

// The keyboard buffer: key strokes as the old keyboard delivered them, a
// character code and a PC scan code. Surfaces fill it from their host
// events; the keyboard poll of the run time empties it, one key at a time.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace orbivane::platform {

// character 0 with a scan code is an extended key (arrows, function keys);
// character 224 with a scan code is a grey key of an enhanced keyboard.
struct KeyStroke {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// How many keys the keyboard buffer holds, as a PC's did.
inline constexpr std::size_t kKeyboardBufferSize = 15;

// First in, first out. A key that arrives while the buffer is full is lost,
// as on a PC; push() then returns false.
class KeyQueue {
 public:
  bool push(KeyStroke key) {
    if (keys_.size() >= kKeyboardBufferSize) return false;
    keys_.push_back(key);
    return true;
  }
  std::optional<KeyStroke> pop() {
    if (keys_.empty()) return std::nullopt;
    KeyStroke key = keys_.front();
    keys_.pop_front();
    return key;
  }
  bool empty() const { return keys_.empty(); }
  void clear() { keys_.clear(); }

 private:
  std::deque<KeyStroke> keys_;
};

// Character code of a grey cursor-block key of an enhanced keyboard.
inline constexpr std::uint8_t kGreyKeyPrefix = 224;

}  // namespace orbivane::platform
