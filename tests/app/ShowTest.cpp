#include <gtest/gtest.h>

#include <vector>

#include "app/Show.h"
#include "runtime/screen/Screen.h"
#include "tests/RunTimeFixture.h"

namespace orbivane {
namespace {

TEST(MotionTest, CoordinatesBounceAsTheFrameRuleSays) {
  struct Step {
    std::int16_t p, v;  // before the frame
    std::int16_t limit;
    std::int16_t pAfter, vAfter;
  };
  const Step steps[] = {
      {636, 3, 639, 642, 3},   // no flip: the check follows the first addition only
      {642, 3, 639, 642, -3},  // 645 is beyond: the velocity turns and the point stays
      {642, -3, 639, 636, -3}, {2, -5, 639, 2, 5},     // -3 is beyond the left edge
      {100, 0, 399, 100, 0},   {396, 2, 399, 400, 2},  // ends the frame beyond the limit, unchecked
  };
  for (const Step& s : steps) {
    std::int16_t p = s.p;
    std::int16_t v = s.v;
    MoveCoordinate(p, v, s.limit);
    EXPECT_EQ(p, s.pAfter) << s.p << " by " << s.v;
    EXPECT_EQ(v, s.vAfter) << s.p << " by " << s.v;
  }
}

TEST(ColourStepTest, MixingRunsThroughZero) {
  SegmentState segment;
  segment.colour = 15;
  ColourStep(segment);
  EXPECT_EQ(segment.colour, 15);
  segment.mixing = kTrue;
  ColourStep(segment);
  EXPECT_EQ(segment.colour, 0);
  ColourStep(segment);
  EXPECT_EQ(segment.colour, 1);
}

class TrailTest : public testing::RunTimeTest {
 protected:
  TrailTest() {
    SetScreenMode(1, 0);
    SetScreenMode(9);
  }
  // Frames of the show without the key step and pacing; every segment is a
  // distinct horizontal run on a row of its own.
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
      ++frame_;
      segment_.x1 = 10;
      segment_.x2 = 20;
      segment_.y1 = segment_.y2 = static_cast<std::int16_t>(frame_);
      segment_.colour = 5;
      DrawAndStore(segment_, trail_);
    }
  }
  std::uint8_t AtRow(int row) { return memory().plane.at(15, row); }

  SegmentState segment_;
  TrailRing trail_;
  int frame_ = 0;
};

TEST_F(TrailTest, TheSegmentOfFrameKIsErasedInFrameKPlus150) {
  RunFrames(150);
  EXPECT_EQ(AtRow(1), 5);
  RunFrames(1);  // frame 151
  EXPECT_EQ(AtRow(1), 0);
  EXPECT_EQ(AtRow(2), 5);
  EXPECT_EQ(AtRow(151), 5);
  EXPECT_EQ(trail_.trailCount, 150);
}

TEST_F(TrailTest, Frame150ErasesTheUnwrittenSlotZeroAtTheOrigin) {
  DrawLine(0, 0, 0, 0, 9);
  RunFrames(149);
  EXPECT_EQ(memory().plane.at(0, 0), 9);
  RunFrames(1);
  EXPECT_EQ(memory().plane.at(0, 0), 0);
  EXPECT_EQ(trail_.trailIndex, 0);
  EXPECT_EQ(AtRow(1), 5);
}

TEST_F(TrailTest, TheFirstFrameReplacesTheSegmentAtOnce) {
  SegmentState segment;
  segment.countdown = 0;
  Advance(segment);
  EXPECT_GE(segment.countdown, 1);
  EXPECT_LE(segment.countdown, 250);
}

}  // namespace
}  // namespace orbivane
