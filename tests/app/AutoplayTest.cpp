#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/KeyCommands.h"
#include "app/MainRoutine.h"
#include "app/Show.h"
#include "platform/Clock.h"
#include "runtime/lifecycle/ProgramRunner.h"
#include "surfaces/memory/MemorySurface.h"
#include "tests/SurfaceDouble.h"

namespace orbivane {
namespace {

using namespace std::chrono_literals;
using platform::ProgramTime;

// A key pressed by the player, and when.
struct Press {
  ProgramTime at;
  std::string key;
};

// Polls the player once a frame at the start speed, as the show would,
// handing back every key it presses as the program's poll does.
std::vector<Press> Play(std::uint64_t seed, ProgramTime length) {
  Autoplay player(seed);
  std::vector<Press> presses;
  constexpr ProgramTime kFrame = 3830us;
  for (ProgramTime now{0}; now < length; now += kFrame) {
    if (std::optional<std::string> key = player.keyAt(now)) {
      presses.push_back({now, *key});
      if (!key->empty()) player.delivered(*key);
    }
  }
  return presses;
}

TEST(AutoplayTest, TheHelpScreenGetsAKeyAtOnce) {
  Autoplay player(1);
  EXPECT_EQ(player.keyAt(ProgramTime{0}), " ");
  player.delivered(" ");
  EXPECT_EQ(player.keyAt(ProgramTime{0}), std::nullopt) << "the show's first key waits";
}

TEST(AutoplayTest, KeysOfTheShowEveryFewSeconds) {
  std::vector<Press> presses = Play(7, 1h);
  ASSERT_GT(presses.size(), 2u);
  for (std::size_t i = 2; i < presses.size(); ++i) {
    ProgramTime gap = presses[i].at - presses[i - 1].at;
    EXPECT_GE(gap, 2s) << "press " << i;
    EXPECT_LE(gap, 8s + 3830us) << "press " << i;
    EXPECT_NE(presses[i].key.find_first_of("FMB+-"), std::string::npos)
        << "only the show's own keys, never Esc: '" << presses[i].key << "'";
    EXPECT_EQ(presses[i].key.size(), 1u);
  }
}

TEST(AutoplayTest, NeverA256thBackgroundAndColoursGoOnAfterTheLast) {
  // About ten hours: long enough to use up the background steps many times.
  std::vector<Press> presses = Play(42, 10h);
  int backgrounds = 0;
  ProgramTime lastBackground{0};
  std::set<std::string> after;
  for (const Press& press : presses) {
    if (press.key == "B") {
      ++backgrounds;
      lastBackground = press.at;
    }
  }
  for (const Press& press : presses) {
    if (press.at > lastBackground) after.insert(press.key);
  }
  EXPECT_EQ(backgrounds, kAutoplayBackgroundPresses);
  EXPECT_TRUE(after.count("F") && after.count("M")) << "F and M go on after the last B";
}

TEST(AutoplayTest, KeysFromOthersCountTowardsTheLastBackground) {
  Autoplay player(3);
  player.delivered(" ");  // the help screen's
  for (int i = 0; i < kAutoplayBackgroundPresses; ++i) player.delivered("b");
  for (ProgramTime now{0}; now < 1h; now += 100ms) {
    std::optional<std::string> key = player.keyAt(now);
    ASSERT_NE(key, "B") << "at " << now.count() << " us";
    if (key) player.delivered(*key);
  }
}

// The delays the player's own presses leave stay in the pleasant range.
TEST(AutoplayTest, TheSpeedStaysPleasant) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    std::int16_t delay = SegmentState{}.delay;
    std::set<std::int16_t> reached;
    for (const Press& press : Play(seed, 2h)) {
      if (press.key == " ") continue;
      delay = DelayAfterKey(delay, press.key);
      reached.insert(delay);
    }
    EXPECT_GE(*reached.begin(), kAutoplayFastestDelay) << "seed " << seed;
    EXPECT_LE(*reached.rbegin(), kAutoplaySlowestDelay) << "seed " << seed;
    EXPECT_GT(reached.size(), 2u) << "seed " << seed << ": the speed does change";
  }
}

