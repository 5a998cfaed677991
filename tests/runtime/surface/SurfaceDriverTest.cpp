#include <gtest/gtest.h>

#include "runtime/keyboard/Keyboard.h"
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

}  // namespace
}  // namespace orbivane
