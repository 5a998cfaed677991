/*
 * Tests the sum of a time of day and elapsed milliseconds, and that the local time follows a clock
 * started at a given time.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>

#include "platform/Clock.h"

namespace orbivane::platform {
namespace {

using std::chrono::milliseconds;

TEST(PinnedClockTest, RunsOnFromItsStart) {
  struct Case {
    const char* name;
    TimeOfDay start;
    milliseconds elapsed;
    TimeOfDay reads;
  };
  // The milliseconds are cut to whole hundredths before they are added: 19 ms add 1. 250 ms add
  // 25, and 78 + 25 = 103 leaves 3 and carries one second.
  const Case cases[] = {
      {"reads its start at once", {12, 34, 56, 78}, milliseconds(0), {12, 34, 56, 78}},
      {"counts whole hundredths only", {12, 34, 56, 78}, milliseconds(19), {12, 34, 56, 79}},
      {"carries into the seconds", {12, 34, 56, 78}, milliseconds(250), {12, 34, 57, 3}},
      {"carries into minutes and hours", {9, 59, 59, 99}, milliseconds(10), {10, 0, 0, 0}},
      {"wraps at midnight", {23, 59, 59, 50}, milliseconds(600), {0, 0, 0, 10}},
      {"runs on for hours", {1, 2, 3, 4}, milliseconds(3'600'000 * 2 + 61'000), {3, 3, 4, 4}},
  };
  for (const Case& c : cases) {
    TimeOfDay t = TimeOfDayAfter(c.start, c.elapsed);
    EXPECT_EQ((std::array{t.hours, t.minutes, t.seconds, t.hundredths}),
              (std::array{c.reads.hours, c.reads.minutes, c.reads.seconds, c.reads.hundredths}))
        << c.name;
  }
}

TEST(PinnedClockTest, TheLocalTimeReadsThePinnedClock) {
  StartClockAt({12, 34, 56, 78});
  TimeOfDay t = LocalTimeOfDay();
  EXPECT_EQ((std::array{t.hours, t.minutes, t.seconds}), (std::array{12, 34, 56}));
  // The clock runs on after its start, so the hundredths have only a lower bound.
  EXPECT_GE(t.hundredths, 78);
}

}  // namespace
}  // namespace orbivane::platform
