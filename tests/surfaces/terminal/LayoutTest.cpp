#include <gtest/gtest.h>

#include "surfaces/terminal/Layout.h"

namespace orbivane::platform::terminal {
namespace {

std::u32string Row(const CellGrid& grid, int row) {
  std::u32string text;
  for (int column = 0; column < grid.columns(); ++column) text += grid.at(row, column).symbol;
  return text;
}

TEST(LayoutTest, TheNoticeIsCentredAndBrokenBetweenWords) {
  struct Case {
    const char* name;
    int rows;
    int columns;
    std::vector<std::u32string> lines;  // from the first row down
  };
  const Case cases[] = {
      {"one line",
       3,
       70,
       {std::u32string(70, U' '),
        U"    ORBIVANE needs a terminal of at least 40\u00D725; this one is 70\u00D73     ",
        std::u32string(70, U' ')}},
      {"broken between words",
       4,
       20,
       {U"  ORBIVANE needs a  ", U"terminal of at least", U" 40\u00D725; this one is ",
        U"        20\u00D74        "}},
      {"a word longer than the terminal is cut",
       5,
       4,
       {U"ORBI", U"VANE", U"need", U"s a ", U"term"}},
  };
  DisplayMemory graphics;
  graphics.mode.width = 640;
  for (const Case& c : cases) {
    CellGrid grid;
    grid.resize(c.rows, c.columns);
    MapSizeNotice(SmallestTerminalFor(graphics), grid, ColourDepth::Sixteen);
    for (int row = 0; row < c.rows; ++row) {
      EXPECT_EQ(Row(grid, row), c.lines[static_cast<std::size_t>(row)])
          << c.name << ", row " << row;
    }
    // The notice's cells and the margin alike are on black.
    EXPECT_EQ(grid.at(0, 0).style.background, Rgb{}) << c.name;
    EXPECT_FALSE(grid.at(0, 0).style.plain) << c.name;
  }
}

}  // namespace
}  // namespace orbivane::platform::terminal
