#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font/Font.h"
#include "platform/keys/Utf8.h"

namespace orbivane::platform::keys {
namespace {

// The shortest UTF-8 form of a value, or with extra > 0 a form that many
// bytes longer than it needs (an overlong form).
std::string Encode(char32_t value, int extra = 0) {
  int length = value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
  length += extra;
  if (length == 1) return std::string(1, static_cast<char>(value));
  std::string bytes(static_cast<std::size_t>(length), '\0');
  for (int i = length - 1; i > 0; --i) {
    bytes[static_cast<std::size_t>(i)] = static_cast<char>(0x80 | (value & 0x3F));
    value >>= 6;
  }
  bytes[0] = static_cast<char>((0xFF00u >> length) | value);
  return bytes;
}

// Every byte of one text, then what the reader made of it.
std::vector<char32_t> Read(std::string_view text) {
  Utf8Reader reader;
  std::vector<char32_t> characters;
  for (char c : text) {
    auto byte = static_cast<std::uint8_t>(c);
    Utf8Reader::Outcome outcome = reader.feed(byte);
    if (outcome == Utf8Reader::Outcome::NotTaken) outcome = reader.feed(byte);
    if (outcome == Utf8Reader::Outcome::Character) characters.push_back(reader.character());
  }
  if (reader.partial()) characters.push_back(U'?');
  return characters;
}

TEST(Utf8ReaderTest, ReadsEveryCharacterInItsShortestForm) {
  for (char32_t value = 0; value <= 0x10FFFF; ++value) {
    if (value >= 0xD800 && value <= 0xDFFF) continue;
    std::vector<char32_t> read = Read(Encode(value));
    ASSERT_EQ(read.size(), 1u) << std::hex << static_cast<std::uint32_t>(value);
    ASSERT_EQ(read[0], value);
  }
}

TEST(Utf8ReaderTest, RejectsOverlongFormsSurrogatesAndValuesPastTheLast) {
  for (char32_t value : {U'\0', U'/', U'\x7F', U'\x80', U'\x7FF', U'\x800', U'\xFFFF'}) {
    for (int extra = 1; static_cast<int>(Encode(value).size()) + extra <= 4; ++extra) {
      EXPECT_EQ(Read(Encode(value, extra)), std::vector<char32_t>{})
          << std::hex << static_cast<std::uint32_t>(value) << " longer by " << extra;
    }
  }
  for (char32_t value : {U'\xD800', U'\xDBFF', U'\xDC00', U'\xDFFF'}) {
    EXPECT_EQ(Read(Encode(value)), std::vector<char32_t>{}) << static_cast<std::uint32_t>(value);
  }
  EXPECT_EQ(Read("\xF4\x90\x80\x80"), std::vector<char32_t>{});
  EXPECT_EQ(Read("\xF5\x80\x80\x80"), std::vector<char32_t>{});
}

struct BrokenCase {
  std::string_view bytes;
  std::vector<char32_t> characters;
};

TEST(Utf8ReaderTest, ABrokenCharacterLosesOnlyItsOwnBytes) {
  const BrokenCase cases[] = {
      {"\xC3", {U'?'}},   // cut short: still waiting
      {"\xC3z", {U'z'}},  // the byte that breaks it off is read again
      {"\xE2\x96z", {U'z'}},
      {"\xC3\x1B", {U'\x1B'}},
      {"\xA9z", {U'z'}},            // a stray continuation byte
      {"\xFF\xFEz", {U'z'}},        // bytes no character starts with
      {"\xC3\xC3\xA9", {U'\xE9'}},  // a lead byte breaks off the one before
      {"a\xE2\x96\x91"
       "b",
       {U'a', U'\x2591', U'b'}},
  };
  for (const BrokenCase& c : cases) EXPECT_EQ(Read(c.bytes), c.characters) << c.bytes;
}

struct TextCase {
  std::string_view utf8;
  std::vector<std::uint8_t> codes;
};

TEST(TextToCp437Test, DecodesAndMapsEachCharacter) {
  const TextCase cases[] = {
      {"b", {'b'}},
      {"+", {'+'}},
      {"ab", {'a', 'b'}},
      {"\xC3\xA9", {130}},           // é
      {"\xC3\x9F", {225}},           // ß
      {"\xE2\x96\x91", {176}},       // light shade
      {"\xE2\x82\xAC", {}},          // the euro sign is not in the set
      {"\xF0\x9F\x98\x80x", {'x'}},  // nor is an emoji
      {"\xC3", {}},                  // cut short
      {"\xA9z", {'z'}},              // a stray continuation byte
      {"\xC3z", {'z'}},              // a lead byte without its continuation
      {"\xC0\xAF", {}},              // an overlong /
      {"", {}},
  };
  for (const TextCase& c : cases) EXPECT_EQ(TextToCp437(c.utf8), c.codes) << c.utf8;
}

TEST(TextToCp437Test, AStandInTakesThePlaceOfWhatTheSetLacks) {
  const TextCase cases[] = {
      {"a\xE2\x82\xAC"
       "b",
       {'a', '?', 'b'}},      // the euro sign
      {"\xC3z", {'?', 'z'}},  // a lead byte without its continuation
      {"\xA9z", {'?', 'z'}},  // a stray continuation byte
      {"z\xC3", {'z', '?'}},  // cut short at the end
      {"\xC3\xA9", {130}},
  };
  for (const TextCase& c : cases) EXPECT_EQ(TextToCp437(c.utf8, '?'), c.codes) << c.utf8;
}

TEST(TextToCp437Test, GivesEveryCodeOfTheSetBackFromItsCharacter) {
  for (int code = 1; code < 256; ++code) {
    auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(TextToCp437(Encode(Cp437ToUnicode(byte))), std::vector<std::uint8_t>{byte}) << code;
  }
}

}  // namespace
}  // namespace orbivane::platform::keys
