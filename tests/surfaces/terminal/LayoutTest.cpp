/*
 * Checks how a screen is fitted into a terminal's grid of cells: the smallest size that serves,
 * whether the screen or a size notice is shown, where a text screen stands, and where notes go in
 * the margin around it. Tests that draw do so into a CellGrid and read its symbols back as trimmed
 * text. Sizes are given as rows then columns and areas as top, left, rows, columns, while the
 * notices print columns first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "surfaces/terminal/Layout.h"

namespace orbivane::platform::terminal {
namespace {

std::u32string Row(const CellGrid& grid, int row) {
  std::u32string text;
  for (int column = 0; column < grid.columns(); ++column) text += grid.at(row, column).symbol;
  return text;
}

std::u32string Trimmed(std::u32string text) {
  // On a text of spaces alone the first erase gets npos and empties it; the second then gets npos
  // + 1, which wraps to 0, and erases nothing more.
  text.erase(0, text.find_first_not_of(U' '));
  text.erase(text.find_last_not_of(U' ') + 1);
  return text;
}

// The grid's rows that hold anything, without the spaces around.
std::vector<std::u32string> Lines(const CellGrid& grid) {
  std::vector<std::u32string> lines;
  for (int row = 0; row < grid.rows(); ++row) {
    // Blank rows are dropped, so the result does not tell where a line stands; tests of position
    // read the rows themselves.
    if (std::u32string line = Trimmed(Row(grid, row)); !line.empty()) lines.push_back(line);
  }
  return lines;
}

// A text screen of 80 × 25 whose characters stand down to row 20 of 25.
DisplayMemory TextDownToRow20() {
  DisplayMemory memory;
  memory.cells.assign(80 * 25, {' ', 0x1E});
  memory.cell(5, 23) = {'-', 0x1E};
  // Index 19 is the twentieth row, so 20 rows count as used and five below are empty.
  memory.cell(19, 24) = {'N', 0x1E};
  return memory;
}

TEST(LayoutTest, TheSmallestTerminalIsTheScreensUsedRowsOrTwentyByEightForGraphics) {
  EXPECT_EQ(SmallestTerminalFor(TextDownToRow20()), (GridSize{20, 80}));
  DisplayMemory graphics;
  graphics.mode = {ibm::kGraphics640x350, 80, 25, 640, 350};
  EXPECT_EQ(SmallestTerminalFor(graphics), (GridSize{8, 20}));
}

TEST(LayoutTest, OnlyANarrowTerminalOrOneSmallerThanTwentyByEightGetsTheNotice) {
  DisplayMemory graphics;
  graphics.mode = {ibm::kGraphics640x350, 80, 25, 640, 350};
  struct Case {
    const DisplayMemory& memory;
    GridSize grid;
    bool shown;
  };
  DisplayMemory text = TextDownToRow20();
  // For text only the width decides: 12 rows still show the screen although 20 are used, but 79
  // columns do not. Graphics need both 8 rows and 20 columns.
  const Case cases[] = {
      {text, {24, 80}, true},     {text, {12, 80}, true},     {text, {30, 79}, false},
      {graphics, {8, 20}, true},  {graphics, {7, 60}, false}, {graphics, {40, 19}, false},
      {graphics, {24, 80}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShowsScreen(c.memory, c.grid), c.shown)
        << c.memory.mode.isGraphics() << " " << c.grid.columns << "x" << c.grid.rows;
  }
}

TEST(LayoutTest, TheNoticeTakesTheLongestWordingThatFitsAndKeepsNumbersWhole) {
  struct Case {
    const char* name;
    GridSize needed;
    GridSize grid;
    std::vector<std::u32string> lines;
  };
  // On one line, the two sentences about 80×20 and 60×20 would take 63 columns, so at 60 they
  // break between sentences. Narrower or lower grids get shorter wordings, and the last case loses
  // its second line for want of a row.
  const Case cases[] = {
      {"wide",
       {8, 20},
       {3, 70},
       {U"ORBIVANE needs a terminal of at least 20\u00D78; this one is 70\u00D73.",
        U"Esc ends ORBIVANE"}},
      {"a sentence a line",
       {20, 80},
       {20, 60},
       {U"ORBIVANE needs a terminal of at least 80\u00D720;",
        U"this one is 60\u00D720. Esc ends ORBIVANE"}},
      {"shorter",
       {8, 20},
       {4, 20},
       {U"ORBIVANE needs 20\u00D78;", U"this is 20\u00D74.", U"Esc ends ORBIVANE"}},
      {"shortest with the size", {8, 20}, {4, 10}, {U"Needs 20\u00D78", U"Esc ends", U"ORBIVANE"}},
      {"only how to leave", {8, 20}, {2, 9}, {U"Esc ends", U"ORBIVANE"}},
      {"too small for any: cut", {8, 20}, {1, 8}, {U"Esc ends"}},
  };
  for (const Case& c : cases) {
    CellGrid grid;
    grid.resize(c.grid.rows, c.grid.columns);
    MapSizeNotice(c.needed, grid, ColourDepth::Sixteen);
    EXPECT_EQ(Lines(grid), c.lines) << c.name;
    // The notice in grey, the margin around it on black.
    EXPECT_EQ(grid.at(0, 0).style.background, Rgb{}) << c.name;
    EXPECT_FALSE(grid.at(0, 0).style.plain) << c.name;
  }
  // Three lines in four rows leave one spare, and (4 - 3) / 2 = 0 puts the first line in row 0.
  // "Needs 20×8" fills all ten columns; ORBIVANE, with eight letters, gets one space on each side.
  CellGrid grid;
  grid.resize(4, 10);
  MapSizeNotice({8, 20}, grid, ColourDepth::Sixteen);
  EXPECT_EQ(Row(grid, 0), U"Needs 20\u00D78") << "centred, from the top of four rows";
  EXPECT_EQ(Row(grid, 2), U" ORBIVANE ");
  // This cell holds the first letter of the notice, so its foreground is the notice's grey.
  EXPECT_EQ(grid.at(0, 0).style.foreground, (Rgb{0xAA, 0xAA, 0xAA}));
}

TEST(LayoutTest, ATextScreenStandsCentredOrCutAtItsEmptyRows) {
  struct Case {
    GridSize grid;
    PictureArea area;
  };
  // In 30 by 100 the full screen is centred: (30 - 25) / 2 = 2 and (100 - 80) / 2 = 10. With 24
  // rows, 23 go to the screen and one to the margin; the cut never goes into the 20 used rows.
  const Case cases[] = {
      {{30, 100}, {2, 10, 25, 80}},
      {{25, 80}, {0, 0, 25, 80}},
      // Empty rows cut, and a row left to the margin.
      {{24, 80}, {0, 0, 23, 80}},
      {{21, 80}, {0, 0, 20, 80}},
      // The used rows alone: no row for the margin.
      {{20, 80}, {0, 0, 20, 80}},
  };
  DisplayMemory memory = TextDownToRow20();
  for (const Case& c : cases) {
    EXPECT_EQ(TextScreenArea(memory, c.grid), c.area) << c.grid.columns << "x" << c.grid.rows;
  }
}

TEST(LayoutTest, MarginNotesStandInTheMarginOnly) {
  constexpr auto kHint = MarginNote::LeaveHint;
  constexpr auto kPaused = MarginNote::Paused;
  struct Case {
    const char* name;
    MarginNote note;
    GridSize grid;
    PictureArea screen;
    int firstRow;  // of the note; -1 where it finds no room
    std::vector<std::u32string> lines;
  };
  // Notes are centred in the margin they use. Below the first screen rows 27 to 29 are free, so
  // the hint stands in row 28. Beside the 67-column picture 6 columns are free on the left and 7
  // on the right, just enough for "any key", and three lines in 25 rows start at (25 - 3) / 2 =
  // 11. Under the tall picture 35 rows are free from row 65, so one line stands at 65 + 17 = 82.
  const Case cases[] = {
      {"the hint below a centred text screen",
       kHint,
       {30, 100},
       {2, 10, 25, 80},
       28,
       {U"Esc ends ORBIVANE"}},
      {"the hint in the row cut for it",
       kHint,
       {24, 80},
       {0, 0, 23, 80},
       23,
       {U"Esc ends ORBIVANE"}},
      {"no room for the hint", kHint, {25, 80}, {0, 0, 25, 80}, -1, {}},
      {"the hint only below", kHint, {25, 100}, {0, 10, 25, 80}, -1, {}},
      {"paused beside a picture of 80 × 24",
       kPaused,
       {24, 80},
       {0, 8, 24, 64},
       10,
       {U"paused:", U"any key", U"goes on"}},
      {"paused beside a picture of 80 × 25",
       kPaused,
       {25, 80},
       {0, 6, 25, 67},
       11,
       {U"paused:", U"any key", U"goes on"}},
      {"paused beside a picture of 160 × 50",
       kPaused,
       {50, 160},
       {0, 13, 50, 133},
       24,
       {U"paused: any", U"key goes on"}},
      {"paused below a tall picture",
       kPaused,
       {100, 80},
       {35, 0, 30, 80},
       82,
       {U"paused: any key goes on"}},
      {"no room to say paused", kPaused, {8, 20}, {0, 0, 8, 20}, -1, {}},
  };
  for (const Case& c : cases) {
    CellGrid grid;
    grid.resize(c.grid.rows, c.grid.columns);
    // A mark in each cell of the screen, set before the note is placed, so that a note written
    // over the screen shows up as a changed cell.
    const TerminalCell screenCell{U'S', {}};
    for (int row = 0; row < c.screen.rows; ++row) {
      for (int column = 0; column < c.screen.columns; ++column) {
        grid.at(c.screen.top + row, c.screen.left + column) = screenCell;
      }
    }
    PlaceMarginNote(c.note, c.screen, grid, ColourDepth::Sixteen);
    std::vector<std::u32string> lines;
    int firstRow = -1;
    for (int row = 0; row < grid.rows(); ++row) {
      // Joins the cells left and right of the screen, so a note is found on either side and
      // trimming drops the blanks of the other.
      std::u32string margin;
      for (int column = 0; column < grid.columns(); ++column) {
        if (c.screen.contains(row, column)) {
          EXPECT_EQ(grid.at(row, column), screenCell) << c.name << " at " << row << "," << column;
        } else {
          margin += grid.at(row, column).symbol;
        }
      }
      if (std::u32string line = Trimmed(margin); !line.empty()) {
        if (firstRow < 0) firstRow = row;
        lines.push_back(line);
      }
    }
    EXPECT_EQ(lines, c.lines) << c.name;
    EXPECT_EQ(firstRow, c.firstRow) << c.name;
  }
}

}  // namespace
}  // namespace orbivane::platform::terminal
