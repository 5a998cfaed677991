#pragma once

// Typed text as code page 437 codes: one strict UTF-8 reader for every
// surface, fed a byte at a time or a whole text at once.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orbivane::platform::keys {

// Reads well-formed UTF-8 only: no overlong forms, no surrogates, nothing
// above U+10FFFF. A byte that breaks a character off is not taken, so the
// caller can read it again as a byte of its own.
class Utf8Reader {
 public:
  enum class Outcome {
    Character,  // the byte ends a character: character() holds it
    Partial,    // the byte was taken and the character goes on
    Dropped,    // the byte was taken and, with what came before, is no character
    NotTaken,   // the byte breaks off the character begun, which is dropped
  };
  Outcome feed(std::uint8_t byte);
  char32_t character() const { return value_; }
  // Within a character begun and not ended.
  bool partial() const { return left_ > 0; }
  void reset() { left_ = 0; }

 private:
  char32_t value_ = 0;
  char32_t least_ = 0;
  int left_ = 0;
};

// The code page 437 codes of UTF-8 text, in order; characters the set does
// not have and malformed bytes become standIn, or are left out without one.
std::vector<std::uint8_t> TextToCp437(std::string_view utf8,
                                      std::optional<std::uint8_t> standIn = std::nullopt);

}  // namespace orbivane::platform::keys
