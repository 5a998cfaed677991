#include <gtest/gtest.h>

#include <vector>

#include "runtime/RunTime.h"
#include "runtime/errors/Errors.h"
#include "runtime/screen/Screen.h"
#include "runtime/screen/ScreenLife.h"
#include "runtime/text/Printing.h"
#include "surfaces/memory/MemorySurface.h"
#include "tests/RunTimeFixture.h"

namespace orbivane {
namespace {

using platform::Adapter;
using platform::DisplayReport;
using platform::Monitor;

DisplayReport MonochromeReport() {
  DisplayReport report;
  report.adapter = Adapter::Monochrome;
  report.monitor = Monitor::Monochrome;
  report.colourBits = 0;
  return report;
}

DisplayReport CgaReport() {
  DisplayReport report;
  report.adapter = Adapter::Cga;
  report.monitor = Monitor::Colour;
  return report;
}

class ScreenTest : public testing::RunTimeTest {
 protected:
  using RunTimeTest::RunTimeTest;

  // The parts of the screen a refused call must leave as they were.
  struct Snapshot {
    DisplayMode mode;
    std::uint8_t flag;
    std::uint8_t textAttribute;
    std::uint8_t fillAttribute;
    std::uint8_t background;
    platform::VideoMode video;
    std::vector<platform::TextCell> cells;
    std::vector<std::uint8_t> pixels;
    int cursorRow;
    int cursorColumn;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
  };
  Snapshot Take() {
    const auto& bytes = memory().plane.bytes();
    return {screen().mode,          screen().colourFlag,
            screen().textAttribute, screen().fillAttribute,
            memory().background,    memory().mode,
            memory().cells,         std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
            run().cursor.row,       run().cursor.column};
  }
};

struct RefusedCall {
  const char* name;
  std::int16_t startMode;  // 0, 1 or 9
  void (*call)();
};

TEST_F(ScreenTest, RefusedArgumentsRaiseIllegalFunctionCallAndChangeNothing) {
  const std::vector<RefusedCall> cases = {
      {"no argument", 0, [] { SetScreenMode(); }},
      {"mode 3", 0, [] { SetScreenMode(3); }},
      {"mode 255", 9, [] { SetScreenMode(255); }},
      {"mode 256", 1, [] { SetScreenMode(256); }},
      {"mode -1", 0, [] { SetScreenMode(-1); }},
      {"colour switch 256", 0, [] { SetScreenMode(1, 256); }},
      {"text foreground 32", 0, [] { SetColours(32, 0); }},
      {"text background 16", 0, [] { SetColours(0, 16); }},
      {"text colours omitted", 0, [] { SetColours(); }},
      {"negative colour", 0, [] { SetColours(-1, 0); }},
      {"four-colour background 256", 1, [] { SetColours(0, 256); }},
      {"sixteen-colour background 256", 9, [] { SetColours(0, 256); }},
  };
  for (const RefusedCall& c : cases) {
    SetScreenMode(c.startMode, c.startMode == 1 ? Optional16{0} : Optional16{});
    if (c.startMode == 0) SetColours(14, 1);
    if (c.startMode == 9) SetColours(0, 5);
    // Something on the screen, and the cursor away from the top left.
    if (c.startMode == 0) {
      PrintText("kept", LineEnding::StayOnLine);
    } else {
      DrawLine(3, 4, 60, 40, 2);
    }
    MoveTextCursor(5, 7);
    Snapshot before = Take();
    EXPECT_EQ(ErrorFrom(c.call), 5) << c.name;
    EXPECT_EQ(Take(), before) << c.name;
  }
}

TEST_F(ScreenTest, FourColourModeFromTheTextScreen) {
  MoveTextCursor(5, 7);
  SetScreenMode(1, 0);
  EXPECT_EQ(memory().mode.number, 4);
  EXPECT_EQ(memory().plane.width(), 320);
  EXPECT_EQ(memory().plane.height(), 200);
  EXPECT_EQ(screen().columns, 40);
  EXPECT_EQ(screen().rows, 25);
  EXPECT_EQ(run().cursor.row, 1);
  EXPECT_EQ(run().cursor.column, 1);
  EXPECT_EQ(screen().lastPoint, (Point{160, 100}));
  EXPECT_EQ(screen().drawingColour, 3);
  EXPECT_EQ(screen().clip, (ClipRect{0, 0, 319, 199}));
}

TEST_F(ScreenTest, TheSameModeAgainDoesNotClearTheScreen) {
  SetScreenMode(1, 0);
  DrawLine(0, 0, 10, 0, 2);
  SetScreenMode(1, 0);
  EXPECT_EQ(memory().plane.at(5, 0), 2);
  SetScreenMode(1, 1);
  EXPECT_EQ(memory().mode.number, 5);
  EXPECT_EQ(memory().plane.at(5, 0), 0);
}

TEST_F(ScreenTest, TheColourFlagAndTheVideoModeNumberDecideWhetherTheDisplaySwitches) {
  struct Case {
    const char* name;
    std::int16_t startMode;  // 0 or 9
    void (*call)();
    std::uint8_t flag;
    int video;  // IBM video mode number
    bool cleared;
  };
  const Case cases[] = {
      {"the text mode again, its flag 1 by default", 0, [] { SetScreenMode(0); }, 1, 3, false},
      {"the text mode with colour burst off", 0, [] { SetScreenMode(0, 0); }, 0, 2, true},
      {"the switch alone, the mode kept", 0, [] { SetScreenMode({}, 0); }, 0, 2, true},
      {"any switch but 0 is 1", 0, [] { SetScreenMode(0, 7); }, 1, 3, false},
      {"four colours, flag 0 by default", 0, [] { SetScreenMode(1); }, 0, 4, true},
      {"four colours, colour burst off", 0, [] { SetScreenMode(1, 5); }, 1, 5, true},
      {"sixteen colours, the flag changed but the video mode kept", 9, [] { SetScreenMode(9, 1); },
       1, 16, false},
  };
  for (const Case& c : cases) {
    SetScreenMode(0);
    if (c.startMode == 9) {
      SetScreenMode(1, 0);
      SetScreenMode(9);
      DrawLine(0, 0, 9, 0, 6);
    } else {
      ClearScreen();
      PrintText("kept", LineEnding::StayOnLine);
    }
    c.call();
    EXPECT_EQ(screen().colourFlag, c.flag) << c.name;
    EXPECT_EQ(memory().mode.number, c.video) << c.name;
    // A text screen left for a graphics one is gone whatever the rule.
    bool cleared = c.startMode == 9             ? memory().plane.at(5, 0) == 0
                   : memory().mode.isGraphics() ? true
                                                : RowText(1).substr(0, 4) != "kept";
    EXPECT_EQ(cleared, c.cleared) << c.name;
  }
}

TEST_F(ScreenTest, SixteenColourModeStartsBlackWithTheLastPointInTheCentre) {
  SetScreenMode(1, 0);
  SetScreenMode(9);
  EXPECT_EQ(memory().mode.number, 16);
  EXPECT_EQ(memory().plane.width(), 640);
  EXPECT_EQ(memory().plane.height(), 350);
  EXPECT_EQ(memory().background, 0);
  EXPECT_EQ(screen().lastPoint, (Point{320, 175}));
  EXPECT_EQ(screen().clip, (ClipRect{0, 0, 639, 349}));
  EXPECT_EQ(screen().columns, 80);
}

TEST_F(ScreenTest, TextColoursMakeTheAttribute) {
  struct Case {
    std::int16_t foreground, background;
    std::uint8_t attribute;
  };
  const Case cases[] = {{14, 1, 0x1E}, {31, 7, 0xFF}, {0, 9, 0x10}, {16, 0, 0x80}, {7, 0, 0x07}};
  for (const Case& c : cases) {
    SetColours(c.foreground, c.background);
    EXPECT_EQ(screen().textAttribute, c.attribute) << c.foreground << "," << c.background;
    EXPECT_EQ(screen().fillAttribute, c.attribute);
  }
}

TEST_F(ScreenTest, ClearScreenInTheTextModeBlanksEveryRowInTheFillAttribute) {
  PrintText("something", LineEnding::StayOnLine);
  SetColours(14, 1);
  ClearScreen();
  for (const platform::TextCell& cell : memory().cells) {
    ASSERT_EQ(cell, (platform::TextCell{' ', 0x1E}));
  }
  EXPECT_EQ(run().cursor.row, 1);
  EXPECT_EQ(run().cursor.column, 1);
}

TEST_F(ScreenTest, ClearScreenInAGraphicsModeSetsEveryPixelToColourZero) {
  SetScreenMode(1, 0);
  DrawLine(0, 0, 319, 199, 3);
  MoveTextCursor(4, 4);
  ClearScreen();
  for (std::uint8_t pixel : memory().plane.bytes()) ASSERT_EQ(pixel, 0);
  EXPECT_EQ(run().cursor.row, 1);
  EXPECT_EQ(screen().lastPoint, (Point{160, 100}));
}

TEST_F(ScreenTest, FourColourModeAcceptsColoursWithoutVisibleEffect) {
  SetScreenMode(1, 0);
  for (std::int16_t background : {std::int16_t{0}, std::int16_t{64}, std::int16_t{255}}) {
    auto generation = memory().generation;
    SetColours(0, background);
    EXPECT_EQ(memory().generation, generation);
  }
}

TEST_F(ScreenTest, SixteenColourBackgroundNamesAnEgaColour) {
  SetScreenMode(1, 0);
  SetScreenMode(9);
  SetColours(0, 1);
  EXPECT_EQ(memory().background, 1);
  SetColours(0, 65);
  EXPECT_EQ(memory().background, 1);
  SetColours(0, 63);
  EXPECT_EQ(memory().background, 63);
}

TEST_F(ScreenTest, TheFirstScreenServiceTakesTheDisplayOver) {
  EXPECT_FALSE(display().taken());
  SetColours(14, 1);
  EXPECT_TRUE(display().taken());
  EXPECT_TRUE(run().facts.screenTaken);
}

TEST_F(ScreenTest, EndingInAGraphicsModeGivesBackABlankStartScreen) {
  SetScreenMode(1, 0);
  SetScreenMode(9);
  DrawLine(0, 0, 100, 100, 4);
  RestoreStartScreen(run());
  EXPECT_EQ(memory().mode.number, 3);
  for (const platform::TextCell& cell : memory().cells) {
    ASSERT_EQ(cell, (platform::TextCell{' ', 0x07}));
  }
  EXPECT_TRUE(memory().cursorVisible);
  EXPECT_EQ(memory().cursorRow, 0);
}

TEST_F(ScreenTest, EndingInTheStartModeKeepsTheScreen) {
  MoveTextCursor(3, 3);
  PrintText("stays", LineEnding::StayOnLine);
  RestoreStartScreen(run());
  EXPECT_EQ(RowText(3).substr(2, 5), "stays");
  EXPECT_EQ(memory().cursorRow, 2);
  EXPECT_EQ(memory().cursorColumn, 7);
}

TEST(TextModeSizeTest, TheStartSizeIsKeptOnlyWhereTheDisplayHasIt) {
  struct Case {
    const char* name;
    Adapter adapter;
    Monitor monitor;
    int columns, rows;
    int width, height;
  };
  const Case cases[] = {
      {"80 x 25", Adapter::Ega, Monitor::EnhancedColour, 80, 25, 80, 25},
      {"43 rows on an EGA", Adapter::Ega, Monitor::EnhancedColour, 80, 43, 80, 43},
      {"43 rows on an EGA with a CGA colour display", Adapter::Ega, Monitor::Colour, 80, 43, 80,
       25},
      {"43 rows on a VGA", Adapter::Vga, Monitor::EnhancedColour, 80, 43, 80, 43},
      {"50 rows on a VGA", Adapter::Vga, Monitor::EnhancedColour, 80, 50, 80, 50},
      {"50 rows on an EGA", Adapter::Ega, Monitor::EnhancedColour, 80, 50, 80, 25},
      {"30 rows", Adapter::Vga, Monitor::EnhancedColour, 80, 30, 80, 25},
      {"40 columns", Adapter::Ega, Monitor::EnhancedColour, 40, 25, 40, 25},
      {"132 columns", Adapter::Vga, Monitor::EnhancedColour, 132, 25, 40, 25},
      {"monochrome, 40 columns", Adapter::Monochrome, Monitor::Monochrome, 40, 25, 80, 25},
  };
  for (const Case& c : cases) {
    DisplayReport report;
    report.adapter = c.adapter;
    report.monitor = c.monitor;
    report.colourBits = c.monitor == Monitor::Monochrome ? 0 : 4;
    report.columns = c.columns;
    report.rows = c.rows;
    report.cursorRow = 5;
    report.cursorColumn = 9;
    platform::MemorySurface display(report);
    RunTime run(display);
    RunTimeScope scope(run);
    StartRuntime(run);
    EXPECT_EQ(run.screen.columns, c.width) << c.name;
    EXPECT_EQ(run.screen.rows, c.height) << c.name;
    // A size the display does not have at start must be set by the first
    // screen service, which clears the screen and starts at the top left.
    bool mustSet = c.width != c.columns || c.height != c.rows;
    SetColours(7, 0);
    EXPECT_EQ(run.memory.mode.columns, c.width) << c.name;
    EXPECT_EQ(run.memory.mode.rows, c.height) << c.name;
    EXPECT_EQ(run.cursor.row, mustSet ? 1 : 6) << c.name;
    EXPECT_EQ(run.cursor.column, mustSet ? 1 : 10) << c.name;
  }
}

TEST(TextModeSizeTest, TheTextModeAfterFourColoursIsFortyByTwentyFive) {
  DisplayReport report;
  report.rows = 43;
  platform::MemorySurface display(report);
  RunTime run(display);
  RunTimeScope scope(run);
  StartRuntime(run);
  EXPECT_EQ(run.screen.rows, 43);
  SetScreenMode(1, 0);
  SetScreenMode(0);
  EXPECT_EQ(run.screen.columns, 40);
  EXPECT_EQ(run.screen.rows, 25);
  EXPECT_EQ(run.memory.mode.number, 1);
}

TEST(StartModeTest, TheModeFoundAtStartDecidesTheTextMode) {
  struct Case {
    const char* name;
    DisplayReport report;
    DisplayMode mode;
    std::uint8_t video;  // IBM video mode after the first screen service
    int columns;
  };
  const Case cases[] = {
      {"colour text", {}, DisplayMode::Text, 3, 80},
      {"no type flags and no colour bits on an EGA with a colour display",
       {.colourBits = 0, .columns = 40},
       DisplayMode::Text,
       7,
       80},
      {"no colour bits, colour burst off",
       {.colourBits = 0, .colourBurstOff = true},
       DisplayMode::Text,
       2,
       80},
      {"no colour bits in a graphics mode",
       {.graphics = true, .colourBits = 0},
       DisplayMode::Text,
       3,
       80},
      {"a monochrome display, whatever the bits",
       {.adapter = Adapter::Vga, .monitor = Monitor::Monochrome, .columns = 40},
       DisplayMode::Text,
       7,
       80},
      {"two colour bits",
       {.graphics = true, .colourBits = 2},
       DisplayMode::FourColour320x200,
       4,
       40},
      {"one colour bit", {.graphics = true, .colourBits = 1}, DisplayMode::TwoColour640x200, 6, 80},
  };
  for (const Case& c : cases) {
    platform::MemorySurface display(c.report);
    RunTime run(display);
    RunTimeScope scope(run);
    StartRuntime(run);
    EXPECT_EQ(run.screen.mode, c.mode) << c.name;
    EXPECT_EQ(run.screen.columns, c.columns) << c.name;
    ClearScreen();
    EXPECT_EQ(run.memory.mode.number, c.video) << c.name;
  }
}

TEST(MonochromeEgaTest, TheBackgroundIsKeptOnlyForReverseVideo) {
  struct Case {
    Adapter adapter;
    std::int16_t foreground, background;
    std::uint8_t attribute;
  };
  const Case cases[] = {
      {Adapter::Ega, 7, 1, 0x07}, {Adapter::Ega, 0, 7, 0x70},  {Adapter::Ega, 8, 15, 0x78},
      {Adapter::Ega, 1, 7, 0x01}, {Adapter::Ega, 16, 7, 0xF0}, {Adapter::Monochrome, 7, 1, 0x17},
      {Adapter::Vga, 1, 7, 0x71}, {Adapter::Vga, 7, 1, 0x17},
  };
  for (const Case& c : cases) {
    DisplayReport report = MonochromeReport();
    report.adapter = c.adapter;
    platform::MemorySurface display(report);
    RunTime run(display);
    RunTimeScope scope(run);
    StartRuntime(run);
    SetColours(c.foreground, c.background);
    EXPECT_EQ(run.screen.textAttribute, c.attribute)
        << static_cast<int>(c.adapter) << ": " << c.foreground << "," << c.background;
  }
}

class MonochromeScreenTest : public ScreenTest {
 protected:
  MonochromeScreenTest() : ScreenTest(MonochromeReport()) {}
};

TEST_F(MonochromeScreenTest, RefusesEveryGraphicsMode) {
  EXPECT_EQ(ErrorFrom([] { SetScreenMode(1, 0); }), 5);
  EXPECT_EQ(ErrorFrom([] { SetScreenMode(9); }), 5);
  EXPECT_EQ(screen().mode, DisplayMode::Text);
  EXPECT_EQ(memory().mode.number, 7);
}

class CgaScreenTest : public ScreenTest {
 protected:
  CgaScreenTest() : ScreenTest(CgaReport()) {}
};

TEST_F(CgaScreenTest, ShowsFourColoursButRefusesTheSixteenColourMode) {
  SetScreenMode(1, 0);
  DrawLine(0, 0, 5, 0, 1);
  EXPECT_EQ(ErrorFrom([] { SetScreenMode(9); }), 5);
  EXPECT_EQ(screen().mode, DisplayMode::FourColour320x200);
  EXPECT_EQ(memory().plane.at(3, 0), 1);
}

class DetachedScreenTest : public ScreenTest {
 protected:
  DetachedScreenTest() : ScreenTest(DisplayReport{.detached = true}) {}
};

TEST_F(DetachedScreenTest, EveryScreenServiceRaisesDeviceUnavailable) {
  EXPECT_EQ(ErrorFrom([] { SetColours(14, 1); }), 68);
  EXPECT_EQ(ErrorFrom([] { ClearScreen(); }), 68);
  EXPECT_EQ(ErrorFrom([] { MoveTextCursor(1, 1); }), 68);
  EXPECT_FALSE(display().taken());
}

class BottomRowStartTest : public ScreenTest {
 protected:
  BottomRowStartTest() : ScreenTest(DisplayReport{.cursorRow = 24, .cursorColumn = 4}) {}
};

TEST_F(BottomRowStartTest, TheTextViewScrollsOnceAtFirstUse) {
  memory().cells[static_cast<std::size_t>(23 * 80)].character = 'x';
  EXPECT_EQ(run().cursor.row, 24);
  EXPECT_EQ(run().cursor.column, 5);
  SetColours(7, 0);
  EXPECT_EQ(memory().cell(22, 0).character, 'x');
  EXPECT_EQ(memory().cell(23, 0).character, ' ');
}

}  // namespace
}  // namespace orbivane

namespace orbivane {
namespace {

class HiddenCursorStartTest : public ScreenTest {
 protected:
  HiddenCursorStartTest() : ScreenTest(platform::DisplayReport{.cursorVisible = false}) {}
};

TEST_F(HiddenCursorStartTest, TheCursorIsGivenBackAsItWasAtStart) {
  SetScreenMode(1, 0);
  RestoreStartScreen(run());
  EXPECT_FALSE(memory().cursorVisible);
}

}  // namespace
}  // namespace orbivane
