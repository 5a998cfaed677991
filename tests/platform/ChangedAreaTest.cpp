#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "platform/ChangedArea.h"

namespace orbivane::platform {
namespace {

using Points = std::vector<std::pair<int, int>>;

ChangedArea Marked(int width, int height, const Points& points) {
  ChangedArea changed;
  changed.resize(width, height);
  changed.clear();
  for (auto [x, y] : points) changed.mark(x, y);
  return changed;
}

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
  ChangedArea changed;
  changed.resize(640, 350);
  EXPECT_EQ(changed.rectangles(), (std::vector<PixelRect>{{0, 0, 640, 350}}));
  changed.clear();
  EXPECT_TRUE(changed.empty());
  changed.markAll();
  EXPECT_EQ(changed.rectangles(), (std::vector<PixelRect>{{0, 0, 640, 350}}));
}

TEST(ChangedAreaTest, SpansAndRectanglesMarkEveryTileTheyTouchAndNoOther) {
  ChangedArea changed = Marked(640, 350, {});
  changed.markSpan(9, 15, 17);
  changed.markRect({-5, 340, 3, 400});
  EXPECT_EQ(changed.rectangles(), (std::vector<PixelRect>{{0, 8, 32, 16}, {0, 336, 16, 350}}));
}

TEST(ChangedAreaTest, ManyScatteredTilesAreJoinedIntoFewRectanglesThatStillCoverThem) {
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
  now[9 * 64 + 40] = 3;
  ChangedArea changed = Marked(64, 16, {});
  MarkDifferences(now.data(), before.data(), 64, 16, changed);
  EXPECT_EQ(changed.rectangles(), (std::vector<PixelRect>{{32, 8, 48, 16}}));
}

}  // namespace
}  // namespace orbivane::platform
