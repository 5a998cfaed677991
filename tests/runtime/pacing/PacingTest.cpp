#include <gtest/gtest.h>

#include <chrono>

#include "runtime/pacing/Pacing.h"
#include "tests/RunTimeFixture.h"

namespace orbivane {
namespace {

using std::chrono::microseconds;
using Clock = SurfaceDriver::Clock;

// The deadline the pacing keeps is pure arithmetic: each frame moves it on
// by the drawing cost and the counts' cost. A deadline set a little behind
// the clock stays behind after a short frame, which then does not wait.
class PacingTest : public testing::RunTimeTest {
 protected:
  microseconds Step(std::int16_t delay) {
    Clock::time_point start = Clock::now() - std::chrono::milliseconds(50);
    run().pacing.deadline = start;
    PacingLoop(delay);
    return std::chrono::duration_cast<microseconds>(run().pacing.deadline - start);
  }
};

TEST_F(PacingTest, AFrameCostsItsDrawingAndSevenMicrosecondsACount) {
  struct Case {
    std::int16_t delay;
    microseconds frame;
  };
  const Case cases[] = {{500, microseconds(3'833)}, {1, microseconds(340)},
                        {2, microseconds(347)},     {0, microseconds(333)},
                        {-5, microseconds(333)},    {10'000, microseconds(70'333)}};
  for (const Case& c : cases) EXPECT_EQ(Step(c.delay), c.frame) << c.delay;
}

TEST_F(PacingTest, FramesFollowOnFromTheLastDeadline) {
  Clock::time_point start = Clock::now() - std::chrono::milliseconds(50);
  run().pacing.deadline = start;
  PacingLoop(100);
  PacingLoop(100);
  PacingLoop(100);
  EXPECT_EQ(run().pacing.deadline - start, 3 * microseconds(1'033));
}

TEST_F(PacingTest, AFrameFarBehindStartsAgainFromNow) {
  Clock::time_point before = Clock::now();
  run().pacing.deadline = before - std::chrono::hours(1);
  PacingLoop(1);
  EXPECT_GE(run().pacing.deadline, before + microseconds(340));
  EXPECT_LE(run().pacing.deadline, Clock::now());
}

}  // namespace
}  // namespace orbivane
