/*
 * Checks the sixel encoder by decoding its output as a terminal would and comparing pixels. Decode
 * turns the bytes into colour registers per pixel, and Paint lays such an image over an earlier
 * one. The tests compare a whole picture with its plane, then repeat the cycle of drawing,
 * marking, taking the changes and refreshing, and check that the pieces sent add up to the new
 * picture. Fixed seeds make the random planes the same on each run.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "surfaces/terminal/Sixels.h"

namespace orbivane::platform::terminal {
namespace {

// A sixel image as a terminal draws it: the colour register of each pixel,
// -1 where no sixel set it.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<int> pixels;
  // Each register's colour as defined, in percent.
  std::array<std::array<int, 3>, 16> colours{};
  // No bounds are checked: x and y must lie inside the image, whose pixels are stored row by row.
  int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Reads decimal digits and leaves the position at the first byte that is not one. Without a digit
// the result is 0 and the position stays.
int Number(const std::string& bytes, std::size_t& at) {
  int number = 0;
  while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
    number = number * 10 + (bytes[at++] - '0');
  }
  return number;
}

Decoded Decode(const std::string& bytes) {
  Decoded image;
  // The 1 in the second place leaves pixels that no sixel sets as they were, which drawing over an
  // old picture relies on. After 1;1; come the width and height in pixels.
  const std::string start = "\x1bP0;1;0q\"1;1;";
  EXPECT_EQ(bytes.substr(0, start.size()), start);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\x1b\\");
  std::size_t at = start.size();
  image.width = Number(bytes, at);
  ++at;
  image.height = Number(bytes, at);
  image.pixels.assign(static_cast<std::size_t>(image.width * image.height), -1);
  int x = 0;
  int top = 0;
  int colour = 0;
  // Stops before the two closing bytes, which hold no picture data.
  while (at < bytes.size() - 2) {
    char symbol = bytes[at++];
    int repeat = 1;
    // A register number alone selects a colour; with more numbers it also defines it, as in
    // "#3;2;20;80;67" for 20, 80 and 67 percent.
    if (symbol == '#') {
      colour = Number(bytes, at);
      if (bytes[at] == ';') {
        at += 3;  // ";2;"
        for (int& channel : image.colours[static_cast<std::size_t>(colour)]) {
          channel = Number(bytes, at);
          // A semicolon follows only the first two channels, so after the third the position is at
          // the next symbol.
          if (bytes[at] == ';') ++at;
        }
      }
      continue;
    }
    // Back to the left edge of the same six rows, so that another colour can add its pixels there.
    if (symbol == '$') {
      x = 0;
      continue;
    }
    if (symbol == '-') {
      x = 0;
      top += 6;
      continue;
    }
    // A count before a symbol repeats it: "!12~" sets twelve full columns.
    if (symbol == '!') {
      repeat = Number(bytes, at);
      symbol = bytes[at++];
    }
    // Each symbol less '?' is a six-bit column, the lowest bit on top: 'A' gives 2, which sets
    // only the second pixel down.
    EXPECT_TRUE(symbol >= '?' && symbol <= '~') << "byte " << at;
    for (; repeat > 0; --repeat, ++x) {
      for (int bit = 0; bit < 6; ++bit) {
        if (((symbol - '?') & (1 << bit)) == 0) continue;
        int y = top + bit;
        EXPECT_TRUE(x < image.width && y < image.height) << "pixel " << x << "," << y;
        if (x < image.width && y < image.height) {
          image.pixels[static_cast<std::size_t>(y * image.width + x)] = colour;
        }
      }
    }
  }
  return image;
}

// An image drawn over another at (left, top), as a terminal places it.
void Paint(Decoded& canvas, const Decoded& image, int left, int top) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // A pixel the image does not set keeps the canvas's colour. The image must fit the canvas at
      // this place, since nothing here is clipped.
      if (image.at(x, y) < 0) continue;
      canvas.pixels[static_cast<std::size_t>((top + y) * canvas.width + left + x)] = image.at(x, y);
    }
  }
}

// The generator is taken by reference and moves on, so planes made one after another differ.
IndexedPlane RandomPlane(int width, int height, std::mt19937& random) {
  IndexedPlane plane;
  plane.resize(width, height);
  for (std::uint8_t& pixel : plane.bytes()) pixel = static_cast<std::uint8_t>(random() % 16);
  return plane;
}

Palette TestPalette() {
  Palette palette{};
  for (int i = 0; i < 16; ++i) {
    // Red rises and green falls by 17 a step, from 0 and 255 to 255 and 0, so no two colours are
    // alike.
    palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 17),
                                            static_cast<std::uint8_t>(255 - i * 17), 0xAA};
  }
  return palette;
}

// The plane is measured in pixels, the area in cells and a cell in pixels. The first geometry thus
// enlarges 64×35 to 12 * 8 = 96 by 10 * 17 = 170.
struct Geometry {
  int planeWidth;
  int planeHeight;
  PictureArea area;
  int cellWidth;
  int cellHeight;
};

// Enlarged by fractions and whole numbers, and made smaller.
const Geometry kGeometries[] = {
    {64, 35, {1, 2, 10, 12}, 8, 17}, {64, 35, {0, 0, 9, 11}, 8, 15},
    {40, 30, {2, 3, 7, 5}, 16, 32},  {64, 35, {0, 1, 13, 9}, 7, 14},
    {48, 24, {0, 0, 4, 4}, 12, 24},  {640, 350, {0, 0, 10, 20}, 8, 13},
};

TEST(SixelsTest, BandsAreWholeCellRowsAndWholeSixels) {
  struct Case {
    int cellHeight;
    int rows;
  };
  // The fewest cell rows whose height is a multiple of six: 13 needs 6 rows, or 78 pixels, while
  // 15 needs only 2, or 30.
  const Case cases[] = {{13, 6}, {17, 6}, {15, 2}, {20, 3}, {32, 3}, {14, 3}, {12, 1}, {24, 1}};
  for (const Case& c : cases) EXPECT_EQ(SixelBandRows(c.cellHeight), c.rows) << c.cellHeight;
}

TEST(SixelsTest, TheWholePictureIsThePlaneAtTheNearestPixel) {
  std::mt19937 random(1);
  Palette palette = TestPalette();
  for (const Geometry& g : kGeometries) {
    IndexedPlane plane = RandomPlane(g.planeWidth, g.planeHeight, random);
    SixelPicture sixels;
    sixels.layout(g.planeWidth, g.planeHeight, g.area, g.cellWidth, g.cellHeight);
    Decoded image = Decode(sixels.encode(plane, palette, g.area));
    int width = g.area.columns * g.cellWidth;
    int height = g.area.rows * g.cellHeight;
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    // Wrong pixels are counted, so a bad picture gives one failure and not thousands.
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Doubling and adding one takes the middle of each picture pixel without fractions. From
        // 64 to 96 columns, x = 0, 1, 2 read plane columns 0, 1, 1.
        int expected = plane.at((2 * x + 1) * g.planeWidth / (2 * width),
                                (2 * y + 1) * g.planeHeight / (2 * height));
        if (image.at(x, y) != expected) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << g.planeWidth << "x" << g.planeHeight << " in cells of " << g.cellWidth
                        << "x" << g.cellHeight;
    for (int colour = 0; colour < 16; ++colour) {
      const Rgb& rgb = palette[static_cast<std::size_t>(colour)];
      // Adding 127 before the division rounds to the nearest percent: 51 gives 5227 / 255 = 20.
      std::array<int, 3> percent = {(rgb.red * 100 + 127) / 255, (rgb.green * 100 + 127) / 255,
                                    (rgb.blue * 100 + 127) / 255};
      EXPECT_EQ(image.colours[static_cast<std::size_t>(colour)], percent) << colour;
    }
  }
}

// The show's way: the picture sent whole, pixels drawn and marked, the
// bands over them sent and drawn over the old picture at their cells.
TEST(SixelsTest, BandsOverTheOldPictureMakeTheNewOne) {
  std::mt19937 random(2);
  Palette palette = TestPalette();
  for (const Geometry& g : kGeometries) {
    SCOPED_TRACE(testing::Message() << g.planeWidth << "x" << g.planeHeight << " in cells of "
                                    << g.cellWidth << "x" << g.cellHeight);
    IndexedPlane plane = RandomPlane(g.planeWidth, g.planeHeight, random);
    ChangedArea changed;
    changed.resize(g.planeWidth, g.planeHeight);
    ChangedArea::Stamp shown = 0;
    SixelPicture sixels;
    sixels.layout(g.planeWidth, g.planeHeight, g.area, g.cellWidth, g.cellHeight);
    // Nothing has been sent since the layout, so the first refresh must be one image of the whole
    // area; it becomes the canvas for the rounds below.
    std::vector<SixelImage> first = sixels.refresh(plane, palette, changed.take(shown), false);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(first.front().part, g.area);
    Decoded canvas = Decode(first.front().bytes);
    for (int round = 0; round < 20; ++round) {
      // A few short runs of pixels, as a line leaves them.
      for (int run = 0; run < 2; ++run) {
        int y = static_cast<int>(random() % static_cast<unsigned>(g.planeHeight));
        int left = static_cast<int>(random() % static_cast<unsigned>(g.planeWidth));
        int right = std::min(g.planeWidth, left + 1 + static_cast<int>(random() % 5));
        for (int x = left; x < right; ++x) {
          // One step on, modulo 16, changes the pixel for certain and keeps it within the palette.
          plane.at(x, y) = static_cast<std::uint8_t>((plane.at(x, y) + 1) % 16);
        }
        // Marked before the next take, since the refresh learns of changes through the marks;
        // right is one past the last pixel, as in the loop.
        changed.markSpan(y, left, right);
      }
      for (const SixelImage& image : sixels.refresh(plane, palette, changed.take(shown), false)) {
        int bandTop = image.part.top - g.area.top;
        int height = image.part.rows * g.cellHeight;
        bool last = bandTop + image.part.rows == g.area.rows;
        // A refresh may send the whole picture instead of bands, and then the rules for bands do
        // not apply. The last band may end off a multiple of six, having no band below it.
        if (image.part != g.area) {
          EXPECT_EQ(bandTop % SixelBandRows(g.cellHeight), 0);
          EXPECT_TRUE(last || height % 6 == 0) << "a band " << height << " pixels tall";
        }
        // The canvas begins at the area's corner, so the band's cell position is taken relative to
        // it and then turned into pixels.
        Paint(canvas, Decode(image.bytes), (image.part.left - g.area.left) * g.cellWidth,
              bandTop * g.cellHeight);
      }
      Decoded expected = Decode(sixels.encode(plane, palette, g.area));
      ASSERT_EQ(canvas.pixels, expected.pixels) << "round " << round;
    }
  }
}

TEST(SixelsTest, ARefreshSendsOnlyWhatChangedAndTheWholeWhereThatCostsLess) {
  std::mt19937 random(3);
  Palette palette = TestPalette();
  IndexedPlane plane;
  plane.resize(160, 100);
  PictureArea area{0, 0, 20, 40};
  SixelPicture sixels;
  sixels.layout(160, 100, area, 8, 15);
  ChangedArea changed;
  changed.resize(160, 100);
  ChangedArea::Stamp shown = 0;
  ASSERT_EQ(sixels.refresh(plane, palette, changed.take(shown), false).size(), 1u);

  EXPECT_TRUE(sixels.refresh(plane, palette, changed.take(shown), false).empty())
      << "nothing changed";

  plane.at(100, 50) = 3;
  changed.mark(100, 50);
  // Kept in a variable because the refreshes below use the same changes again, while a later take
  // would report only newer ones.
  const ChangesSince marked = changed.take(shown);
  // What changed is known to a tile of the plane, which may reach a band
  // further.
  std::vector<SixelImage> bands = sixels.refresh(plane, palette, marked, false);
  ASSERT_FALSE(bands.empty());
  int cells = 0;
  for (const SixelImage& band : bands) cells += band.part.rows * band.part.columns;
  // A tenth of the 20 by 40 cells is 80, a loose limit that leaves room for the tile's reach.
  EXPECT_LE(cells, area.rows * area.columns / 10);
  EXPECT_EQ(sixels.refresh(plane, palette, marked, true).front().part, area) << "asked whole";
  // Laid out again, as after a resize: the terminal shows none of it yet.
  sixels.layout(160, 100, area, 8, 15);
  std::vector<SixelImage> anew = sixels.refresh(plane, palette, marked, false);
  ASSERT_EQ(anew.size(), 1u);
  EXPECT_EQ(anew.front().part, area);

  // Noise over every row costs more in bands than the last whole picture,
  // a flat one, did: the whole picture goes instead.
  for (int y = 0; y < 100; ++y) {
    // Random neighbours seldom share a colour, so repeat counts save little and the bytes grow far
    // beyond those of the flat picture.
    for (int x = 0; x < 160; ++x) plane.at(x, y) = static_cast<std::uint8_t>(random() % 16);
    changed.markSpan(y, 0, 160);
  }
  std::vector<SixelImage> noisy = sixels.refresh(plane, palette, changed.take(shown), false);
  ASSERT_EQ(noisy.size(), 1u);
  EXPECT_EQ(noisy.front().part, area);
}

}  // namespace
}  // namespace orbivane::platform::terminal
