#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/ErrorTrap.h"
#include "app/MainRoutine.h"
#include "app/TitleScreen.h"
#include "runtime/screen/Screen.h"
#include "tests/RunTimeFixture.h"

namespace orbivane {
namespace {

const std::string kRule(35, '\xC4');

struct Placed {
  int row;
  int column;
  std::string text;
};

const std::vector<Placed> kTitleLayout = {
    {6, 24, kRule},
    {7, 25, "Zephyrcordage Continuous Display."},
    {8, 24, kRule},
    {10, 25, "Press B to change backround."},
    {12, 25, "Press F to change line color."},
    {14, 25, "Press M to MIX line colors."},
    {16, 25, "Press minus key for SLOWER."},
    {18, 25, "Press plus key for FASTER."},
    {20, 25, "Now press a key to begin..."},
};

class TitleScreenTest : public testing::RunTimeTest {
 protected:
  using RunTimeTest::RunTimeTest;
  void ShowWithKeyWaiting() {
    display().type({0, 72});
    display().type({'q', 16});
    ShowTitleScreen();
  }
};

TEST_F(TitleScreenTest, NineLinesInYellowOnBlueAtTheirPlaces) {
  ShowWithKeyWaiting();
  std::string screenText;
  for (const Placed& line : kTitleLayout) {
    std::string row = RowText(line.row);
    EXPECT_EQ(row.substr(static_cast<std::size_t>(line.column - 1), line.text.size()), line.text);
    std::string outside = row.substr(0, static_cast<std::size_t>(line.column - 1)) +
                          row.substr(static_cast<std::size_t>(line.column - 1) + line.text.size());
    EXPECT_EQ(outside, std::string(outside.size(), ' ')) << "row " << line.row;
  }
  for (const platform::TextCell& cell : memory().cells) ASSERT_EQ(cell.attribute, 0x1E);
}

TEST_F(TitleScreenTest, TheWaitEndsOnAnExtendedKeyAndDiscardsOnlyIt) {
  ShowWithKeyWaiting();
  EXPECT_EQ(run().keyboard.keys.pop(), (platform::KeyStroke{'q', 16}));
}

class FortyColumnTitleTest : public TitleScreenTest {
 protected:
  FortyColumnTitleTest() : TitleScreenTest(platform::DisplayReport{.columns = 40}) {}
};

TEST_F(FortyColumnTitleTest, EachLineMovesToColumnOneOfTheNextRow) {
  ShowWithKeyWaiting();
  for (const Placed& line : kTitleLayout) {
    EXPECT_EQ(RowText(line.row + 1).substr(0, line.text.size()), line.text) << line.text;
  }
}

// A main routine whose statement fails with a chosen error, in a chosen mode.
std::int16_t errorToRaise = 0;
std::int16_t modeAtError = 0;

void FailingMain() {
  SetErrorTrap(ErrorTrap);
  if (modeAtError != 0) SetScreenMode(modeAtError, modeAtError == 1 ? Optional16{0} : Optional16{});
  MarkStatement(1091);
  RaiseError(errorToRaise);
}

class ErrorTrapTest : public testing::RunTimeTest {
 protected:
  std::uint16_t RunFailing(std::int16_t error, std::int16_t mode) {
    errorToRaise = error;
    modeAtError = mode;
    return RunMainRoutine(run(), FailingMain);
  }
};

TEST_F(ErrorTrapTest, ErrorFiveInTheTextModeStaysOnRowThree) {
  EXPECT_EQ(RunFailing(5, 0), 0);
  EXPECT_EQ(RowText(3).substr(0, 53), "  ORBIVANE requires at least an EGA display monitor. ");
  EXPECT_EQ(RowText(4), std::string(80, ' '));
}

TEST_F(ErrorTrapTest, OtherErrorsGiveTheirNumberAndStatement) {
  EXPECT_EQ(RunFailing(7, 0), 0);
  EXPECT_EQ(RowText(3).substr(0, 42), "  Untrapped error  7 Error in line 1091   ");
  EXPECT_EQ(RowText(4).substr(0, 22), " in ORBIVANE.  Sorry. ");
}

TEST_F(ErrorTrapTest, AGraphicsModeIsWipedWhenTheDisplayIsGivenBack) {
  EXPECT_EQ(RunFailing(5, 1), 0);
  EXPECT_EQ(memory().mode.number, 3);
  EXPECT_EQ(RowText(3), std::string(80, ' '));
  EXPECT_EQ(run().cursor.row, 1);
}

// The main routine on displays that cannot show the show: the title's key
// is typed, and the routine ends through its error trap.
class MainRoutineOnDisplayTest : public testing::RunTimeTest {
 protected:
  explicit MainRoutineOnDisplayTest(platform::DisplayReport report) : RunTimeTest(report) {}

