/*
 * Tests a small text language that says what a row of keyboard polls finds. ReadKeyScript turns a
 * text into a script or into an error that names the place, and takePoll() then hands out one poll
 * at a time, with or without a key, until over(). '%' and two hex digits give any byte; '~' and a
 * number give polls without a key in the Polls form, while in the Bytes form '~' is a plain key.
 * KeyScriptRecorder writes the same language from polls, and its text must read back as those
 * polls.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/keys/KeyScript.h"

namespace orbivane::platform::keys {
namespace {

// What the polls find, as text: a key's byte as itself, "." for a poll
// without a key.
std::string Polls(KeyScript script) {
  std::string found;
  while (!script.over()) {
    PolledKey key = script.takePoll();
    found += key ? static_cast<char>(*key) : '.';
  }
  return found;
}

std::string Read(std::string_view text, KeyScriptForm form = KeyScriptForm::Polls) {
  KeyScriptReading reading = ReadKeyScript(text, form);
  // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
  // function that returns a string.
  EXPECT_EQ(reading.error, "") << text;
  return Polls(reading.script);
}

TEST(KeyScriptTest, KeysAndRunsOfPollsWithoutAKey) {
  struct Case {
    const char* name;
    std::string text;
    KeyScriptForm form;
    std::string polls;
  };
  // A run takes every digit after it, so "~23" would be 23 empty polls; two polls and then the key
  // 3 are written "~2%33". The expected text with a zero byte is given its length, since it would
  // otherwise end at that byte.
  const Case cases[] = {
      {"nothing", "", KeyScriptForm::Polls, ""},
      {"keys one a poll", "xBf", KeyScriptForm::Polls, "xBf"},
      {"plus and minus as themselves", "+-", KeyScriptForm::Polls, "+-"},
      {"a byte in hex, either case", "%1B%2b%2D", KeyScriptForm::Polls, "\x1B+-"},
      {"a run of empty polls", "x~3B", KeyScriptForm::Polls, "x...B"},
      {"runs back to back", "~2~1", KeyScriptForm::Polls, "..."},
      {"a run's number takes every digit", "~12", KeyScriptForm::Polls, "............"},
      {"a digit key after a run is written in hex", "~2%33", KeyScriptForm::Polls, "..3"},
      {"a tilde key in hex", "%7E", KeyScriptForm::Polls, "~"},
      {"the bytes form: a tilde is a key", "~3", KeyScriptForm::Bytes, "~3"},
      {"the bytes form still reads hex", "%7E%00", KeyScriptForm::Bytes, std::string("~\0", 2)},
      {"bytes above 127 as they come", "\xC3\xA9", KeyScriptForm::Polls, "\xC3\xA9"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.text, c.form), c.polls) << c.name;
}

TEST(KeyScriptTest, EveryByteIsAKeyInHexAndAsItself) {
  for (int byte = 0; byte < 256; ++byte) {
    // Room for '%', two digits and the closing zero, exactly.
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", byte);
    EXPECT_EQ(Read(hex), std::string(1, static_cast<char>(byte))) << hex;
    std::string raw(1, static_cast<char>(byte));
    // In the Polls form these two begin a hex byte and a run, so they are keys only when written
    // in hex.
    if (byte == '%' || byte == '~') continue;
    EXPECT_EQ(Read(raw), raw) << byte;
  }
}

TEST(KeyScriptTest, ATextThatCannotBeReadSaysWhatAndWhere) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  // Exactly at the limit: it must be read without an error, while one more character is refused.
  const std::string longest(kLongestKeyScript, 'q');
  // Characters are counted from 1. Forty nines exceed a 64-bit number and must still be reported
  // as too many, not wrapped into the range.
  const Case cases[] = {
      {"a lone percent sign", "xy%", "'%' at character 3: '%' needs two hex digits after it"},
      {"one hex digit", "%4", "'%4' at character 1: '%' needs two hex digits after it"},
      {"no hex digits", "a%zz", "'%zz' at character 2: '%' needs two hex digits after it"},
      {"a control character shown escaped", "%\x1B",
       "'%\\x1B' at character 1: '%' needs two hex digits after it"},
      {"a tilde without a number", "x~B",
       "'~' at character 2 needs the number of polls without a key after it"},
      {"a tilde at the end", "x~",
       "'~' at character 2 needs the number of polls without a key after it"},
      {"no polls at all", "~0", "'~0' at character 1: the number of polls is from 1 to 1000000000"},
      {"more polls than a run may have", "~1000000001",
       "'~1000000001' at character 1: the number of polls is from 1 to 1000000000"},
      {"a number far too large, shown cut", "~" + std::string(40, '9'),
       "'~99999999999...' at character 1: the number of polls is from 1 to 1000000000"},
      {"one character too long", longest + "q", "is 65537 characters long, more than 65536"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadKeyScript(c.text, KeyScriptForm::Polls).error, c.error) << c.name;
  }
  // Only the reading is tested here; taking the polls would mean going through the longest run one
  // by one.
  EXPECT_EQ(ReadKeyScript("~" + std::to_string(kLongestEmptyRun), KeyScriptForm::Polls).error, "");
  EXPECT_EQ(ReadKeyScript(longest, KeyScriptForm::Polls).error, "");
  EXPECT_NE(ReadKeyScript("%", KeyScriptForm::Bytes).error, "")
      << "a broken hex byte is wrong in either form";
}

TEST(KeyScriptTest, ALongRunIsTakenPollByPoll) {
  KeyScript script = ReadKeyScript("~100000x", KeyScriptForm::Polls).script;
  // Counts until a key comes. over() is asked before each poll, and the key that ends the loop is
  // already taken, so the script is over after it.
  std::uint32_t empty = 0;
  PolledKey key;
  while (!script.over() && !(key = script.takePoll())) ++empty;
  EXPECT_EQ(empty, 100000u);
  EXPECT_EQ(key, PolledKey('x'));
  EXPECT_TRUE(script.over());
}

TEST(KeyScriptRecorderTest, WhatItWritesReadsBackAsThePollsItWasTold) {
  struct Case {
    const char* name;
    std::vector<PolledKey> polls;
    std::string text;
  };
  const PolledKey none;
  // After "%33" the 4 can stand as itself, as a hex byte takes just two digits. Byte 0 is a key,
  // "%00", and not an empty poll. A run still open at the end must be in the text too, as in
  // "~2B~1".
  const Case cases[] = {
      {"nothing", {}, ""},
      {"letters, digits, plus and minus as themselves", {'x', 'B', '7', '+', '-'}, "xB7+-"},
      {"runs of polls without a key", {none, none, 'B', none}, "~2B~1"},
      {"a digit after a run in hex", {none, '3', '4'}, "~1%334"},
      {"everything else in hex", {'~', '%', ' ', 0, 0xFF, '&'}, "%7E%25%20%00%FF%26"},
  };
  for (const Case& c : cases) {
    KeyScriptRecorder recorder;
    for (PolledKey key : c.polls) {
      // A poll is told in two steps, its beginning and then what it found; inPoll() must hold
      // between them.
      recorder.pollBegins();
      EXPECT_TRUE(recorder.inPoll());
      recorder.polled(key);
    }
    EXPECT_EQ(recorder.text(), c.text) << c.name;
    KeyScriptReading reading = ReadKeyScript(recorder.text(), KeyScriptForm::Polls);
    ASSERT_EQ(reading.error, "") << c.name;
    std::vector<PolledKey> read;
    while (!reading.script.over()) read.push_back(reading.script.takePoll());
    EXPECT_EQ(read, c.polls) << c.name;
  }
}

}  // namespace
}  // namespace orbivane::platform::keys