TEST(AutoplayTest, ASpeedTakenOutOfTheRangeIsBroughtBack) {
  Autoplay player(9);
  player.delivered(" ");
  for (int i = 0; i < 4; ++i) player.delivered("+");  // 500 → 4
  std::vector<std::string> speedKeys;
  for (ProgramTime now{0}; now < 2h; now += 100ms) {
    std::optional<std::string> key = player.keyAt(now);
    if (!key) continue;
    player.delivered(*key);
    if (*key == "+" || *key == "-") speedKeys.push_back(*key);
  }
  ASSERT_FALSE(speedKeys.empty());
  EXPECT_EQ(speedKeys.front(), "-") << "from the fastest it only slows down";
}

TEST(AutoplayTest, TheSeedChoosesThePresses) {
  EXPECT_EQ(Play(5, 10min).size(), Play(5, 10min).size());
  auto keys = [](const std::vector<Press>& presses) {
    std::string all;
    for (const Press& press : presses) all += press.key;
    return all;
  };
  EXPECT_EQ(keys(Play(5, 10min)), keys(Play(5, 10min)));
  EXPECT_NE(keys(Play(5, 10min)), keys(Play(6, 10min)));
  EXPECT_NE(AutoplaySeed({12, 0, 0, 0}), AutoplaySeed({12, 0, 0, 1}));
  EXPECT_EQ(AutoplaySeed({12, 0, 0, 0}), AutoplaySeed({12, 0, 0, 0}));
}

// The whole program on the memory display, the show playing itself on
// the program's clock without waiting; the watcher ends the run at a
// given program time, as nothing in the show ever does.
class Watcher final : public platform::ProgramTimeObserver {
 public:
  explicit Watcher(ProgramTime until) : until_(until) {}

  // Ends the run at the length asked for, as a failing observer would: the
  // run's status then tells that nothing else ended it.
  platform::ObserverState screenHeld(const platform::DisplayMemory& memory, ProgramTime,
                                     ProgramTime to) override {
    if (to >= nextLook_ && memory.mode.isGraphics()) {
      nextLook_ += 1s;
      std::string look = Colours(memory);
      if (!looks_.empty() && look != looks_.back()) ++colourChanges_;
      looks_.push_back(look);
    }
    reached_ = to;
    if (to < until_) return platform::ObserverState::Following;
    last_.assign(memory.plane.bytes().begin(), memory.plane.bytes().end());
    background_ = memory.background;
    return platform::ObserverState::Failed;
  }
  void programEnds(const platform::DisplayMemory&, ProgramTime) override {}

  int colourChanges() const { return colourChanges_; }
  ProgramTime reached() const { return reached_; }
  const std::vector<std::uint8_t>& lastScreen() const { return last_; }
  std::uint8_t lastBackground() const { return background_; }

 private:
  // The background and the colours of the lines on the screen.
  static std::string Colours(const platform::DisplayMemory& memory) {
    std::set<std::uint8_t> used(memory.plane.bytes().begin(), memory.plane.bytes().end());
    std::string look(1, static_cast<char>(memory.background));
    for (std::uint8_t colour : used) look += static_cast<char>('a' + colour);
    return look;
  }

  ProgramTime until_;
  ProgramTime nextLook_{1s};
  ProgramTime reached_{0};
  std::vector<std::string> looks_;
  int colourChanges_ = 0;
  std::vector<std::uint8_t> last_;
  std::uint8_t background_ = 0;
};

struct PlayedRun {
  std::uint16_t status;
  int colourChanges;
  ProgramTime reached;
  std::vector<std::uint8_t> lastScreen;
  std::uint8_t lastBackground;
};

// Counts the polls and keeps the keys delivered at each: the keys a run
// was given, whoever gave them.
class PollLog final : public KeyFeed {
 public:
  std::optional<std::string> keyAt(ProgramTime) override {
    ++polls_;
    return std::nullopt;
  }
  void delivered(std::string_view key) override { keys_[polls_] = std::string(key); }
  const std::map<long, std::string>& keys() const { return keys_; }

 private:
  long polls_ = 0;
  std::map<long, std::string> keys_;
};

// Gives the keys of a log at the same polls, as a person typing them would.
class Replay final : public KeyFeed {
 public:
  explicit Replay(std::map<long, std::string> keys) : keys_(std::move(keys)) {}
  std::optional<std::string> keyAt(ProgramTime) override {
    auto key = keys_.find(++polls_);
    if (key == keys_.end()) return std::nullopt;
    return key->second;
  }

