/*
 * Decodes UTF-8 a byte at a time and turns whole texts into code page 437 codes. A lead byte sets
 * how many continuation bytes must follow and the smallest value that length may carry; each
 * continuation byte then adds six bits. TextToCp437 runs one reader over the text and has to feed
 * a byte again when the reader did not take it.
 */
#include "platform/keys/Utf8.h"

#include "platform/font/Font.h"

namespace orbivane::platform::keys {

Utf8Reader::Outcome Utf8Reader::feed(std::uint8_t byte) {
  if (left_ > 0) {
    if ((byte & 0xC0u) != 0x80u) {
      left_ = 0;
      return Outcome::NotTaken;
    }
    value_ = (value_ << 6) | (byte & 0x3Fu);
    if (--left_ > 0) return Outcome::Partial;
    // E2 82 AC builds 2, then 0x82, then 0x20AC, which passes because it is at least 0x800.
    bool valid = value_ >= least_ && value_ <= 0x10FFFF && !(value_ >= 0xD800 && value_ <= 0xDFFF);
    return valid ? Outcome::Character : Outcome::Dropped;
  }
  if (byte < 0x80) {
    value_ = byte;
    return Outcome::Character;
  }
  // C0 and C1 could only start overlong forms, F5 and above characters past U+10FFFF.
  if (byte >= 0xC2 && byte <= 0xDF) {
    left_ = 1;
    value_ = byte & 0x1Fu;
    least_ = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    left_ = 2;
    value_ = byte & 0x0Fu;
    least_ = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    left_ = 3;
    value_ = byte & 0x07u;
    least_ = 0x10000;
  } else {
    return Outcome::Dropped;
  }
  return Outcome::Partial;
}

std::vector<std::uint8_t> TextToCp437(std::string_view utf8, std::optional<std::uint8_t> standIn) {
  std::vector<std::uint8_t> codes;
  auto standFor = [&codes, standIn] {
    if (standIn) codes.push_back(*standIn);
  };
  Utf8Reader reader;
  for (char c : utf8) {
    auto byte = static_cast<std::uint8_t>(c);
    Utf8Reader::Outcome outcome = reader.feed(byte);
    if (outcome == Utf8Reader::Outcome::NotTaken) {
      standFor();
      // NotTaken cleared left_, so this second call cannot answer NotTaken again.
      outcome = reader.feed(byte);
    }
    if (outcome == Utf8Reader::Outcome::Dropped) standFor();
    if (outcome != Utf8Reader::Outcome::Character) continue;
    if (auto code = UnicodeToCp437(reader.character())) {
      codes.push_back(*code);
    } else {
      standFor();
    }
  }
  // The text ended inside a character, which counts as one malformed one.
  if (reader.partial()) standFor();
  return codes;
}

}  // namespace orbivane::platform::keys
