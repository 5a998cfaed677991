#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "runtime/keyboard/Keyboard.h"
#include "runtime/pacing/Pacing.h"
#include "runtime/screen/Screen.h"
#include "tests/RunTimeFixture.h"
#include "tests/SurfaceDouble.h"

namespace orbivane {
namespace {

using Clock = SurfaceDriver::Clock;
using std::chrono::milliseconds;

class SurfaceDriverTest : public testing::RunTimeTest {};

// A clock that moves only when a wait moves it, so a hold and the frames
// around it take exactly the time they stand for, however busy the machine.
struct FakeClock {
  static Clock::time_point now() noexcept { return current; }
  inline static Clock::time_point current{};
};

// A surface whose waits a key ends at once, presenting every 60 ms. One key
// arrives halfway through the first wait of 20 ms or more after the first
// present, and ends that wait.
class KeyedDisplay final : public testing::SurfaceDouble {
 public:
  void present() override { ++presents; }
  std::chrono::microseconds presentInterval() const override { return milliseconds(60); }
  platform::HostEvents pump(platform::KeyQueue& keys) override {
    if (keyArrived != Clock::time_point{} && !keyTaken_) keyTaken_ = keys.push({'k', 37});
    return {};
  }
  void waitForEvents(Clock::time_point deadline) override {
    ++waits;
    Clock::time_point now = FakeClock::now();
    if (withKey && presents > 0 && keyArrived == Clock::time_point{} &&
        deadline - now >= milliseconds(20)) {
      keyArrived = now + (deadline - now) / 2;
      FakeClock::current = keyArrived;
      return;
    }
    FakeClock::current = std::max(now, deadline);
  }
  bool waitsEndOnEvents() const override { return true; }

  bool withKey = true;
  Clock::time_point keyArrived{};
  int waits = 0;
  int presents = 0;

 private:
  bool keyTaken_ = false;
};

class SleepingOnTest : public ::testing::Test {
 protected:
  SleepingOnTest() : run_(display), scope_(run_) {
    FakeClock::current = Clock::time_point(std::chrono::hours(1));
    run_.driver.setTimeSource(FakeClock::now);
    StartRuntime(run_);
    run_.handles = {};
    SetScreenMode(1, 0);
  }
  // One frame of a show of 1 ms frames: the key step, a line, the pacing.
  // Returns the key polled, and when the frame was due to start.
  std::pair<std::string, Clock::time_point> Frame(int frame) {
    Clock::time_point due = run_.pacing.deadline;
    std::string key = PollKey();
    auto row = static_cast<std::int16_t>(frame % 200);
    DrawLine(0, row, 100, row, static_cast<std::int16_t>(1 + frame % 3));
    PacingLoop(95);
    return {key, due};
  }

  KeyedDisplay display;

 private:
  RunTime run_;
  RunTimeScope scope_;
};

TEST_F(SleepingOnTest, FramesShorterThanAPresentWaitOnlyForThePresents) {
  display.withKey = false;
  constexpr int kFrames = 200;  // about 200 ms
  for (int frame = 0; frame < kFrames; ++frame) Frame(frame);
  EXPECT_GE(display.presents, 2) << "the frames are shown as they go";
  EXPECT_LE(display.waits, kFrames / 10) << "a wait for every frame";
}

// The frames run to catch up after the key ended a wait must not see it
// before their time, and the frame due after it must.
TEST_F(SleepingOnTest, EachFrameSeesTheKeysItWouldHaveSeenOnTime) {
  std::optional<Clock::time_point> seenBy;
  for (int frame = 0; frame < 400 && !seenBy; ++frame) {
    auto [key, due] = Frame(frame);
    if (!key.empty()) seenBy = due;
  }
  ASSERT_NE(display.keyArrived, Clock::time_point{}) << "no wait was long enough for the key";
  ASSERT_TRUE(seenBy) << "the key was never seen";
  EXPECT_GE(*seenBy, display.keyArrived) << "a frame due before the key saw it";
  EXPECT_LT(*seenBy, display.keyArrived + milliseconds(15))
      << "the key was kept back from the frames due after it";
}

TEST_F(SurfaceDriverTest, PresentsOnlyChangesAndNoOftenerThanTheSurfaceAsks) {
  PollKey();
  EXPECT_EQ(display().presents(), 0) << "nothing is shown before the display is taken over";
  SetScreenMode(1, 0);
  PollKey();
  EXPECT_EQ(display().presents(), 1);
  for (int i = 0; i < 100; ++i) PollKey();
  EXPECT_EQ(display().presents(), 1) << "unchanged memory is not presented again";
  DrawLine(0, 0, 10, 10, 1);
  PollKey();
  EXPECT_EQ(display().presents(), 1) << "the surface asked for one present a second";
  run().driver.flush();
  EXPECT_EQ(display().presents(), 2);
  run().driver.flush();
  EXPECT_EQ(display().presents(), 2);
}

// A surface on the fake clock that holds the show until a time: a wait
// lasts until its deadline or until the hold ends, whichever comes first.
class HoldingDisplay final : public testing::SurfaceDouble {
 public:
  platform::HostEvents pump(platform::KeyQueue&) override {
    platform::HostEvents events;
    events.holdShow = holding();
    return events;
  }
  void waitForEvents(Clock::time_point deadline) override {
    if (holding()) deadline = std::min(deadline, holdEnd);
    FakeClock::current = std::max(FakeClock::current, deadline);
  }

