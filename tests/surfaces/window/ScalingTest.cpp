/*
 * Checks how a picture of palette indices is scaled into a window. PictureBox places the picture
 * in the output, AxisTaps says which source pixels feed a window pixel along one axis, and
 * PictureScaler uses such a layout to draw all or part of the box. The small tests compare against
 * numbers worked out by hand. The large ones compare against a slow reference built from the taps
 * and against the monitor-shaped picture of ShapePicture. A scaler must be given its layout before
 * it draws or reports a shown area.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "capture/picture/Shape.h"
#include "surfaces/window/Scaling.h"

namespace orbivane::platform::window {
namespace {

struct TapsCase {
  const char* name;
  int source;
  int destination;
  ScaleMode mode;
  // A tap names a source pixel and its weight out of 256. What is missing from 256 belongs to the
  // next source pixel.
  std::vector<Tap> expected;
};

TEST(ScalingTest, EachWindowPixelTakesItsSourcePixelsInStatedShares) {
  // In the case from 3 to 4, a window pixel covers 0.75 of a source pixel. Window pixel 1 spans
  // 0.75 to 1.5, so a third of it lies in source pixel 0, and 256 / 3 gives 85. Window pixel 2
  // spans 1.5 to 2.25, two thirds of it in source pixel 1, which gives 171. The nearest choice
  // goes by the centre: from 4 to 2, the first centre falls on 1.0 and takes pixel 1.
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
      // A blended tap also reads the source pixel after its own, so the last one may never blend,
      // or the read would run past the row.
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
  // The box is centred in what is left over: 640 × 2 is 1280, which leaves 320 on either side of
  // 1920, and 350 × 3 is 1050, which leaves 15 above and below 1080.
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
  // The other modes fill the largest 4 to 3 box: 600 rows allow 800 columns, which leaves 100 on
  // either side of 1000.
  EXPECT_EQ(PictureBox(1000, 600, 640, 350, ScaleMode::Sharp), (PixelRect{100, 0, 900, 600}));
}

class ScalerTest : public testing::Test {
 protected:
  // A 4 × 2 picture of indices 0..7, shown through colours 0x000000..0x070707 × 0x10.
  ScalerTest() {
    for (std::uint32_t i = 0; i < 16; ++i) colours[i] = i * 0x101010u;
  }
  // Draws with a new scaler into a buffer filled with a marker that is none of the palette's
  // colours, so the caller can tell written pixels from untouched ones.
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
      // Halving both coordinates leads back to the source: window pixel 5,3 comes from column 2 of
      // row 1, which is index 6.
      ASSERT_EQ(out[static_cast<std::size_t>(y * 8 + x)],
                colours[static_cast<std::size_t>((y / 2) * 4 + x / 2)])
          << x << "," << y;
    }
  }
}

TEST_F(ScalerTest, SharpScalingBlendsTheEdgePixelsChannelByChannel) {
  // 4 × 2 to 6 × 2: columns 1 and 4 are halves of their neighbours.
  std::vector<std::uint32_t> out = Draw(ScaleMode::Sharp, 6, 2, {0, 0, 6, 2});
  // The blend is taken on colours and not on indices: 0x00 and 0x10 give 0x08, and 0x20 and 0x30
  // give 0x28.
  const std::uint32_t expected[6] = {0x000000, 0x080808, 0x101010, 0x202020, 0x282828, 0x303030};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(out[static_cast<std::size_t>(x)], expected[x]) << x;
}

TEST_F(ScalerTest, ARectangleWritesItsOwnPixelsAndNoOthers) {
  std::vector<std::uint32_t> out = Draw(ScaleMode::Integer, 8, 4, {2, 2, 4, 4});
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The right and bottom edges of a rectangle are exclusive. The bottom needs no test here,
      // because it coincides with the end of the buffer.
      bool inside = x >= 2 && x < 4 && y >= 2;
      EXPECT_EQ(out[static_cast<std::size_t>(y * 8 + x)] != 0xDEADBEEF, inside) << x << "," << y;
    }
  }
  PictureScaler scaler;
  scaler.layout(4, 2, {10, 20, 16, 22}, ScaleMode::Sharp);
  // Four columns become six, and source column 1 feeds window column 1 by half and column 2 in
  // full. With the box at 10,20 that gives 11 up to 13, and the single row is 21.
  EXPECT_EQ(scaler.shownArea({1, 1, 2, 2}), (PixelRect{11, 21, 13, 22}))
      << "a source pixel shows in the window pixels that blend it too";
}

// Every window pixel, straight from the taps: each channel blended across,
// then down, rounding down at each step.
std::uint32_t ReferencePixel(const std::vector<std::uint8_t>& picture, int pictureWidth,
                             const WindowColours& colours, const Tap& column, const Tap& row) {
  auto at = [&](int x, int y) {
    // Only the low four bits of a pixel choose the colour, so the random bytes above 15 used below
    // are valid input.
    return colours[picture[static_cast<std::size_t>(y * pictureWidth + x)] & 0x0Fu];
  };
  // The channels are mixed apart so that none carries into its neighbour. A weight of 256 returns
  // the first colour unchanged, since the multiplication and the shift cancel out.
  auto mix = [](std::uint32_t a, std::uint32_t b, int weight) {
    std::uint32_t mixed = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      auto first = static_cast<int>((a >> shift) & 0xFFu);
      auto second = static_cast<int>((b >> shift) & 0xFFu);
      mixed |= static_cast<std::uint32_t>((first * weight + second * (256 - weight)) >> 8) << shift;
    }
    return mixed;
  };
  auto across = [&](int y) {
    // An unblended column stands in as its own neighbour, so that the last column never reads
    // beyond the row. The rows are handled the same way below.
    int second = column.weight == 256 ? column.source : column.source + 1;
    return mix(at(column.source, y), at(second, y), column.weight);
  };
  int lower = row.weight == 256 ? row.source : row.source + 1;
  // Across comes before down, and both steps round down. The other order could differ in the last
  // bit, and the comparison allows no difference.
  return mix(across(row.source), across(lower), row.weight);
}

TEST(ScalerPixelsTest, EveryModeAndSizeMatchesTheTapsPixelForPixel) {
  constexpr int kWidth = 640;
  constexpr int kHeight = 350;
  // A fixed seed gives the same picture and colours on each run, so a failure can be repeated.
  std::mt19937 random(11);
  std::vector<std::uint8_t> picture(kWidth * kHeight);
  for (std::uint8_t& pixel : picture) pixel = static_cast<std::uint8_t>(random());
  WindowColours colours{};
  for (std::uint32_t& colour : colours) colour = static_cast<std::uint32_t>(random());
  struct Size {
    int width, height;
  };
  for (ScaleMode mode : {ScaleMode::Sharp, ScaleMode::Nearest, ScaleMode::Integer}) {
    // The list holds enlargements, a window barely larger than the picture, and one smaller than
    // it, where Integer falls back to the letterbox.
    for (Size size : {Size{960, 720}, Size{1440, 1080}, Size{643, 353}, Size{500, 300}}) {
      PixelRect box = PictureBox(size.width, size.height, kWidth, kHeight, mode);
      // The taps are made for the box and not for the window, which may be larger than the box.
      std::vector<Tap> columns = AxisTaps(kWidth, box.width(), mode);
      std::vector<Tap> rows = AxisTaps(kHeight, box.height(), mode);
      PictureScaler scaler;
      scaler.layout(kWidth, kHeight, box, mode);
      std::vector<std::uint32_t> out(static_cast<std::size_t>(size.width * size.height), 0);
      PixelTarget target{out.data(), size.width};
      scaler.draw({picture.data(), kWidth, kHeight, kWidth}, colours, box, target);
      // Then a few rectangles drawn again over a changed picture.
      std::vector<std::uint8_t> before = picture;
      // The first pixel, the last one, a wide strip and a tall one: corners and thin shapes are
      // where a wrong rounding of the shown area would be seen.
      for (PixelRect rect : {PixelRect{0, 0, 1, 1}, PixelRect{639, 349, 640, 350},
                             PixelRect{101, 7, 333, 9}, PixelRect{5, 200, 6, 340}}) {
        for (int y = rect.top; y < rect.bottom; ++y) {
          for (int x = rect.left; x < rect.right; ++x) {
            // Flips two of the bits that choose the colour, so each touched pixel gets a different
            // index.
            picture[static_cast<std::size_t>(y * kWidth + x)] ^= 0x05;
          }
        }
        // Only the window pixels that the changed source pixels reach are drawn again. If the area
        // left out a blended neighbour, that pixel would keep its old colour and fail the
        // comparison below.
        scaler.draw({picture.data(), kWidth, kHeight, kWidth}, colours, scaler.shownArea(rect),
                    target);
      }
      for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
          std::uint32_t expected =
              ReferencePixel(picture, kWidth, colours, columns[static_cast<std::size_t>(x)],
                             rows[static_cast<std::size_t>(y)]);
          // The taps count from the box's corner, while the buffer counts from the window's, so
          // the box's offset is added here.
          std::size_t at = static_cast<std::size_t>((box.top + y) * size.width + box.left + x);
          ASSERT_EQ(out[at], expected) << size.width << "x" << size.height << " mode "
                                       << static_cast<int>(mode) << " at " << x << "," << y;
        }
      }
      // Undoes the changes, so that the next size starts from the same picture.
      picture = before;
    }
  }
}

TEST(ScalerPixelsTest, TheMonitorShapedPictureIsTheWindowsNearestPictureAt640By480) {
  std::mt19937 random(5);
  for (PictureSize size : {PictureSize{640, 350}, PictureSize{320, 200}, PictureSize{640, 400}}) {
    Picture picture;
    picture.width = size.width;
    picture.height = size.height;
    picture.pixels.resize(static_cast<std::size_t>(size.width * size.height));
    for (std::uint8_t& pixel : picture.pixels) pixel = static_cast<std::uint8_t>(random() & 0x0F);
    Picture shaped;
    ShapePicture(picture, PictureShape::Monitor, shaped);
    // The size must be right before going on, since the loop at the end reads a shaped pixel for
    // each of the 640 × 480 window pixels.
    ASSERT_EQ(shaped.width, 640);
    ASSERT_EQ(shaped.height, 480);

    WindowColours colours{};
    // Each colour equals its own index, so the drawn window can be compared directly with the
    // indices of the shaped picture.
    for (std::uint32_t i = 0; i < 16; ++i) colours[i] = i;
    PixelRect box = PictureBox(640, 480, size.width, size.height, ScaleMode::Nearest);
    PictureScaler scaler;
    scaler.layout(size.width, size.height, box, ScaleMode::Nearest);
    std::vector<std::uint32_t> window(640 * 480);
    scaler.draw({picture.pixels.data(), size.width, size.height, size.width}, colours, box,
                {window.data(), 640});
    for (std::size_t at = 0; at < window.size(); ++at) {
      ASSERT_EQ(window[at], shaped.pixels[at])
          << size.width << "x" << size.height << " at " << at % 640 << "," << at / 640;
    }
  }
}

}  // namespace
}  // namespace orbivane::platform::window
