#include <gtest/gtest.h>

#include <thread>

#include "runtime/keyboard/Keyboard.h"
#include "runtime/pacing/Pacing.h"
#include "runtime/screen/Screen.h"
#include "tests/RunTimeFixture.h"

namespace orbivane {
namespace {

class SurfaceDriverTest : public testing::RunTimeTest {};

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

// A hold of the show during a frame's wait: the frame ends that much later
// and the next frame is paced from there, not run at once to catch up.
TEST_F(SurfaceDriverTest, AFrameHeldCarriesOnFromTheEndOfTheHold) {
  using Clock = SurfaceDriver::Clock;
  constexpr auto kHold = std::chrono::milliseconds(20);
  PacingLoop(500);
  Clock::time_point holdEnd = Clock::now() + kHold;
  display().holdShowUntil(holdEnd);
  PacingLoop(500);
  EXPECT_GE(Clock::now(), holdEnd) << "the frame waited out the hold";
  for (int frame = 0; frame < 3; ++frame) {
    Clock::time_point start = Clock::now();
    PacingLoop(500);
    EXPECT_GT(run().pacing.deadline, start) << "frame " << frame << " after the hold was rushed";
  }
}

// A hold seen by a key poll: the poll returns once the hold is over, and the
// pacing of the next frame starts from there.
TEST_F(SurfaceDriverTest, AKeyPollHeldReturnsAfterTheHold) {
  using Clock = SurfaceDriver::Clock;
  constexpr auto kHold = std::chrono::milliseconds(20);
  PacingLoop(500);
  Clock::time_point holdEnd = Clock::now() + kHold;
  display().holdShowUntil(holdEnd);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(PollKey(), "");
  EXPECT_GE(Clock::now(), holdEnd);
  Clock::time_point start = Clock::now();
  PacingLoop(500);
  EXPECT_GT(run().pacing.deadline, start);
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
