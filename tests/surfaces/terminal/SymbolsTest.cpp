#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "surfaces/terminal/Symbols.h"

namespace orbivane::platform::terminal {
namespace {

TEST(SymbolsTest, SextantPatternsGiveTheirSymbols) {
  struct Case {
    unsigned pattern;
    char32_t symbol;
  };
  const Case cases[] = {
      {0, U' '},           {1, U'\U0001FB00'},  {2, U'\U0001FB01'},  {3, U'\U0001FB02'},
      {20, U'\U0001FB13'}, {21, U'▌'},          {22, U'\U0001FB14'}, {41, U'\U0001FB27'},
      {42, U'▐'},          {43, U'\U0001FB28'}, {62, U'\U0001FB3B'}, {63, U'█'},
  };
  for (const Case& c : cases) EXPECT_EQ(SextantSymbol(c.pattern), c.symbol) << c.pattern;
}

TEST(SymbolsTest, QuadrantPatternsGiveTheirSymbols) {
  struct Case {
    unsigned pattern;
    char32_t symbol;
  };
  const Case cases[] = {
      {0, U' '}, {1, U'▘'}, {2, U'▝'}, {3, U'▀'}, {5, U'▌'}, {6, U'▞'}, {12, U'▄'}, {15, U'█'},
  };
  for (const Case& c : cases) EXPECT_EQ(QuadrantSymbol(c.pattern), c.symbol) << c.pattern;
}

TEST(SymbolsTest, HalfBlockPatternsGiveTheirSymbols) {
  EXPECT_EQ(HalfBlockSymbol(0), U' ');
  EXPECT_EQ(HalfBlockSymbol(1), U'▀');
  EXPECT_EQ(HalfBlockSymbol(2), U'▄');
  EXPECT_EQ(HalfBlockSymbol(3), U'█');
}

TEST(SymbolsTest, ThePictureKeepsFourToThreeInTheMiddle) {
  struct Case {
    int rows;
    int columns;
    double aspect;
    PictureArea area;
  };
  const Case cases[] = {
      {50, 160, 2.0, {0, 13, 50, 133}}, {25, 80, 2.0, {0, 6, 25, 67}},
      {24, 80, 2.0, {0, 8, 24, 64}},    {100, 80, 2.0, {35, 0, 30, 80}},
      {30, 40, 1.0, {0, 0, 30, 40}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitPicture(c.rows, c.columns, c.aspect), c.area) << c.rows << "x" << c.columns;
  }
}

// The first of count cells over pixels pixels whose share holds pixel.
int CellOver(int pixel, int pixels, int count) {
  for (int cell = 0; cell < count; ++cell) {
    if (pixel >= cell * pixels / count && pixel < (cell + 1) * pixels / count) return cell;
  }
  return count - 1;
}

class ThinLineTest : public ::testing::TestWithParam<std::tuple<SymbolSet, int, int>> {};

// Every pixel of a line one pixel thin lies in a cell that shows the
// line's exact colour in a symbol, however many pixels a cell covers.
TEST_P(ThinLineTest, EveryPixelOfAThinLineShows) {
  auto [set, rows, columns] = GetParam();
  IndexedPlane plane;
  plane.resize(640, 350);
  Palette palette = StandardColours();
  palette[0] = {0, 0, 0xAA};
  auto draw = [&](int x, int y) { plane.at(x, y) = 14; };
  for (int x = 0; x < 640; ++x) draw(x, 171);
  for (int y = 0; y < 350; ++y) draw(333, y);
  for (int t = 0; t < 350; ++t) draw(t * 639 / 349, t);
  draw(17, 5);

  PictureArea area = FitPicture(rows, columns, 2.0);
  SymbolMapper mapper;
  mapper.layout(640, 350, area, set);
  CellGrid grid;
  grid.resize(rows, columns);
  const CellStyle margin{{0, 0, 0}, {0, 0, 0}, false, false};
  mapper.map(plane, palette, grid, margin);

  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (plane.at(x, y) != 14) continue;
      int row = area.top + CellOver(y, 350, area.rows);
      int column = area.left + CellOver(x, 640, area.columns);
      const TerminalCell& cell = grid.at(row, column);
      ASSERT_NE(cell.symbol, U' ') << x << "," << y;
      ASSERT_EQ(cell.style.foreground, palette[14]) << x << "," << y;
      ASSERT_EQ(cell.style.background, palette[0]) << x << "," << y;
    }
  }
  // Cells the lines do not reach show the background alone.
  EXPECT_EQ(grid.at(area.top + area.rows - 1, area.left + 1).symbol, U' ');
  EXPECT_EQ(grid.at(area.top + area.rows - 1, area.left + 1).style.background, palette[0]);
  // Around the picture, the margin.
  if (area.left > 0) {
    EXPECT_EQ(grid.at(0, 0), (TerminalCell{U' ', margin}));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThinLineTest,
                         ::testing::Values(std::tuple{SymbolSet::Sextants, 50, 160},
                                           std::tuple{SymbolSet::Sextants, 25, 80},
                                           std::tuple{SymbolSet::Sextants, 200, 400},
                                           std::tuple{SymbolSet::Quadrants, 50, 160},
                                           std::tuple{SymbolSet::Quadrants, 25, 40},
                                           std::tuple{SymbolSet::HalfBlocks, 50, 160},
                                           std::tuple{SymbolSet::HalfBlocks, 25, 80},
                                           std::tuple{SymbolSet::HalfBlocks, 8, 20}));

// Mapping again only the cells over the changed pixels gives the grid a
// whole mapping gives, at the grid sizes where cells cover fractions of
// pixels: after lines drawn and erased, a pixel changed and changed back,
// a tile marked where nothing changed, the last tile row's short tiles.
TEST(SymbolsTest, MappingOnlyTheChangedCellsGivesTheWholeMapping) {
  for (SymbolSet set : {SymbolSet::Sextants, SymbolSet::Quadrants, SymbolSet::HalfBlocks}) {
    for (auto [rows, columns] : {std::pair{50, 160}, std::pair{25, 80}, std::pair{200, 400}}) {
      IndexedPlane plane;
      plane.resize(640, 350);
      ChangedArea changed;
      changed.resize(640, 350);
      auto draw = [&](int x, int y, std::uint8_t colour) {
        plane.at(x, y) = colour;
        changed.mark(x, y);
      };
      for (int t = 0; t < 300; ++t) draw(20 + t * 2, 10 + t, static_cast<std::uint8_t>(1 + t % 3));
      PictureArea area = FitPicture(rows, columns, 2.0);
      SymbolMapper mapper;
      mapper.layout(640, 350, area, set);
      CellGrid partly;
      partly.resize(rows, columns);
      mapper.map(plane, StandardColours(), partly);
      ChangedArea::Stamp mapped = changed.stamp();
      CellGrid shown = partly;
      for (int t = 0; t < 200; ++t) draw(101 + t * 2, 37 + t, 9);
      for (int t = 0; t < 100; ++t) draw(20 + t * 2, 10 + t, 0);
      draw(639, 349, 12);
      draw(300, 5, 7);
      draw(300, 5, 0);
      changed.markRect({400, 300, 416, 308});
      mapper.mapChanged(plane, StandardColours(), changed.since(mapped), partly);
      CellGrid whole;
      whole.resize(rows, columns);
      mapper.map(plane, StandardColours(), whole);
      EXPECT_TRUE(partly == whole) << static_cast<int>(set) << ": " << rows << " x " << columns;
      // Drawing only the cells mapped again, in the grid's order, brings
      // the terminal up to it.
      EXPECT_TRUE(std::ranges::is_sorted(mapper.remapped()));
      TerminalOutput output(ColourDepth::TrueColour);
      DrawChangesAt(shown, partly, mapper.remapped(), output);
      EXPECT_TRUE(shown == whole) << static_cast<int>(set) << ": " << rows << " x " << columns;
    }
  }
}

TEST(SymbolsTest, TheBackgroundIsColourZeroWhereACellHasIt) {
  IndexedPlane plane;
  plane.resize(4, 3);
  // One cell of 2 × 3 parts, one pixel each: a column of colour 4 mostly,
  // a speck of colour 0, the rest colour 2.
  const std::uint8_t pixels[3][4] = {{4, 2, 0, 0}, {4, 2, 0, 0}, {0, 4, 0, 0}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) plane.at(x, y) = pixels[y][x];
  }
  SymbolMapper mapper;
  mapper.layout(4, 3, {0, 0, 1, 2}, SymbolSet::Sextants);
  CellGrid grid;
  grid.resize(1, 2);
  mapper.map(plane, StandardColours(), grid);
  const TerminalCell& cell = grid.at(0, 0);
  EXPECT_EQ(cell.style.background, StandardColours()[0]);
  EXPECT_EQ(cell.style.foreground, StandardColours()[4]);
  // Every part with a colour other than 0 is set: all but the bottom left.
  EXPECT_EQ(cell.symbol, SextantSymbol(0b101111));
  EXPECT_EQ(grid.at(0, 1).symbol, U' ');
}

// Where parts outnumber pixels, a pixel row lies in two part rows and shows
// in both: two pixel rows over the three part rows of a sextant cell.
TEST(SymbolsTest, APixelInTwoPartsShowsInBoth) {
  IndexedPlane plane;
  plane.resize(2, 2);
  plane.at(0, 0) = 4;
  SymbolMapper mapper;
  mapper.layout(2, 2, {0, 0, 1, 1}, SymbolSet::Sextants);
  CellGrid grid;
  grid.resize(1, 1);
  mapper.map(plane, StandardColours(), grid);
  EXPECT_EQ(grid.at(0, 0).symbol, SextantSymbol(0b000101));
}

}  // namespace
}  // namespace orbivane::platform::terminal
