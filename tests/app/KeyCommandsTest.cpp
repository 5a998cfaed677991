/*
 * Feeds KeyStep one key at a time and checks what it changes in the segment, in display memory and
 * in the run's error state. Press queues a single keystroke and runs one step, so an effect
 * belongs to the key just pressed. The segment keeps its values between presses, which lets
 * DelaysAfter record a chain where each delay is computed from the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/KeyCommands.h"
#include "runtime/screen/Screen.h"
#include "tests/RunTimeFixture.h"

namespace orbivane {
namespace {

class KeyCommandsTest : public testing::RunTimeTest {
 protected:
  KeyCommandsTest() {
    SetScreenMode(1, 0);
    SetScreenMode(9);
  }
  void Press(char key) {
    run().keyboard.keys.push({static_cast<std::uint8_t>(key), 0});
    KeyStep(segment_);
  }
  std::vector<std::int16_t> DelaysAfter(char key, int presses) {
    std::vector<std::int16_t> delays;
    for (int i = 0; i < presses; ++i) {
      Press(key);
      delays.push_back(segment_.delay);
    }
    return delays;
  }
  SegmentState segment_;
};

TEST_F(KeyCommandsTest, PlusDividesByThreeAndAddsOne) {
  // The quotient is rounded to the nearest whole number, not cut: from the starting delay of 500,
  // 500 / 3 = 166.67 gives 167, plus one is 168; later 20 / 3 gives 7, plus one is 8. At 2 the
  // rule reproduces itself.
  EXPECT_EQ(DelaysAfter('+', 7), (std::vector<std::int16_t>{168, 57, 20, 8, 4, 2, 2}));
  segment_.delay = 1;
  Press('+');
  EXPECT_EQ(segment_.delay, 1);
  segment_.delay = 32000;
  Press('+');
  EXPECT_EQ(segment_.delay, 10668);
}

TEST_F(KeyCommandsTest, MinusDoublesUpToTheClamp) {
  // Doubling 32000 would give 64000, more than 16 bits with a sign can hold, so the clamp keeps
  // the delay at 32000.
  EXPECT_EQ(DelaysAfter('-', 7),
            (std::vector<std::int16_t>{1000, 2000, 4000, 8000, 16000, 32000, 32000}));
}

TEST_F(KeyCommandsTest, TheClampFollowsOnlyAKey) {
  segment_.delay = 0;
  KeyStep(segment_);
  EXPECT_EQ(segment_.delay, 0);
  Press('x');
  EXPECT_EQ(segment_.delay, 1);
}

TEST_F(KeyCommandsTest, LineColourStepCyclesOneToFifteenAndEndsMixing) {
  struct Case {
    std::int16_t colour;
    std::int16_t mixing;
    std::int16_t after;
  };
  // Stepping by key skips 0: 15 wraps to 1. A 0 left behind by mixing also steps to 1.
  const Case cases[] = {{1, kFalse, 2}, {15, kFalse, 1}, {0, kTrue, 1}, {7, kTrue, 8}};
  for (char key : {'f', 'F'}) {
    for (const Case& c : cases) {
      segment_.colour = c.colour;
      segment_.mixing = c.mixing;
      Press(key);
      EXPECT_EQ(segment_.colour, c.after) << key << " from " << c.colour;
      EXPECT_EQ(segment_.mixing, kFalse);
    }
  }
}

TEST_F(KeyCommandsTest, MTurnsMixingOnAndOtherKeysDoNothing) {
  for (char key : {'=', 'x', 'q'}) Press(key);
  EXPECT_EQ(segment_.mixing, kFalse);
  Press('M');
  EXPECT_EQ(segment_.mixing, kTrue);
  segment_.mixing = kFalse;
  Press('m');
  EXPECT_EQ(segment_.mixing, kTrue);
  EXPECT_EQ(segment_.delay, 500);
  EXPECT_EQ(segment_.colour, 1);
}

TEST_F(KeyCommandsTest, BRecoloursTheBackgroundUntilThe256thPress) {
  for (int press = 1; press <= 255; ++press) Press(press % 2 ? 'b' : 'B');
  EXPECT_EQ(segment_.background, 255);
  EXPECT_EQ(memory().background, 255 % 64);
  // Zeroing the statement number first proves that 1023 is set by the failing press itself.
  MarkStatement(0);
  EXPECT_EQ(ErrorFrom([this] { Press('B'); }), 5);
  EXPECT_EQ(run().errors.statement, 1023);
  EXPECT_EQ(memory().background, 255 % 64);
}

TEST_F(KeyCommandsTest, EscClearsTheScreenAndEndsTheProgram) {
  DrawLine(0, 0, 100, 0, 3);
  run().keyboard.keys.push({27, 1});
  bool ended = false;
  try {
    KeyStep(segment_);
  } catch (const ProgramEndRequested& end) {
    ended = end.exitStatus == 0;
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(memory().plane.at(50, 0), 0);
}

}  // namespace
}  // namespace orbivane
