/*
 * Checks picture scaling from the arithmetic up to drawn pixels. AxisTaps says which source pixels
 * each window pixel takes along one axis, PictureBox where the picture sits in the output, and
 * PictureScaler turns indexed pixels into window colours inside such a box. The scaler has to be
 * given its layout before it draws or reports a shown area. Rectangles are left, top, right and
 * bottom, the last two exclusive.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/Scaling.h"

namespace orbivane::platform::window {
namespace {

// In an expected tap the weight is the share, out of 256, taken from the named source pixel; the
// remainder comes from the one after it. {0, 128} is thus half of pixel 0 and half of pixel 1.
struct TapsCase {
  const char* name;
  int source;
  int destination;
  ScaleMode mode;
  std::vector<Tap> expected;
};

TEST(ScalingTest, EachWindowPixelTakesItsSourcePixelsInStatedShares) {
  // Sharp shares follow from the stretch of source a window pixel covers. From 3 to 4, each covers
  // 0.75: pixel 1 spans 0.75 to 1.5, so a third lies in source 0 (85 of 256) and the rest in
  // source 1.
  const TapsCase cases[] = {
      {"sharp at 1.5: every third pixel blends two halves",
       4,
       6,
       ScaleMode::Sharp,
       {{0, 256}, {0, 128}, {1, 256}, {2, 256}, {2, 128}, {3, 256}}},
      {"sharp at 2.5: repeated twice, only the edge pixel blends",
       2,
       5,
       ScaleMode::Sharp,
       {{0, 256}, {0, 256}, {0, 128}, {1, 256}, {1, 256}}},
      {"sharp at a whole multiple blends nothing",
       2,
       6,
       ScaleMode::Sharp,
       {{0, 256}, {0, 256}, {0, 256}, {1, 256}, {1, 256}, {1, 256}}},
      {"sharp at a third more: shares follow the covered part",
       3,
       4,
       ScaleMode::Sharp,
       {{0, 256}, {0, 85}, {1, 171}, {2, 256}}},
      {"sharp smaller than the source takes the nearest",
       4,
       2,
       ScaleMode::Sharp,
       {{1, 256}, {3, 256}}},
      {"nearest takes the pixel under each centre",
       4,
       6,
       ScaleMode::Nearest,
       {{0, 256}, {1, 256}, {1, 256}, {2, 256}, {3, 256}, {3, 256}}},
      {"integer repeats each pixel exactly",
       3,
       6,
       ScaleMode::Integer,
       {{0, 256}, {0, 256}, {1, 256}, {1, 256}, {2, 256}, {2, 256}}},
  };
  for (const TapsCase& c : cases) {
    EXPECT_EQ(AxisTaps(c.source, c.destination, c.mode), c.expected) << c.name;
  }
}

TEST(ScalingTest, SharpBlendsOnlyAtEdgesBetweenSourcePixelsAtTheWindowsUsualSizes) {
  struct Size {
    int source;
    int destination;
  };
  for (Size size : {Size{640, 960}, Size{350, 720}, Size{350, 1080}, Size{200, 720}}) {
    std::vector<Tap> taps = AxisTaps(size.source, size.destination, ScaleMode::Sharp);
    int blended = 0;
    for (std::size_t x = 0; x < taps.size(); ++x) {
      if (taps[x].weight == 256) continue;
      ++blended;
      // A blend also reads the source pixel after the named one, so the last source pixel must not
      // be blended or the read would run past the picture.
      ASSERT_LT(taps[x].source + 1, size.source);
    }
    // One blended pixel at most for each edge, and none within a pixel's repeats.
    EXPECT_LE(blended, size.source - 1) << size.source << " to " << size.destination;
    if (size.destination % size.source == 0) {
      EXPECT_EQ(blended, 0);
    }
  }
}

TEST(ScalingTest, IntegerBoxesAreWholeMultiplesCentredAndNearTheMonitorsShape) {
  struct Case {
    int outputWidth, outputHeight, pictureWidth, pictureHeight;
    PixelRect expected;
  };
  // The margins are split evenly: at 1920 × 1080, 2 × 3 makes 1280 × 1050, which leaves 320 at
  // each side and 15 above and below. The letterbox is 4:3, so a height of 300 gives a width of
  // 400.
  const Case cases[] = {
      {960, 720, 640, 350, {160, 185, 800, 535}},     // 1 × 1: 2 rows each would be far too tall
      {1920, 1080, 640, 350, {320, 15, 1600, 1065}},  // 2 × 3
      {1280, 960, 320, 200, {0, 80, 1280, 880}},      // 4 × 4
      {600, 300, 640, 350, {100, 0, 500, 300}},       // too small: the letterbox
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureBox(c.outputWidth, c.outputHeight, c.pictureWidth, c.pictureHeight,
                         ScaleMode::Integer),
              c.expected)
        << c.outputWidth << "x" << c.outputHeight;
  }
  // Sharp is not held to whole multiples: the full height of 600 gives 800 across, centred with
  // 100 on each side.
  EXPECT_EQ(PictureBox(1000, 600, 640, 350, ScaleMode::Sharp), (PixelRect{100, 0, 900, 600}));
}

class ScalerTest : public testing::Test {
 protected:
  // A 4 × 2 picture of indices 0..7, shown through colours 0x000000..0x070707 × 0x10.
  ScalerTest() {
    // Equal red, green and blue steps make a blend of two neighbours easy to predict in each
    // channel.
    for (std::uint32_t i = 0; i < 16; ++i) colours[i] = i * 0x101010u;
  }
  // Lays the 4 × 2 picture over the whole output and draws only area, given in window pixels. The
  // buffer starts as 0xDEADBEEF, which is none of the colours, so an unwritten pixel shows.
  std::vector<std::uint32_t> Draw(ScaleMode mode, int width, int height, PixelRect area) {
    PictureScaler scaler;
    scaler.layout(4, 2, {0, 0, width, height}, mode);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width * height), 0xDEADBEEF);
    scaler.draw({pixels, 4, 2, 4}, colours, area, {out.data(), width});
    return out;
  }
  const std::uint8_t pixels[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  WindowColours colours{};
};

TEST_F(ScalerTest, IntegerScalingRepeatsEveryPixelExactly) {
  std::vector<std::uint32_t> out = Draw(ScaleMode::Integer, 8, 4, {0, 0, 8, 4});
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(out[static_cast<std::size_t>(y * 8 + x)], colours[static_cast<std::size_t>((y / 2) * 4 + x / 2)])
          << x << "," << y;
    }
  }
}

TEST_F(ScalerTest, SharpScalingBlendsTheEdgePixelsChannelByChannel) {
  // 4 × 2 to 6 × 2: columns 1 and 4 are halves of their neighbours.
  std::vector<std::uint32_t> out = Draw(ScaleMode::Sharp, 6, 2, {0, 0, 6, 2});
  // Column 1 is midway between 0x000000 and 0x101010, column 4 between 0x202020 and 0x303030. Only
  // the first row is compared.
  const std::uint32_t expected[6] = {0x000000, 0x080808, 0x101010, 0x202020, 0x282828, 0x303030};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(out[static_cast<std::size_t>(x)], expected[x]) << x;
}

TEST_F(ScalerTest, ARectangleWritesItsOwnPixelsAndNoOthers) {
  std::vector<std::uint32_t> out = Draw(ScaleMode::Integer, 8, 4, {2, 2, 4, 4});
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      // No lower bound on y is needed, since the area ends at the buffer's last row.
      bool inside = x >= 2 && x < 4 && y >= 2;
      EXPECT_EQ(out[static_cast<std::size_t>(y * 8 + x)] != 0xDEADBEEF, inside) << x << "," << y;
    }
  }
  PictureScaler scaler;
  // The box is 6 × 2 with its corner at 10, 20, so the columns scale by 1.5 and the rows stay as
  // they are. Source column 1 is half of window column 11 and all of 12, hence 11 to 13.
  scaler.layout(4, 2, {10, 20, 16, 22}, ScaleMode::Sharp);
  EXPECT_EQ(scaler.shownArea({1, 1, 2, 2}), (PixelRect{11, 21, 13, 22}))
      << "a source pixel shows in the window pixels that blend it too";
}

}  // namespace
}  // namespace orbivane::platform::window