  Clock::time_point holdEnd{};

 private:
  bool holding() const { return FakeClock::now() < holdEnd; }
};

class HeldShowTest : public ::testing::Test {
 protected:
  static constexpr auto kFrame = std::chrono::microseconds(3'833);  // at the delay of 500
  static constexpr auto kHold = milliseconds(20);

  HeldShowTest() : run_(display), scope_(run_) {
    FakeClock::current = Clock::time_point(std::chrono::hours(1));
    run_.driver.setTimeSource(FakeClock::now);
    StartRuntime(run_);
    run_.handles = {};
  }

  HoldingDisplay display;

 private:
  RunTime run_;
  RunTimeScope scope_;
};

// A hold of the show during a frame's wait: the frame ends that much later
// and the next frames are paced from there, not run at once to catch up.
TEST_F(HeldShowTest, AFrameHeldCarriesOnFromTheEndOfTheHold) {
  PacingLoop(500);
  display.holdEnd = FakeClock::now() + kHold;
  PacingLoop(500);
  EXPECT_EQ(FakeClock::now() - display.holdEnd, kFrame) << "the frame waited out the hold";
  for (int frame = 0; frame < 3; ++frame) {
    Clock::time_point start = FakeClock::now();
    PacingLoop(500);
    EXPECT_EQ(FakeClock::now() - start, kFrame) << "frame " << frame << " after the hold";
  }
}

// A hold seen by a key poll: the poll returns once the hold is over, and the
// next frame is paced from there; only the time before the hold counts.
TEST_F(HeldShowTest, AKeyPollHeldReturnsAfterTheHold) {
  constexpr auto kBeforeHold = milliseconds(2);
  PacingLoop(500);
  display.holdEnd = FakeClock::now() + kHold;
  FakeClock::current += kBeforeHold;
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(FakeClock::now() - display.holdEnd, Clock::duration{}) << "the poll ended the hold";
  PacingLoop(500);
  EXPECT_EQ(FakeClock::now() - display.holdEnd, kFrame - kBeforeHold);
}

// The Pause key holds the show at the next key poll, not in the middle of a
// frame: the picture held is then one that the run's keys lead to.
TEST_F(SurfaceDriverTest, APauseHoldsAtTheNextKeyPoll) {
  constexpr auto kPause = std::chrono::milliseconds(30);
  PacingLoop(500);
  Clock::time_point pauseEnd = Clock::now() + kPause;
  display().pauseUntil(pauseEnd);
  PacingLoop(500);
  EXPECT_EQ(run().driver.heldTime(), Clock::duration{}) << "a frame's pacing went on";
  EXPECT_EQ(PollKey(), "");
  EXPECT_GE(Clock::now(), pauseEnd) << "the key poll waited out the pause";
  EXPECT_GT(run().driver.heldTime(), Clock::duration{});
}

// The host may end the program while the show is held, and the hold does
// not outlast that.
TEST_F(SurfaceDriverTest, AHeldShowEndsWhenTheHostAsks) {
  display().holdShowUntil(SurfaceDriver::Clock::now() + std::chrono::hours(1));
  display().requestClose();
  EXPECT_THROW(PacingLoop(500), ProgramEndRequested);
  EXPECT_LT(run().driver.heldTime(), std::chrono::seconds(1));
}

}  // namespace
}  // namespace orbivane
