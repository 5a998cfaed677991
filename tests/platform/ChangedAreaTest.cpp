/*
 * Tests a record of changed pixels that works in tiles 16 pixels wide and 8 high and gives the
 * changes since a stamp as a list of rectangles. Each test sizes a record, marks pixels, spans or
 * areas, and compares what comes back, mostly rectangle for rectangle, so their order and the way
 * tiles are joined count too. A stamp belongs to its reader: take() moves it on, while since()
 * leaves it where it is. The size has to be set before the stamp is read, because a resize itself
 * counts as a change of the whole plane.
 */
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "platform/ChangedArea.h"

namespace orbivane::platform {
namespace {

using Points = std::vector<std::pair<int, int>>;

// A record of the size, read once, and then marked at the points.
struct Marked {
  // The stamp is read between the resize and the marks. Read any earlier, it would make every
  // result the whole plane, whatever the points were.
  Marked(int width, int height, const Points& points) {
    changed.resize(width, height);
    read = changed.stamp();
    for (auto [x, y] : points) changed.mark(x, y);
  }
  std::vector<PixelRect> rectangles() const { return changed.since(read).rectangles(); }

  ChangedArea changed;
  ChangedArea::Stamp read = 0;
};

bool Covered(const std::vector<PixelRect>& rects, int x, int y) {
  for (const PixelRect& rect : rects) {
    if (rect.contains(x, y)) return true;
  }
  return false;
}

struct RectanglesCase {
  const char* name;
  Points marked;
  std::vector<PixelRect> expected;
};

TEST(ChangedAreaTest, MarkedPixelsComeBackAsTheirTilesJoinedIntoFewRectangles) {
  // Right and bottom are one past the end: pixel 20, 9 lies in tile column 20 / 16 = 1 and row 9 /
  // 8 = 1, which gives 16, 8 to 32, 16. Joining may take in unmarked tiles: 0 and 40 on a row join
  // across the tile from 16 to 32, but the diagonal would need nine tiles for its three.
  const RectanglesCase cases[] = {
      {"nothing marked gives nothing", {}, {}},
      {"one pixel gives its tile", {{20, 9}}, {{16, 8, 32, 16}}},
      {"tiles one tile apart on a row are one run", {{0, 0}, {40, 0}}, {{0, 0, 48, 8}}},
      {"tiles far apart on a row stay apart",
       {{0, 0}, {600, 0}},
       {{0, 0, 16, 8}, {592, 0, 608, 8}}},
      {"a column of tiles is one rectangle", {{5, 0}, {5, 8}, {5, 16}}, {{0, 0, 16, 24}}},
      {"runs that mostly overlap grow into one rectangle",
       {{0, 0}, {16, 0}, {32, 0}, {16, 8}, {32, 8}, {48, 8}},
       {{0, 0, 64, 16}}},
      {"a diagonal of single tiles stays tile by tile: joined, most would be waste",
       {{0, 0}, {16, 8}, {32, 16}},
       {{0, 0, 16, 8}, {16, 8, 32, 16}, {32, 16, 48, 24}}},
      {"the tiles at the plane's edge end at the edge", {{639, 349}}, {{624, 344, 640, 350}}},
  };
  for (const RectanglesCase& c : cases) {
    EXPECT_EQ(Marked(640, 350, c.marked).rectangles(), c.expected) << c.name;
  }
}

TEST(ChangedAreaTest, ANewSizeOrMarkingAllGivesTheWholePlane) {
  const std::vector<PixelRect> whole{{0, 0, 640, 350}};
  ChangedArea changed;
  ChangedArea::Stamp read = 0;
  changed.resize(640, 350);
  EXPECT_TRUE(changed.take(read).whole());
  // Stamp 0 is older than the resize, so it still gives everything after another reader has moved
  // on.
  EXPECT_EQ(changed.since(0).rectangles(), whole) << "a reader that has read nothing";
  EXPECT_TRUE(changed.take(read).empty());
  changed.mark(3, 3);
  changed.markAll();
  EXPECT_EQ(changed.take(read).rectangles(), whole);
  changed.mark(3, 3);
  // Setting the same size again still counts as a change of everything.
  changed.resize(640, 350);
  EXPECT_EQ(changed.take(read).rectangles(), whole);
}

TEST(ChangedAreaTest, SpansAndRectanglesMarkEveryTileTheyTouchAndNoOther) {
  Marked marked(640, 350, {});
  // Pixels 15 and 16 of row 9 lie on either side of a tile edge, so this short span marks two
  // tiles.
  marked.changed.markSpan(9, 15, 17);
  // Only the part inside the plane counts: rows 340 to 349 touch the tile rows from 336 and from
  // 344, the last one cut at 350.
  marked.changed.markRect({-5, 340, 3, 400});
  EXPECT_EQ(marked.rectangles(), (std::vector<PixelRect>{{0, 8, 32, 16}, {0, 336, 16, 350}}));
}

// Two readers of one record, as the window and a recording read it: each
// finds exactly what was marked since its own last read, however often the
// other reads.
TEST(ChangedAreaTest, EachReaderFindsWhatChangedSinceItsOwnLastRead) {
  ChangedArea changed;
  changed.resize(640, 350);
  ChangedArea::Stamp often = changed.stamp();
  ChangedArea::Stamp seldom = changed.stamp();

  changed.mark(20, 9);  // tile 16, 8
  EXPECT_EQ(changed.take(often).rectangles(), (std::vector<PixelRect>{{16, 8, 32, 16}}));
  changed.mark(600, 300);  // tile 592, 296
  changed.mark(21, 10);    // the first tile again
  EXPECT_EQ(changed.take(often).rectangles(),
            (std::vector<PixelRect>{{16, 8, 32, 16}, {592, 296, 608, 304}}));
  EXPECT_TRUE(changed.take(often).empty()) << "nothing marked since its last read";

  // This stamp dates from before the first mark, so the tile marked twice comes back once, next to
  // the other.
  ChangesSince sinceSeldom = changed.take(seldom);
  EXPECT_FALSE(sinceSeldom.empty());
  EXPECT_EQ(sinceSeldom.rectangles(),
            (std::vector<PixelRect>{{16, 8, 32, 16}, {592, 296, 608, 304}}))
      << "all the other reader's reads found";
  EXPECT_TRUE(sinceSeldom.covers(600, 300));
  EXPECT_FALSE(sinceSeldom.covers(40, 9));

  changed.mark(100, 100);  // tile 96, 96
  EXPECT_EQ(changed.take(seldom).rectangles(), (std::vector<PixelRect>{{96, 96, 112, 104}}));
  EXPECT_EQ(changed.take(often).rectangles(), (std::vector<PixelRect>{{96, 96, 112, 104}}));
}

// A reader that reads nothing for a while finds the whole plane once it
// was resized meanwhile, and one that read after the resize only what was
// marked after its read.
TEST(ChangedAreaTest, AResizeIsWholeOnlyForReadersThatReadBeforeIt) {
  ChangedArea changed;
  changed.resize(640, 350);
  ChangedArea::Stamp before = changed.stamp();
  changed.resize(320, 200);
  ChangedArea::Stamp after = changed.stamp();
  changed.mark(0, 0);
  EXPECT_EQ(changed.since(before).rectangles(), (std::vector<PixelRect>{{0, 0, 320, 200}}));
  EXPECT_EQ(changed.since(after).rectangles(), (std::vector<PixelRect>{{0, 0, 16, 8}}));
}

TEST(ChangedAreaTest, ManyScatteredTilesAreJoinedIntoFewRectanglesThatStillCoverThem) {
  // The seed is fixed and the engine's numbers are set by the standard, so each run marks the same
  // points.
  std::mt19937 random(11);
  Points points;
  for (int i = 0; i < 300; ++i) {
    points.push_back({static_cast<int>(random() % 640), static_cast<int>(random() % 350)});
  }
  std::vector<PixelRect> rects = Marked(640, 350, points).rectangles();
  EXPECT_LE(rects.size(), static_cast<std::size_t>(ChangedArea::kMostRectangles));
  for (auto [x, y] : points) ASSERT_TRUE(Covered(rects, x, y)) << x << "," << y;
}

TEST(ChangedAreaTest, DifferencesAreMarkedTileByTile) {
  std::vector<std::uint8_t> before(64 * 16, 0);
  std::vector<std::uint8_t> now = before;
  // Row 9, column 40 of a plane 64 wide, which is in tile 32, 8.
  now[9 * 64 + 40] = 3;
  Marked marked(64, 16, {});
  MarkDifferences(now.data(), before.data(), 64, 16, marked.changed);
  EXPECT_EQ(marked.rectangles(), (std::vector<PixelRect>{{32, 8, 48, 16}}));
}

}  // namespace
}  // namespace orbivane::platform
