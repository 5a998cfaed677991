/*
 * Checks what one poll of the keyboard returns, who supplies it and when an empty poll may wait. A
 * poll looks first at the keys typed at start, then at the feeds in their order, and last at the
 * keys of the display. The tests put keys in at one or more of these places, call PollKey and
 * compare the texts in order. The number of waits the display counted tells whether empty polls
 * idled or came straight back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "runtime/keyboard/Keyboard.h"
#include "runtime/screen/Screen.h"
#include "tests/RunTimeFixture.h"
#include "tests/SurfaceDouble.h"

namespace orbivane {
namespace {

using platform::KeyStroke;

// A key with a character code becomes that one byte, and a key with code 0 becomes two bytes, zero
// and the scan code. On an enhanced keyboard the codes 224 and 240 count as 0 when a scan code
// comes with them, so {224, 72} gives the same text as Up. Without a scan code, or on a standard
// keyboard, 224 stays an ordinary character.
TEST(KeyTextTest, OrdinaryAndExtendedKeys) {
  struct Case {
    const char* name;
    KeyStroke key;
    bool enhanced;
    std::string text;
  };
  using namespace std::string_literals;
  // The s suffix keeps the length of the literal. Without it the conversion to std::string would
  // stop at the leading zero byte and every extended key would expect an empty text.
  const Case cases[] = {
      {"a", {97, 30}, true, "a"},
      {"A", {65, 30}, true, "A"},
      {"Esc", {27, 1}, true, "\x1B"},
      {"Enter", {13, 28}, true, "\r"},
      {"Backspace", {8, 14}, true, "\b"},
      {"Tab", {9, 15}, true, "\t"},
      {"Ctrl+C", {3, 46}, true, "\x03"},
      {"Up", {0, 72}, true, "\0\x48"s},
      {"Down", {0, 80}, true, "\0\x50"s},
      {"Left", {0, 75}, true, "\0\x4B"s},
      {"Right", {0, 77}, true, "\0\x4D"s},
      {"Home", {0, 71}, true, "\0\x47"s},
      {"End", {0, 79}, true, "\0\x4F"s},
      {"Insert", {0, 82}, true, "\0\x52"s},
      {"Delete", {0, 83}, true, "\0\x53"s},
      {"F1", {0, 59}, true, "\0\x3B"s},
      {"F12", {0, 134}, true, "\0\x86"s},
      {"no character, no scan code", {0, 0}, true, "\0\0"s},
      {"grey Up on an enhanced keyboard", {224, 72}, true, "\0\x48"s},
      {"240 with a scan code", {240, 72}, true, "\0\x48"s},
      {"grey Up on a standard keyboard", {224, 72}, false, "\xE0"},
      {"code 224 without a scan code", {224, 0}, true, "\xE0"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyText(c.key, c.enhanced), c.text) << c.name;
}

// A display whose waits a key ends: it notes how long each wait may last,
// and a key arrives during the first one.
class WaitingDisplay final : public testing::SurfaceDouble {
 public:
  // Hands over its one key only after a wait has taken place, and only once, so polls before the
  // first wait find nothing.
  platform::HostEvents pump(platform::KeyQueue& keys) override {
    if (keyArrived_ && !keyTaken_) {
      keys.push({'k', 37});
      keyTaken_ = true;
    }
    return {};
  }
  // Returns at once instead of sleeping, so the test runs fast. What it notes is the time still
  // left until the deadline, a little less than the caller asked for.
  void waitForEvents(platform::MonotonicClock::time_point deadline) override {
    waits.push_back(deadline - platform::MonotonicClock::now());
    keyArrived_ = true;
  }
  bool waitsEndOnEvents() const override { return true; }

  std::vector<platform::MonotonicClock::duration> waits;

 private:
  bool keyArrived_ = false;
  bool keyTaken_ = false;
};

// The first two polls come back empty without a wait. The third waits once, and the pump after
// that wait brings the key, which the same poll returns.
TEST(IdlePollTest, AProgramThatOnlyPollsWaitsOnTheDisplayUntilAKeyComes) {
  WaitingDisplay display;
  RunTime run(display);
  RunTimeScope scope(run);
  StartRuntime(run);
  run.handles = {};
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(PollKey(), "");
  EXPECT_TRUE(display.waits.empty()) << "the first empty polls return at once";
  EXPECT_EQ(PollKey(), "k") << "the key that ended the wait is the poll's";
  ASSERT_EQ(display.waits.size(), 1u);
  EXPECT_GT(display.waits[0], std::chrono::milliseconds(20))
      << "the wait is not cut into millisecond slices";
}

class PollKeyTest : public testing::RunTimeTest {};

// The two bytes of an extended key come back together from one poll, not as two keys.
TEST_F(PollKeyTest, KeysTypedAheadComeBackOnePerPollInOrder) {
  display().type({'x', 45});
  display().type({0, 72});
  display().type({'+', 13});
  EXPECT_EQ(PollKey(), "x");
  // The length is given because the text starts with a zero byte, at which a constructor without
  // it would stop.
  EXPECT_EQ(PollKey(), std::string("\0\x48", 2));
  EXPECT_EQ(PollKey(), "+");
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(PollKey(), "");
}

// No poll runs while the 26 keys are typed, so a to o fill the fifteen places and p to z are lost.
// The earliest keys survive, not the latest.
TEST_F(PollKeyTest, TheBufferHoldsFifteenKeysAndLosesThoseTypedWhileItIsFull) {
  for (char key : std::string("abcdefghijklmnopqrstuvwxyz"))
    display().type({static_cast<std::uint8_t>(key), 0});
  std::string polled;
  for (std::string key = PollKey(); !key.empty(); key = PollKey()) polled += key;
  EXPECT_EQ(polled, "abcdefghijklmno");
  // Room again once the buffer is emptied.
  display().type({'z', 44});
  run().driver.waitForKey(SurfaceDriver::Clock::now() + std::chrono::seconds(1));
  EXPECT_EQ(PollKey(), "z");
}

// The limit of 15 waits in 20 polls leaves room for the first few empty polls, which return at
// once.
TEST_F(PollKeyTest, APollerSpinningOnAnEmptyKeyboardGivesTheProcessorBack) {
  SetScreenMode(1, 0);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(PollKey(), "");
  EXPECT_GE(display().waits(), 15) << "a title screen's wait must idle";
  int waits = display().waits();
  // A show that draws between its polls is never held up.
  for (std::int16_t i = 0; i < 20; ++i) {
    // A line before each poll keeps the polls from counting as idle spinning, so the number of
    // waits must stay where it was.
    DrawLine(0, i, 10, i, 1);
    EXPECT_EQ(PollKey(), "");
  }
  EXPECT_EQ(display().waits(), waits);
}

// A feed that answers from a script: a key, "" for a poll without a key,
// or nothing to leave the poll to whoever is next; it notes every key
// delivered.
class ScriptFeed final : public KeyFeed {
 public:
  explicit ScriptFeed(std::vector<std::optional<std::string>> script)
      : script_(std::move(script)) {}
  // Each call uses up one entry, an empty one too. After the last entry the feed passes on every
  // later poll.
  std::optional<std::string> keyAt(platform::ProgramTime) override {
    if (next_ >= script_.size()) return std::nullopt;
    return script_[next_++];
  }
  // The comma closes each key, so the collected text shows the order and the number of keys.
  void delivered(std::string_view key) override { seen += std::string(key) + ","; }
  std::string seen;

 private:
  std::vector<std::optional<std::string>> script_;
  std::size_t next_ = 0;
};

// The first feed answers polls one and two itself, so the second is not asked and still has its
// "b" for poll three. On poll four both pass and the display's x comes through. Both feeds are
// told of each key, whoever supplied it, but not of empty polls.
TEST_F(PollKeyTest, FeedsComeBeforeTheDisplaysKeysAndSeeEveryKeyTaken) {
  ScriptFeed first({"a", "", std::nullopt, std::nullopt, std::nullopt});
  ScriptFeed second({"b"});  // asked only when the first does not answer
  run().keyboard.feeds = {&first, &second};
  display().type({'x', 45});
  EXPECT_EQ(PollKey(), "a");
  EXPECT_EQ(PollKey(), "") << "a poll the feed gives no key takes none of the display's";
  EXPECT_EQ(PollKey(), "b") << "the next feed answers when the first does not";
  EXPECT_EQ(PollKey(), "x") << "the display's key waited behind the feeds";
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(first.seen, "a,b,x,");
  EXPECT_EQ(second.seen, "a,b,x,");
}

// Twenty empty answers cover the twenty polls exactly, so none of them falls through to the
// display, where an empty poll could wait.
TEST_F(PollKeyTest, FedEmptyPollsNeverIdle) {
  ScriptFeed feed(std::vector<std::optional<std::string>>(20, ""));
  run().keyboard.feeds = {&feed};
  SetScreenMode(1, 0);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(display().waits(), 0) << "a script waits for nobody";
}

// The script "x~1" stands for the key x and then one empty poll. That empty poll belongs to the
// script, so the feed's M comes only on the third.
TEST_F(PollKeyTest, TypedKeysComeBeforeTheFeedsWhichSeeThem) {
  run().keyboard.typedKeys =
      platform::keys::ReadKeyScript("x~1", platform::keys::KeyScriptForm::Polls).script;
  ScriptFeed feed({"M"});
  run().keyboard.feeds = {&feed};
  EXPECT_EQ(PollKey(), "x");
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(PollKey(), "M");
  EXPECT_EQ(feed.seen, "x,M,");
}

// The script "x~3B" takes five polls: x, three empty ones and B. The sixth reaches the display's
// f, though it was typed before the first poll.
TEST_F(PollKeyTest, KeysTypedAtStartComeFirstOnePerPollThenTheDisplays) {
  run().keyboard.typedKeys =
      platform::keys::ReadKeyScript("x~3B", platform::keys::KeyScriptForm::Polls).script;
  display().type({'f', 33});
  SetScreenMode(1, 0);
  std::vector<std::string> polled;
  for (int i = 0; i < 7; ++i) polled.push_back(PollKey());
  EXPECT_EQ(polled, (std::vector<std::string>{"x", "", "", "", "B", "f", ""}));
  EXPECT_EQ(display().waits(), 0) << "a script's empty polls never wait for a key";
}

// The step does not run with the poll that takes the last typed key, but at the start of the next
// one, and only once. The key it types is therefore found by that same poll.
TEST_F(PollKeyTest, AfterTheKeysTypedAtStartTheRunsStepComesBeforeTheNextPollLooks) {
  run().keyboard.typedKeys =
      platform::keys::ReadKeyScript("x", platform::keys::KeyScriptForm::Polls).script;
  int steps = 0;
  run().keyboard.afterTypedKeys = [&] {
    ++steps;
    display().type({'k', 37});
  };
  EXPECT_EQ(PollKey(), "x");
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(PollKey(), "k") << "what the step did reaches this very poll";
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(steps, 1);
}

// The first three polls give "x~2", the next three the keys B, Up and 5, and the last is empty and
// gives "~1". In "%005" the part "%00" is the Up key and the 5 is the next key.
TEST_F(PollKeyTest, TheRecorderWritesEveryPollAsAScriptThatRepeatsIt) {
  platform::keys::KeyScriptRecorder recorder;
  run().keyboard.recorder = &recorder;
  run().keyboard.typedKeys =
      platform::keys::ReadKeyScript("x~2", platform::keys::KeyScriptForm::Polls).script;
  for (int i = 0; i < 3; ++i) PollKey();
  display().type({'B', 48});
  display().type({0, 72});
  display().type({'5', 6});
  run().driver.pumpNow();
  for (int i = 0; i < 4; ++i) PollKey();
  EXPECT_EQ(recorder.text(), "x~2B%005~1") << "an extended key is written as the byte 0";
  EXPECT_FALSE(recorder.inPoll());
}

// The error is raised inside the poll itself, so the poll runs in a lambda from which ErrorFrom
// takes the number.
TEST_F(PollKeyTest, AProcessWithoutScreenAndANullInputRaisesDeviceUnavailable) {
  run().facts.noScreen = true;
  run().handles.inputIsNullDevice = true;
  EXPECT_EQ(ErrorFrom([] { PollKey(); }), 68);
}

}  // namespace
}  // namespace orbivane
