/*
 * Checks which pixels a line sets, which colour they get and which tiles are marked as changed.
 * The first tests draw through DrawLine in modes 1 and 9 and compare with pixels written out by
 * hand. The later ones call ClipSegment and StepLine directly and compare them with slow, exact
 * forms of the same rules. Both sides are reduced to sets of pixels, so the order of drawing does
 * not matter.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

#include "runtime/screen/Line.h"
#include "runtime/screen/Screen.h"
#include "tests/RunTimeFixture.h"

namespace orbivane {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Tells only zero from nonzero, so a pixel drawn in colour 0 looks untouched. Tests that use it
// must draw in a colour that the mode does not show as 0.
PixelSet SetPixels(const platform::IndexedPlane& plane) {
  PixelSet pixels;
  for (int y = 0; y < plane.height(); ++y) {
    for (int x = 0; x < plane.width(); ++x) {
      if (plane.at(x, y) != 0) pixels.insert({x, y});
    }
  }
  return pixels;
}

// Both ends belong to the row, so Row(0, 1, 3) holds three pixels.
PixelSet Row(int y, int from, int to) {
  PixelSet pixels;
  for (int x = from; x <= to; ++x) pixels.insert({x, y});
  return pixels;
}

class DrawLineTest : public testing::RunTimeTest {
 protected:
  void Enter(std::int16_t mode) { SetScreenMode(mode, mode == 1 ? Optional16{0} : Optional16{}); }
  const platform::IndexedPlane& plane() { return memory().plane; }
};

struct LineCase {
  const char* name;
  std::int16_t mode;
  std::int16_t x1, y1, x2, y2;
  PixelSet expected;
};

// In the first case the line falls one row over eight columns, so it has fallen a quarter of a row
// at column 2. From there on the pixels lie in row 1. Drawn from the other end it must set the
// same pixels.
TEST_F(DrawLineTest, SetsExactlyThePixelsOfEachCase) {
  const std::vector<LineCase> cases = {
      {"row changes at a quarter pixel",
       1,
       0,
       0,
       8,
       1,
       {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}},
      {"the same pixels drawn backwards",
       1,
       8,
       1,
       0,
       0,
       {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}},
      {"horizontal line clipped at both sides", 1, -10, 100, 330, 100, Row(100, 0, 319)},
      {"left end moved onto the edge, 3/8 rounds to 0",
       1,
       -3,
       0,
       5,
       1,
       {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
      {"a halfway crossing goes towards the inside end", 1, -1, 0, 1, 1, {{0, 1}, {1, 1}}},
      {"the same crossing the other way up", 1, -1, 1, 1, 0, {{0, 0}, {1, 0}}},
      {"single point", 1, 5, 5, 5, 5, {{5, 5}}},
      {"both ends left of the screen", 1, -20, 3, -1, 150, {}},
      {"both ends below the bottom row", 1, 10, 200, 300, 260, {}},
      {"nothing at all of a line left and below", 9, -5, -5, -1, 400, {}},
      {"vertical line clipped at the top", 9, 7, -3, 7, 2, {{7, 0}, {7, 1}, {7, 2}}},
      {"exact diagonal", 9, 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"horizontal line on the last row", 9, 700, 349, -5, 349, Row(349, 0, 639)},
      {"horizontal line on the first row", 1, 3, 0, 1, 0, Row(0, 1, 3)},
      {"horizontal line just below the screen", 9, 0, 350, 639, 350, {}},
      {"horizontal line just above the screen", 1, -4, -1, 319, -1, {}},
      {"horizontal line right of the screen", 1, 320, 5, 400, 5, {}},
      {"horizontal line left of the screen", 9, -40, 7, -1, 7, {}},
  };
  for (const LineCase& c : cases) {
    Enter(c.mode);
    ClearScreen();
    DrawLine(c.x1, c.y1, c.x2, c.y2, 3);
    EXPECT_EQ(SetPixels(plane()), c.expected) << c.name;
    // The last point is the end as given, not as clipped. It moves there even when no pixel of the
    // line is on the screen.
    EXPECT_EQ(screen().lastPoint, (Point{c.x2, c.y2})) << c.name;
  }
}

// The line crosses row 199 after 49 of its 110 rows, at 20 * 49 / 110 = 8.9 columns from its
// start, which rounds to column 109.
TEST_F(DrawLineTest, BottomCrossingRoundsToTheNearestColumn) {
  Enter(1);
  DrawLine(100, 150, 120, 260, 1);
  EXPECT_EQ(plane().at(109, 199), 1);
  EXPECT_EQ(plane().at(110, 199), 0);
  EXPECT_EQ(plane().at(108, 199), 0);
}

TEST_F(DrawLineTest, ClipsAtTheLastRowOfTheSixteenColourScreen) {
  Enter(9);
  DrawLine(0, 340, 639, 420, 12);
  PixelSet pixels = SetPixels(plane());
  ASSERT_FALSE(pixels.empty());
  // Rows are counted downwards, so the lowest pixel has the largest y.
  int lowest = 0;
  for (auto [x, y] : pixels) lowest = std::max(lowest, y);
  EXPECT_EQ(lowest, 349);
  EXPECT_EQ(plane().at(0, 340), 12);
}

TEST_F(DrawLineTest, PixelColourFollowsTheMode) {
  struct ColourCase {
    std::int16_t mode;
    std::int16_t given;
    std::uint8_t shown;
  };
  // In mode 1 the colours 7 and 15 both show as 3 but 256 shows as 0, so a large number does not
  // simply end up at the highest colour.
  const ColourCase cases[] = {{1, 2, 2},   {1, 7, 3},   {1, 15, 3},
                              {1, 256, 0}, {9, 12, 12}, {9, 0, 0}};
  for (const ColourCase& c : cases) {
    Enter(c.mode);
    // Puts another colour there first, so that an expected 0 shows that the second line really
    // wrote the pixel.
    DrawLine(0, 0, 0, 0, 5);
    DrawLine(0, 0, 0, 0, c.given);
    EXPECT_EQ(plane().at(0, 0), c.shown) << "mode " << c.mode << " colour " << c.given;
  }
}

TEST_F(DrawLineTest, ColourZeroErasesWhatItCrosses) {
  Enter(9);
  DrawLine(0, 10, 100, 10, 4);
  DrawLine(50, 0, 50, 20, 0);
  EXPECT_EQ(plane().at(50, 10), 0);
  EXPECT_EQ(plane().at(49, 10), 4);
}

// No mode is entered here, so the run is still in the text mode it starts in.
TEST_F(DrawLineTest, RaisesIllegalFunctionCallInTheTextMode) {
  EXPECT_EQ(ErrorFrom([] { DrawLine(0, 0, 1, 1, 1); }), 5);
}

// The plainest exact forms, as an oracle for the fast path: end points
// moved onto the edges by exact rational arithmetic, and the closed form of
// the quarter-pixel stepping rule.
struct Fraction {
  std::int64_t numerator;
  std::int64_t denominator;  // > 0
};

// Rounds to the nearest whole number, and a tie goes towards the side on which Q lies. Division in
// C++ cuts towards zero, so a negative rest is first turned into a floor with a positive rest. For
// -3/2 that gives -2 and rest 1, a tie: the result is -1 if Q is above and -2 if not.
std::int64_t NearestTowardsQ(Fraction f, bool qIsAbove) {
  std::int64_t whole = f.numerator / f.denominator;
  std::int64_t rest = f.numerator % f.denominator;
  if (rest < 0) {
    whole -= 1;
    rest += f.denominator;
  }
  if (2 * rest > f.denominator || (2 * rest == f.denominator && qIsAbove)) whole += 1;
  return whole;
}

// Moves one outside end P onto one edge in each pass, towards the other end Q, until both are
// inside or both lie beyond the same edge. Each pass starts from the rounded result of the one
// before. The order, first end before second and sides before top and bottom, is therefore part of
// the rule.
std::optional<Segment> OracleClip(Segment s, const ClipRect& r) {
  auto code = [&r](int x, int y) {
    return (x < r.left ? 1 : 0) | (x > r.right ? 2 : 0) | (y < r.top ? 4 : 0) |
           (y > r.bottom ? 8 : 0);
  };
  for (;;) {
    int a = code(s.x1, s.y1);
    int b = code(s.x2, s.y2);
    if ((a | b) == 0) return s;
    if (a & b) return std::nullopt;
    bool first = a != 0;
    // P is held by reference so that moving it changes the segment, while Q is only read and is
    // copied.
    int& xP = first ? s.x1 : s.x2;
    int& yP = first ? s.y1 : s.y2;
    int xQ = first ? s.x2 : s.x1;
    int yQ = first ? s.y2 : s.y1;
    int c = first ? a : b;
    if (c & 3) {
      int e = (c & 1) ? r.left : r.right;
      // Q is not beyond this edge, or the shared bit would have ended the loop, so the denominator
      // is never zero. For the line from (-1, 0) to (1, 1) the fraction is 1/2, a tie. Q is above
      // in value, so P moves to (0, 1).
      Fraction t{std::int64_t{yQ - yP} * (e - xP), std::int64_t{xQ - xP}};
      // NearestTowardsQ needs a positive denominator, so the sign goes to the numerator.
      if (t.denominator < 0) t = {-t.numerator, -t.denominator};
      yP += static_cast<int>(NearestTowardsQ(t, yQ > yP));
      xP = e;
    } else {
      int e = (c & 4) ? r.top : r.bottom;
      Fraction t{std::int64_t{xQ - xP} * (e - yP), std::int64_t{yQ - yP}};
      if (t.denominator < 0) t = {-t.numerator, -t.denominator};
      xP += static_cast<int>(NearestTowardsQ(t, xQ > xP));
      yP = e;
    }
  }
}

PixelSet OracleStep(Segment s) {
  // Starts from the left end, because the quarter rule is not symmetric: counted from the right
  // the row would change at other columns.
  if (s.x2 < s.x1) s = {s.x2, s.y2, s.x1, s.y1};
  int dx = s.x2 - s.x1;
  int dy = s.y2 - s.y1;
  int sign = dy >= 0 ? 1 : -1;
  int n = std::abs(dy);
  PixelSet pixels;
  if (dx == 0) {
    for (int k = 0; k <= n; ++k) pixels.insert({s.x1, s.y1 + sign * k});
  } else if (n < dx) {
    // The row is k * n / dx with 3/4 added, rounded down, so it changes as soon as the line is a
    // quarter into the next one. With dx 8 and n 1, k = 1 gives 28 / 32 = 0 and k = 2 gives 32 /
    // 32 = 1.
    for (int k = 0; k <= dx; ++k) {
      pixels.insert({s.x1 + k, s.y1 + sign * ((4 * k * n + 3 * dx) / (4 * dx))});
    }
  } else {
    // The steep form steps by rows and works out the column by the same rule. An exact diagonal
    // comes here too: with dx equal to n the fraction is k and three quarters, which rounds down
    // to k.
    for (int k = 0; k <= n; ++k) {
      pixels.insert({s.x1 + (4 * k * dx + 3 * n) / (4 * n), s.y1 + sign * k});
    }
  }
  return pixels;
}

using TileSet = std::set<std::pair<int, int>>;

TileSet TilesHolding(const PixelSet& pixels) {
  TileSet tiles;
  for (auto [x, y] : pixels) {
    tiles.insert({x / platform::ChangedArea::kTileWidth, y / platform::ChangedArea::kTileHeight});
  }
  return tiles;
}

TileSet MarkedTiles(const platform::ChangesSince& changed) {
  constexpr int kWidth = platform::ChangedArea::kTileWidth;
  constexpr int kHeight = platform::ChangedArea::kTileHeight;
  TileSet tiles;
  // The loops compare a tile's first row and column with the size, so a tile cut off by the right
  // or bottom edge is still looked at.
  for (int row = 0; row * kHeight < changed.height(); ++row) {
    for (int column = 0; column * kWidth < changed.width(); ++column) {
      if (changed.covers(column * kWidth, row * kHeight)) tiles.insert({column, row});
    }
  }
  return tiles;
}

// The pixels the fast path sets. The tiles it marks as changed must be
// exactly those that hold one: a tile missed leaves a stale picture on the
// surface, one too many is redrawn for nothing.
PixelSet FastPath(Segment s, const ClipRect& clip) {
  platform::IndexedPlane plane;
  // The bounds of the clip belong to it, so a right edge of 639 needs a plane 640 wide.
  plane.resize(clip.right + 1, clip.bottom + 1);
  platform::ChangedArea changed;
  changed.resize(plane.width(), plane.height());
  // Taken after the resize and just before the drawing, so that the changes asked for later are
  // those of the line alone.
  const platform::ChangedArea::Stamp before = changed.stamp();
  // A segment that misses the clip draws nothing, and then no tile may be marked either.
  if (auto clipped = ClipSegment(s, clip)) StepLine(plane, *clipped, 1, changed);
  PixelSet pixels = SetPixels(plane);
  EXPECT_EQ(MarkedTiles(changed.since(before)), TilesHolding(pixels))
      << "tiles marked for " << s.x1 << "," << s.y1 << " " << s.x2 << "," << s.y2;
  return pixels;
}

PixelSet Oracle(Segment s, const ClipRect& clip) {
  auto clipped = OracleClip(s, clip);
  return clipped ? OracleStep(*clipped) : PixelSet{};
}

TEST(LineOracleTest, FastPathMatchesTheExactFormsOnSpecialSegments) {
  const ClipRect clip{0, 0, 639, 349};
  // The last two rows: lines across three rows of tiles within one column
  // of tiles, down and up; lines from and through the corners of tiles.
  const Segment segments[] = {
      {-50, -50, 700, 400}, {639, 0, 0, 349},     {-1, 175, 640, 175},  {320, -1, 320, 350},
      {0, 0, 0, 0},         {639, 349, 639, 349}, {-5, 200, 20, -30},   {600, 360, 700, 300},
      {-10, -1, 649, 350},  {5, 400, 6, -400},    {100, 100, 101, 300}, {0, 349, 639, 348},
      {16, 7, 31, 21},      {16, 21, 31, 7},      {0, 1, 47, 40},       {0, 40, 47, 1},
      {15, 7, 24, 48},      {24, 48, 15, 7},      {31, 0, 32, 349},     {47, 344, 64, 335},
  };
  for (const Segment& s : segments) {
    EXPECT_EQ(FastPath(s, clip), Oracle(s, clip))
        << s.x1 << "," << s.y1 << " " << s.x2 << "," << s.y2;
  }
}

TEST(LineOracleTest, FastPathMatchesTheExactFormsOnRandomSegments) {
  const ClipRect clip{0, 0, 319, 199};
  // The fixed seed repeats the same segments on each run, so a failure can be met again. The
  // ranges reach about 60 pixels past each edge, which brings in clipping on all four sides.
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> x(-60, 380);
  std::uniform_int_distribution<int> y(-60, 260);
  for (int i = 0; i < 3000; ++i) {
    Segment s{x(random), y(random), x(random), y(random)};
    ASSERT_EQ(FastPath(s, clip), Oracle(s, clip))
        << s.x1 << "," << s.y1 << " " << s.x2 << "," << s.y2;
  }
}

// Run under the sanitizers, this also shows that no 16-bit end points make
// the drawing write outside the plane or meet undefined behaviour.
TEST(LineOracleTest, AnySixteenBitEndPointsStayInsideThePlane) {
  const ClipRect clip{0, 0, 639, 349};
  platform::IndexedPlane plane;
  plane.resize(640, 350);
  platform::ChangedArea changed;
  changed.resize(640, 350);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> any(-32768, 32767);
  std::uniform_int_distribution<int> edge(0, 7);
  const int extremes[] = {-32768, -32767, -1, 0, 639, 640, 32766, 32767};
  for (int i = 0; i < 20000; ++i) {
    // Odd rounds take values from the whole 16-bit range. Even rounds take only the extremes: the
    // ends of the range and the values just inside and outside the left and right edges.
    auto pick = [&] { return i % 2 ? any(random) : extremes[edge(random)]; };
    Segment s{pick(), pick(), pick(), pick()};
    if (auto clipped = ClipSegment(s, clip)) {
      // This must come before the drawing: a failed ASSERT leaves the test, so StepLine is never
      // given an end outside the plane.
      ASSERT_TRUE(clip.contains(clipped->x1, clipped->y1) &&
                  clip.contains(clipped->x2, clipped->y2));
      StepLine(plane, *clipped, 1, changed);
    }
  }
}

}  // namespace
}  // namespace orbivane
