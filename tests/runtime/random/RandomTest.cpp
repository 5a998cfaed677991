/*
 * Checks the number routines the show rests on: the time as text, the seeded random generator, the
 * first placement made from it, and rounding. The generator's state belongs to the run, so
 * seeding, drawing and placing all work on the same value. Their order decides the result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/Show.h"
#include "runtime/random/Numbers.h"
#include "runtime/random/Random.h"
#include "runtime/text/Texts.h"
#include "tests/RunTimeFixture.h"

namespace orbivane {
namespace {

// Fifty hundredths round up, and the carry runs through seconds and minutes into the hours. The
// last half second of the day gives "24:00:00" and does not wrap to zero.
TEST(TimeOfDayTest, RoundsToTheNearestSecond) {
  struct Case {
    platform::TimeOfDay clock;
    const char* text;
  };
  const Case cases[] = {
      {{12, 34, 56, 49}, "12:34:56"}, {{12, 34, 56, 50}, "12:34:57"},
      {{12, 34, 59, 50}, "12:35:00"}, {{12, 59, 59, 99}, "13:00:00"},
      {{23, 59, 59, 50}, "24:00:00"}, {{0, 0, 0, 0}, "00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTimeOfDay(c.clock), c.text);
}

class RandomTest : public testing::RunTimeTest {
 protected:
  // Each draw is a fraction of 2 to the power of 24, so multiplying by 16777216 gives back the
  // whole state for an exact comparison.
  std::vector<std::uint32_t> Draw(int count) {
    std::vector<std::uint32_t> states;
    for (int i = 0; i < count; ++i) {
      states.push_back(static_cast<std::uint32_t>(NextRandom() * 16777216.0));
    }
    return states;
  }
};

TEST_F(RandomTest, SequencesFollowTheSeed) {
  struct Case {
    const char* seconds;
    std::uint32_t seededState;
    std::vector<std::uint32_t> draws;
  };
  const std::vector<Case> cases = {
      {"00", 0, {12820163, 6000250, 1792853}},
      {"01", 4190208, {12832451}},
      {"59", 12602624, {16168899}},
  };
  for (const Case& c : cases) {
    // Seeding leaves the low byte of the old state in place, so each case must start from the same
    // state. This one has a low byte of zero.
    run().generator = 327680;
    SeedRandom(TextToNumber(c.seconds));
    EXPECT_EQ(run().generator, c.seededState) << c.seconds;
    EXPECT_EQ(Draw(static_cast<int>(c.draws.size())), c.draws) << c.seconds;
  }
}

TEST_F(RandomTest, UnseededSequence) {
  EXPECT_EQ(Draw(3), (std::vector<std::uint32_t>{11837123, 8949370, 9722709}));
}

// Only the bits above the low byte come from the seed, and for 0.0 they are zero, so 0x1234AB
// becomes 0xAB.
TEST_F(RandomTest, SeedingKeepsTheLowByteOfTheState) {
  run().generator = 0x1234AB;
  SeedRandom(0.0);
  EXPECT_EQ(run().generator, 0xABu);
}

TEST_F(RandomTest, FirstPlacementForSecondsZero) {
  SeedRandom(0.0);
  SegmentState segment;
  PlaceFirst(segment);
  EXPECT_EQ((std::vector<std::int16_t>{segment.x1, segment.y1, segment.dx1, segment.dy1, segment.x2,
                                       segment.y2, segment.dx2, segment.dy2}),
            (std::vector<std::int16_t>{244, 71, -4, 2, 15, 107, 3, 1}));
}

// A tie goes to the even neighbour, so 2.5 becomes 2 but 3.5 becomes 4. Floor always goes down,
// which takes -0.5 to -1.
TEST(NumbersTest, StoresRoundToNearestWithTiesToEven) {
  struct Case {
    double value;
    std::int16_t stored;
  };
  const Case cases[] = {{2.5, 2},   {3.5, 4},  {167.67, 168},
                        {-2.5, -2}, {1.33, 1}, {10667.67, 10668}};
  for (const Case& c : cases) EXPECT_EQ(StoreInt16(c.value), c.stored) << c.value;
  EXPECT_EQ(Floor(-0.5), -1.0);
  EXPECT_EQ(Floor(244.52), 244.0);
}

}  // namespace
}  // namespace orbivane
