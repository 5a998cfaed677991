#include <gtest/gtest.h>

#include "platform/Process.h"

namespace orbivane::platform {
namespace {

using std::chrono::seconds;

// The waits watch one wake for every signal they must end for: once woken,
// a wait ends at once, however far off its deadline, until the wakes are
// drained.
TEST(WakeTest, AWakeEndsEveryWaitUntilDrained) {
  DrainWakes();
  EXPECT_EQ(WaitForReadable(-1, MonotonicClock::now()), WaitEnd::TimedOut);
  WakeWaits();
  MonotonicClock::time_point start = MonotonicClock::now();
  EXPECT_EQ(WaitForReadable(-1, start + seconds(5)), WaitEnd::Woken);
  EXPECT_EQ(WaitForReadable(-1, start + seconds(5)), WaitEnd::Woken) << "woken until drained";
  EXPECT_LT(MonotonicClock::now() - start, seconds(2));
  DrainWakes();
  EXPECT_EQ(WaitForReadable(-1, MonotonicClock::now()), WaitEnd::TimedOut);
}

}  // namespace
}  // namespace orbivane::platform
