#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/keys/PcKeys.h"
#include "surfaces/terminal/InputDecoder.h"

namespace orbivane::platform::terminal {
namespace {

using namespace std::chrono_literals;

std::vector<KeyStroke> Drain(KeyQueue& keys) {
  std::vector<KeyStroke> drained;
  while (auto key = keys.pop()) drained.push_back(*key);
  return drained;
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// All bytes at once, then nothing more to read for as long as any
// sequence waits.
std::vector<KeyStroke> Decode(const std::string& text) {
  InputDecoder decoder;
  KeyQueue keys;
  MonotonicClock::time_point start{};
  decoder.feed(Bytes(text), keys);
  decoder.inputQuiet(start, keys);
  decoder.inputQuiet(start + kEscapeWait, keys);
  EXPECT_FALSE(decoder.deadline().has_value());
  return Drain(keys);
}

struct Case {
  std::string bytes;
  std::vector<KeyStroke> keys;
};

constexpr KeyStroke Ext(std::uint8_t scan) {
  return {0, scan};
}
constexpr KeyStroke Chr(std::uint8_t character) {
  return {character, 0};
}

const Case kCases[] = {
    // Ordinary bytes, the control keys among them: no key is a signal.
    {"a", {Chr('a')}},
    {"Bb+-", {Chr('B'), Chr('b'), Chr('+'), Chr('-')}},
    {"\x03", {Chr(3)}},
    {"\x1a", {Chr(26)}},
    {"\x1c", {Chr(28)}},
    {"\r", {Chr(13)}},
    {"\t", {Chr(9)}},
    {"\x7f", {Chr(8)}},
    {std::string(1, '\0'), {Ext(3)}},
    // A lone Esc, and Esc twice.
    {"\x1b", {Chr(27)}},
    {"\x1b\x1b", {Chr(27), Chr(27)}},
    {"\x1b\x1b[A", {Chr(27), Ext(72)}},
    // Cursor keys in both of xterm's forms.
    {"\x1b[A", {Ext(72)}},
    {"\x1b[B", {Ext(80)}},
    {"\x1b[C", {Ext(77)}},
    {"\x1b[D", {Ext(75)}},
    {"\x1bOA", {Ext(72)}},
    {"\x1bOD", {Ext(75)}},
    {"\x1b[H", {Ext(71)}},
    {"\x1b[F", {Ext(79)}},
    {"\x1bOH", {Ext(71)}},
    {"\x1bOF", {Ext(79)}},
    {"\x1b[1~", {Ext(71)}},
    {"\x1b[4~", {Ext(79)}},
    {"\x1b[7~", {Ext(71)}},
    {"\x1b[8~", {Ext(79)}},
    {"\x1b[2~", {Ext(82)}},
    {"\x1b[3~", {Ext(83)}},
    {"\x1b[5~", {Ext(73)}},
    {"\x1b[6~", {Ext(81)}},
    // Function keys.
    {"\x1bOP", {Ext(59)}},
    {"\x1bOQ", {Ext(60)}},
    {"\x1bOR", {Ext(61)}},
    {"\x1bOS", {Ext(62)}},
    {"\x1b[11~", {Ext(59)}},
    {"\x1b[15~", {Ext(63)}},
    {"\x1b[17~", {Ext(64)}},
    {"\x1b[18~", {Ext(65)}},
    {"\x1b[19~", {Ext(66)}},
    {"\x1b[20~", {Ext(67)}},
    {"\x1b[21~", {Ext(68)}},
    {"\x1b[23~", {Ext(133)}},
    {"\x1b[24~", {Ext(134)}},
    {"\x1b[[A", {Ext(59)}},
    {"\x1b[[E", {Ext(63)}},
    // With modifiers: the PC's own codes for them.
    {"\x1b[1;2A", {Ext(72)}},
    {"\x1b[1;5A", {Ext(141)}},
    {"\x1b[1;5D", {Ext(115)}},
    {"\x1b[1;5C", {Ext(116)}},
    {"\x1b[1;3B", {Ext(160)}},
    {"\x1b[1;5H", {Ext(119)}},
    {"\x1b[5;5~", {Ext(132)}},
    {"\x1b[3;5~", {Ext(147)}},
    {"\x1b[1;2P", {Ext(84)}},
    {"\x1b[1;5Q", {Ext(95)}},
    {"\x1b[15;3~", {Ext(108)}},
    {"\x1b[21;2~", {Ext(93)}},
    {"\x1b[23;2~", {Ext(135)}},
    {"\x1b[24;5~", {Ext(138)}},
    {"\x1b[24;3~", {Ext(140)}},
    {"\x1b[24;7~", {Ext(140)}},
    {"\x1b[Z", {Ext(15)}},
    // The Linux console's Pause key.
    {"\x1b[P", {kPauseKey}},
    // Alt with a letter or digit.
    {"\x1b"
     "b",
     {Ext(48)}},
    {"\x1b"
     "B",
     {Ext(48)}},
    {"\x1b"
     "1",
     {Ext(120)}},
    {"\x1b\x7f", {Ext(14)}},
    // UTF-8: code page 437 where it has the character.
    {"\xc3\xa9", {Chr(130)}},
    {"\xc3\xbc", {Chr(129)}},
    {"\xe2\x96\x91", {Chr(176)}},
    {"\xe2\x82\xac", {}},
    {"\xc3"
     "a",
     {Chr('a')}},
    {"\xc0\xaf", {}},
    {"\xe0\x80\xaf", {}},
    {"\xed\xa0\x80", {}},
    {"\xff"
     "a",
     {Chr('a')}},
    // Unknown or broken sequences go whole, and nothing after them is lost.
    {"\x1b[99~", {}},
    {"\x1b[1;5X", {}},
    {"\x1b[2A", {}},
    {"\x1b[<0;10;5M", {}},
    {"\x1b[?1;2c", {}},
    {"\x1b[27;5;99~", {}},
    {"\x1b[1;", {}},
    {"\x1b[", {}},
    {"\x1bO", {}},
    {"\x1b%", {}},
    {"\x1b[1;5\x1b[B", {Ext(80)}},
    {"x\x1b[Ay", {Chr('x'), Ext(72), Chr('y')}},
    {"\x1b[11111111111111111111111111111111111111111111~z", {Chr('z')}},
    {"\x1b[99999999999999999999A"
     "z",
     {Chr('z')}},
};

TEST(InputDecoderTest, DecodesEachSequenceToItsKeys) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(Decode(c.bytes), c.keys);
  }
}

// Alt with each letter and digit: the Alt code of the key of that name.
TEST(InputDecoderTest, AltGivesTheCodeOfTheKeyOfThatCharacter) {
  for (char c : std::string_view("abcdefghijklmnopqrstuvwxyz0123456789")) {
    std::string name =
        c >= 'a' ? std::string("Key") + static_cast<char>(c - 'a' + 'A') : std::string("Digit") + c;
    EXPECT_EQ(KeyOfSequence(std::string(1, c)), keys::PcKeyNamed(name)->alt) << c;
  }
}

TEST(InputDecoderTest, AnEscWaitsForTheRestOfItsSequence) {
  InputDecoder decoder;
  KeyQueue keys;
  MonotonicClock::time_point start{};
  decoder.feed(Bytes("\x1b"), keys);
  decoder.inputQuiet(start, keys);
  ASSERT_EQ(decoder.deadline(), start + kEscapeWait);
  decoder.inputQuiet(start + kEscapeWait - 1ms, keys);
  EXPECT_TRUE(keys.empty());
  decoder.feed(Bytes("[1;5"), keys);
  EXPECT_FALSE(decoder.deadline().has_value()) << "a byte starts the wait again";
  decoder.inputQuiet(start + 20ms, keys);
  decoder.inputQuiet(start + 40ms, keys);
  EXPECT_TRUE(keys.empty());
  decoder.feed(Bytes("C"), keys);
  EXPECT_EQ(Drain(keys), std::vector<KeyStroke>{Ext(116)});
  EXPECT_FALSE(decoder.deadline().has_value());
}

// The ESC that ends one read of a paste is followed by bytes that were
// already waiting: they finish its sequence however late they are read,
// and the wait for the rest counts only from when nothing more was waiting.
TEST(InputDecoderTest, AnEscWaitsFromWhenNothingMoreWasWaiting) {
  InputDecoder decoder;
  KeyQueue keys;
  MonotonicClock::time_point start{};
  decoder.feed(Bytes("red\x1b"), keys);
  Drain(keys);
  EXPECT_FALSE(decoder.deadline().has_value()) << "no wait while bytes may be waiting";
  decoder.feed(Bytes("[0m"), keys);
  EXPECT_TRUE(keys.empty()) << "the rest of the sequence, read a second later";
  decoder.feed(Bytes("\x1b"), keys);
  decoder.inputQuiet(start + 1s, keys);
  decoder.inputQuiet(start + 1s + kEscapeWait - 1ms, keys);
  EXPECT_TRUE(keys.empty()) << "the wait began when nothing more was waiting";
  decoder.inputQuiet(start + 1s + kEscapeWait, keys);
  EXPECT_EQ(Drain(keys), std::vector<KeyStroke>{Chr(27)});
}

TEST(InputDecoderTest, AnUnfinishedSequenceEndsAtItsDeadlineWithoutKeys) {
  InputDecoder decoder;
  KeyQueue keys;
  MonotonicClock::time_point start{};
  decoder.feed(Bytes("\x1b[1;"), keys);
  decoder.inputQuiet(start, keys);
  decoder.inputQuiet(start + kEscapeWait, keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_FALSE(decoder.deadline().has_value());
  decoder.feed(Bytes("A"), keys);
  EXPECT_EQ(Drain(keys), std::vector<KeyStroke>{Chr('A')});
}

TEST(InputDecoderTest, AUtf8CharacterMaySpanTwoReads) {
  InputDecoder decoder;
  KeyQueue keys;
  decoder.feed(Bytes("\xe2\x96"), keys);
  EXPECT_TRUE(keys.empty());
  decoder.feed(Bytes("\x88"), keys);
  EXPECT_EQ(Drain(keys), std::vector<KeyStroke>{Chr(219)});
}

}  // namespace
}  // namespace orbivane::platform::terminal