  // Runs the main routine and keeps the screen as it stood at the end.
  // The title's key, then the keys of the show.
  std::uint16_t RunMain(std::initializer_list<platform::KeyStroke> show = {}) {
    display().type({'x', 45});
    for (platform::KeyStroke key : show) display().type(key);
    RunHooks hooks;
    hooks.beforeGiveBack = [this](const platform::DisplayMemory& memory) { last_ = memory; };
    return RunMainRoutine(run(), MainRoutine, hooks);
  }
  // Whether any pixel of the 8 × 8 cell at (row, column) is set.
  bool Inked(int row, int column) {
    for (int y = (row - 1) * 8; y < row * 8; ++y) {
      for (int x = (column - 1) * 8; x < column * 8; ++x) {
        if (last_.plane.at(x, y) != 0) return true;
      }
    }
    return false;
  }

  platform::DisplayMemory last_;
};

class EgaMainRoutineTest : public MainRoutineOnDisplayTest {
 protected:
  EgaMainRoutineTest() : MainRoutineOnDisplayTest({}) {}
};

TEST_F(EgaMainRoutineTest, TheShowStartsPacedAtFiveHundredCounts) {
  // One frame of the show, then Esc. A deadline a little behind the clock
  // stays behind after one frame, so the frame moves it by its cost alone.
  auto start = SurfaceDriver::Clock::now() - std::chrono::milliseconds(20);
  run().pacing.deadline = start;
  EXPECT_EQ(RunMain({{'q', 16}, {27, 1}}), 0);
  EXPECT_EQ(run().pacing.deadline - start, std::chrono::microseconds(3'833));
}

class CgaMainRoutineTest : public MainRoutineOnDisplayTest {
 protected:
  CgaMainRoutineTest()
      : MainRoutineOnDisplayTest(
            {.adapter = platform::Adapter::Cga, .monitor = platform::Monitor::Colour}) {}
};

TEST_F(CgaMainRoutineTest, TheSixteenColourSwitchFailsAtStatement1091InTheFourColourMode) {
  EXPECT_EQ(RunMain(), 0);
  EXPECT_EQ(LastErrorNumber(), 0);  // EndProgram clears it
  EXPECT_EQ(run().errors.line, 1091);
  ASSERT_EQ(last_.mode.number, 4);
  // The message in 40 columns: row 3 from column 3 to 29, row 4 from 1 to 23.
  EXPECT_FALSE(Inked(3, 2));
  EXPECT_TRUE(Inked(3, 3));
  EXPECT_TRUE(Inked(3, 28));
  EXPECT_TRUE(Inked(4, 1));
  EXPECT_TRUE(Inked(4, 22));
  EXPECT_FALSE(Inked(4, 24));
  EXPECT_FALSE(Inked(5, 1));
  // Given back: the start text mode, cleared.
  EXPECT_EQ(memory().mode.number, 3);
  EXPECT_EQ(RowText(3), std::string(80, ' '));
}

class MonochromeMainRoutineTest : public MainRoutineOnDisplayTest {
 protected:
  MonochromeMainRoutineTest()
      : MainRoutineOnDisplayTest({.adapter = platform::Adapter::Monochrome,
                                  .monitor = platform::Monitor::Monochrome,
                                  .colourBits = 0}) {}
};

TEST_F(MonochromeMainRoutineTest, TheFourColourSwitchFailsAtStatement1061AndTheMessageStays) {
  EXPECT_EQ(RunMain(), 0);
  EXPECT_EQ(run().errors.line, 1061);
  EXPECT_EQ(memory().mode.number, 7);
  // The trap cleared the title screen before it wrote its message.
  for (int row = 1; row <= 25; ++row) {
    std::string expected(80, ' ');
    const std::string message = "ORBIVANE requires at least an EGA display monitor.";
    if (row == 3) expected.replace(2, message.size(), message);
    EXPECT_EQ(RowText(row), expected) << "row " << row;
  }
}

}  // namespace
}  // namespace orbivane