 private:
  long polls_ = 0;
  std::map<long, std::string> keys_;
};

PlayedRun RunWith(platform::TimeOfDay start, ProgramTime length, std::vector<KeyFeed*> feeds) {
  platform::StartClockAt(start);
  Watcher watcher(length);
  platform::MemorySurface display;
  RunHooks hooks;
  hooks.observer = &watcher;
  hooks.unpaced = true;
  hooks.keysFromDisplay = true;
  hooks.textToDisplay = true;
  hooks.keyFeeds = std::move(feeds);
  std::uint16_t status = RunProgram(display, MainRoutine, hooks);
  return {status, watcher.colourChanges(), watcher.reached(), watcher.lastScreen(),
          watcher.lastBackground()};
}

PlayedRun RunPlaying(platform::TimeOfDay start, ProgramTime length, PollLog* log = nullptr) {
  Autoplay player(AutoplaySeed(start));
  std::vector<KeyFeed*> feeds;
  if (log != nullptr) feeds.push_back(log);
  feeds.push_back(&player);
  return RunWith(start, length, feeds);
}

TEST(AutoplayRunTest, TenMinutesOfShowChangeColoursAndNeverEnd) {
  PlayedRun run = RunPlaying({12, 34, 56, 78}, 10min);
  EXPECT_EQ(run.status, kFailureStatus) << "only the watcher ended the run";
  EXPECT_GE(run.reached, 10min);
  EXPECT_GE(run.colourChanges, 3);
}

TEST(AutoplayRunTest, TheSameTimeOfDayPlaysTheSameShow) {
  PlayedRun first = RunPlaying({8, 0, 0, 0}, 1min);
  PlayedRun second = RunPlaying({8, 0, 0, 0}, 1min);
  PlayedRun other = RunPlaying({8, 0, 0, 50}, 1min);
  ASSERT_FALSE(first.lastScreen.empty());
  EXPECT_TRUE(first.lastScreen == second.lastScreen);
  EXPECT_EQ(first.lastBackground, second.lastBackground);
  EXPECT_FALSE(first.lastScreen == other.lastScreen &&
               first.lastBackground == other.lastBackground);
}

// Notes the mode of every present; the run ends at its tenth.
class ModeWatcher final : public testing::SurfaceDouble {
 public:
  void takeOver(const platform::DisplayMemory& memory) override { memory_ = &memory; }
  void present() override { graphics.push_back(memory_->mode.isGraphics()); }
  std::chrono::microseconds presentInterval() const override { return {}; }
  platform::HostEvents pump(platform::KeyQueue&) override {
    platform::HostEvents events;
    events.closeRequested = graphics.size() >= 10;
    return events;
  }
  std::vector<bool> graphics;

 private:
  const platform::DisplayMemory* memory_ = nullptr;
};

// The help screen that a given key leaves at once is never shown: a
// screensaver starts on the show.
TEST(AutoplayRunTest, TheHelpScreenAGivenKeyLeavesIsNeverShown) {
  for (bool typed : {false, true}) {
    ModeWatcher display;
    Autoplay player(1);
    RunHooks hooks;
    hooks.keysFromDisplay = true;
    hooks.textToDisplay = true;
    if (typed) {
      hooks.typedKeys.addKey('x');
    } else {
      hooks.keyFeeds.push_back(&player);
    }
    EXPECT_EQ(RunProgram(display, MainRoutine, hooks), 0);
    ASSERT_FALSE(display.graphics.empty());
    EXPECT_TRUE(display.graphics.front()) << (typed ? "typed" : "played");
  }
}

// The player draws no number of the program's: the same keys typed at the
// same polls draw the same show.
TEST(AutoplayRunTest, TheShowIsTheOneItsKeysWouldGive) {
  PollLog log;
  PlayedRun played = RunPlaying({9, 30, 0, 0}, 2min, &log);
  ASSERT_GT(log.keys().size(), 10u);
  Replay typed(log.keys());
  PlayedRun replayed = RunWith({9, 30, 0, 0}, 2min, {&typed});
  EXPECT_TRUE(played.lastScreen == replayed.lastScreen);
  EXPECT_EQ(played.lastBackground, replayed.lastBackground);
}

}  // namespace
}  // namespace orbivane
