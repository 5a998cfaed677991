#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/screen/Screen.h"
#include "runtime/text/Printing.h"
#include "runtime/text/Texts.h"
#include "tests/RunTimeFixture.h"

namespace orbivane {
namespace {

struct Item {
  std::string text;
  LineEnding ending;
};

struct PrintCase {
  const char* name;
  std::int16_t row, column;
  std::vector<Item> items;
  int endRow, endColumn;
  // Row and first column of each expected run of characters.
  struct Placed {
    int row, column;
    std::string text;
  };
  std::vector<Placed> placed;
};

class PrintingTest : public testing::RunTimeTest {
 protected:
  void Check(const PrintCase& c) {
    ClearScreen();
    MoveTextCursor(c.row, c.column);
    for (const Item& item : c.items) PrintText(item.text, item.ending);
    EXPECT_EQ(run().cursor.row, c.endRow) << c.name;
    EXPECT_EQ(run().cursor.column, c.endColumn) << c.name;
    for (const auto& p : c.placed) {
      EXPECT_EQ(TextAt(p.row, p.column, p.text.size()), p.text) << c.name;
    }
  }

  // Characters at (row, column): cells in a text mode, glyph cells matched
  // back to their character in a graphics mode is beyond this test, so the
  // graphics cases check ink only.
  std::string TextAt(int row, int column, std::size_t length) {
    return RowText(row).substr(static_cast<std::size_t>(column - 1), length);
  }
};

const std::string k30(30, 'a');
const std::string k100(100, 'b');

TEST_F(PrintingTest, FitRuleWrappingAndLineEndsOnAnEightyColumnScreen) {
  const std::vector<PrintCase> cases = {
      {"a text that fits, then a line end",
       4,
       10,
       {{"hello", LineEnding::EndLine}},
       5,
       1,
       {{4, 10, "hello"}}},
      {"ending exactly at column 80 moves down one row only",
       4,
       76,
       {{"abcde", LineEnding::EndLine}},
       5,
       1,
       {{4, 76, "abcde"}}},
      {"a text that does not fit starts the next row",
       4,
       60,
       {{k30, LineEnding::StayOnLine}},
       5,
       31,
       {{5, 1, k30}}},
      {"a text longer than a row starts at column 1 and wraps",
       4,
       1,
       {{k100, LineEnding::StayOnLine}},
       5,
       21,
       {{4, 1, std::string(80, 'b')}, {5, 1, std::string(20, 'b')}}},
      {"pending wrap: the next character starts a new line",
       4,
       80,
       {{"x", LineEnding::StayOnLine}, {"y", LineEnding::StayOnLine}},
       5,
       2,
       {{4, 80, "x"}, {5, 1, "y"}}},
      {"an empty text with a line end only ends the line",
       7,
       5,
       {{"", LineEnding::EndLine}},
       8,
       1,
       {}},
      {"the error message's four items back to back",
       3,
       3,
       {{"Untrapped error ", LineEnding::StayOnLine},
        {NumberText(6), LineEnding::StayOnLine},
        {"Error in line", LineEnding::StayOnLine},
        {NumberText(1091), LineEnding::EndLine}},
       4,
       1,
       {{3, 3, "Untrapped error  6 Error in line 1091 "}}},
      {"both halves of the EGA message on one row",
       3,
       3,
       {{"ORBIVANE requires at least ", LineEnding::StayOnLine},
        {"an EGA display monitor.", LineEnding::EndLine}},
       4,
       1,
       {{3, 3, "ORBIVANE requires at least an EGA display monitor."}}},
      {"the tone, tab, cursor-move and clear codes draw nothing",
       6,
       1,
       {{"a\x07\x09\x0B\x0C\x1C\x1D\x1E\x1F"
         "b",
         LineEnding::StayOnLine}},
       6,
       3,
       {{6, 1, "ab"}}},
      {"every other code below 32 is drawn",
       6,
       1,
       {{std::string("\0\x01\x06\x08\x0E\x1B\x7F\xFF", 8), LineEnding::StayOnLine}},
       6,
       9,
       {{6, 1, std::string("\0\x01\x06\x08\x0E\x1B\x7F\xFF", 8)}}},
      {"codes 10 and 13 end the line",
       6,
       4,
       {{"x\ry\nz", LineEnding::StayOnLine}},
       8,
       2,
       {{6, 4, "x"}, {7, 1, "y"}, {8, 1, "z"}}},
  };
  for (const PrintCase& c : cases) Check(c);
}

TEST_F(PrintingTest, ANumberGoesThroughTheFitRule) {
  MoveTextCursor(4, 76);
  PrintNumber(1091, LineEnding::StayOnLine);
  EXPECT_EQ(RowText(4).substr(75), "     ");
  EXPECT_EQ(RowText(5).substr(0, 6), " 1091 ");
  EXPECT_EQ(run().cursor.row, 5);
  EXPECT_EQ(run().cursor.column, 7);
}

TEST_F(PrintingTest, ALineEndAtTheBottomOfTheViewScrollsItAndKeepsRowH) {
  for (int row : {24, 25}) {
    ClearScreen();
    MoveTextCursor(1, 1);
    PrintText("top", LineEnding::StayOnLine);
    MoveTextCursor(2, 1);
    PrintText("second", LineEnding::StayOnLine);
    MoveTextCursor(25, 1);
    PrintText("row H", LineEnding::StayOnLine);
    MoveTextCursor(static_cast<std::int16_t>(row), 10);
    PrintText("", LineEnding::EndLine);
    EXPECT_EQ(RowText(1).substr(0, 6), "second") << "from row " << row;
    EXPECT_EQ(RowText(24), std::string(80, ' ')) << "from row " << row;
    EXPECT_EQ(RowText(25).substr(0, 5), "row H") << "from row " << row;
    EXPECT_EQ(run().cursor.row, 24);
    EXPECT_EQ(run().cursor.column, 1);
  }
}

TEST_F(PrintingTest, TextTakesTheTextAttribute) {
  SetColours(14, 1);
  MoveTextCursor(2, 2);
  PrintText("A", LineEnding::StayOnLine);
  EXPECT_EQ(memory().cell(1, 1), (platform::TextCell{'A', 0x1E}));
}

TEST_F(PrintingTest, MoveTextCursorRefusesPositionsOffTheGrid) {
  struct Position {
    std::int16_t row, column;
  };
  const Position refused[] = {{0, 5}, {5, 0}, {26, 1}, {1, 81}, {1, 256}, {-1, 1}};
  MoveTextCursor(7, 7);
  for (Position p : refused) {
    EXPECT_EQ(ErrorFrom([p] { MoveTextCursor(p.row, p.column); }), 5) << p.row << "," << p.column;
    EXPECT_EQ(run().cursor.row, 7);
    EXPECT_EQ(run().cursor.column, 7);
  }
  MoveTextCursor(25, 1);
  EXPECT_EQ(run().cursor.row, 25);
}

TEST_F(PrintingTest, FortyColumnGridMovesTheSecondHalfOfTheEgaMessageDown) {
  SetScreenMode(1, 0);
  MoveTextCursor(3, 3);
  PrintText("ORBIVANE requires at least ", LineEnding::StayOnLine);
  EXPECT_EQ(run().cursor.column, 30);
  PrintText("an EGA display monitor.", LineEnding::EndLine);
  EXPECT_EQ(run().cursor.row, 5);
  EXPECT_EQ(run().cursor.column, 1);
  // Ink in row 4, columns 1..23, none beyond.
  auto inkInCell = [this](int row, int column) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (memory().plane.at((column - 1) * 8 + x, (row - 1) * 8 + y) == 3) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(inkInCell(4, 1));   // 'a'
  EXPECT_TRUE(inkInCell(4, 23));  // '.'
  EXPECT_FALSE(inkInCell(4, 24));
  EXPECT_TRUE(inkInCell(3, 3));  // 'O'
  EXPECT_FALSE(inkInCell(3, 30));
}

TEST_F(PrintingTest, SixteenColourTextFillsEightByFourteenCellsInColourFifteen) {
  SetScreenMode(1, 0);
  SetScreenMode(9);
  DrawLine(28, 0, 28, 349, 4);  // crosses the cell of the space
  MoveTextCursor(3, 3);
  PrintText("\xDB ", LineEnding::StayOnLine);  // a full block, then a space
  const platform::IndexedPlane& plane = memory().plane;
  for (int y = 28; y < 42; ++y) {
    for (int x = 16; x < 24; ++x) ASSERT_EQ(plane.at(x, y), 15) << x << "," << y;
    for (int x = 24; x < 32; ++x) ASSERT_EQ(plane.at(x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(plane.at(16, 27), 0);
  EXPECT_EQ(plane.at(28, 27), 4) << "the line outside the cells is kept";
}

TEST_F(PrintingTest, GraphicsScrollingMovesPixelRowsByOneCell) {
  SetScreenMode(1, 0);
  MoveTextCursor(2, 1);
  PrintText("\xDB", LineEnding::StayOnLine);  // full block
  MoveTextCursor(25, 1);
  PrintText("\xDB", LineEnding::StayOnLine);
  MoveTextCursor(24, 1);
  PrintText("", LineEnding::EndLine);
  EXPECT_EQ(memory().plane.at(0, 0), 3);
  EXPECT_EQ(memory().plane.at(0, 8), 0);
  EXPECT_EQ(memory().plane.at(0, 24 * 8), 3);
}

TEST_F(PrintingTest, RedirectedOutputTakesTheBytesWithItsOwnColumn) {
  run().handles.outputRedirected = true;
  ::testing::internal::CaptureStdout();
  PrintText("abc", LineEnding::StayOnLine);
  PrintText("x\ny", LineEnding::EndLine);
  PrintText(std::string(79, 'z'), LineEnding::StayOnLine);
  PrintText("too long", LineEnding::StayOnLine);
  PrintNumber(-3, LineEnding::EndLine);
  // Tabs take no column; CR goes as CR LF; codes 11 and 12 start the column
  // again.
  PrintText(std::string(78, 't'), LineEnding::StayOnLine);
  PrintText("\t\t", LineEnding::StayOnLine);
  PrintText("ab", LineEnding::StayOnLine);
  PrintText("c\rd", LineEnding::StayOnLine);
  PrintText(std::string(70, 'v') + "\x0B", LineEnding::StayOnLine);
  PrintText(std::string(20, 'w') + "\x0C", LineEnding::StayOnLine);
  PrintText(std::string(79, 'u'), LineEnding::StayOnLine);
  PrintNumber(7, LineEnding::StayOnLine);
  std::string written = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(written, "abcx\r\ny\r\n" + std::string(79, 'z') + "\r\ntoo long-3 \r\n" +
                         std::string(78, 't') + "\t\tab\r\nc\r\nd" + std::string(70, 'v') + "\x0B" +
                         std::string(20, 'w') + "\x0C" + std::string(79, 'u') + "\r\n 7 ");
  EXPECT_EQ(RowText(1), std::string(80, ' '));
}

}  // namespace
}  // namespace orbivane
