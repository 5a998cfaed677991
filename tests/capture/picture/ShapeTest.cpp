/*
 * Checks the two steps of stretching a picture: ShapedSize chooses the output size and
 * ScalePicture fills it by repeating source rows and columns.
 */
#include <gtest/gtest.h>

#include <map>

#include "capture/picture/Shape.h"

namespace orbivane::platform {
namespace {

TEST(ShapeTest, MonitorShapeIsFourThirdsOfAWholeMultipleOfTheWidth) {
  struct Case {
    PictureSize picture;
    PictureShape shape;
    PictureSize shaped;
  };
  // The height follows from the final width alone: 320 is doubled to 640, and 640 * 3 / 4 = 480,
  // whether the source has 200, 350 or 400 rows.
  const Case cases[] = {
      {{640, 350}, PictureShape::Monitor, {640, 480}},  // the show, the 80 × 25 text mode
      {{320, 200}, PictureShape::Monitor, {640, 480}},  // 320 × 200, 40 × 25 text
      {{640, 400}, PictureShape::Monitor, {640, 480}},  // 80 × 50 text
      {{640, 350}, PictureShape::Native, {640, 350}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShapedSize(c.picture.width, c.picture.height, c.shape), c.shaped)
        << c.picture.width << "x" << c.picture.height;
  }
}

// Each row of the source holds its row number, each column alternates.
Picture Ruled(int width, int height) {
  // Halving a pixel value gives its source row, and the lowest bit tells odd columns from even
  // ones.
  Picture picture;
  picture.width = width;
  picture.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      picture.pixels.push_back(static_cast<std::uint8_t>(y * 2 + x % 2));
  }
  return picture;
}

TEST(ShapeTest, RowsAreSpreadEvenlyAndInOrder) {
  Picture scaled;
  ScalePicture(Ruled(4, 7), {4, 10}, scaled);
  std::map<int, int> copies;
  int last = -1;
  for (int y = 0; y < 10; ++y) {
    int row = scaled.pixels[static_cast<std::size_t>(y * 4)] / 2;
    EXPECT_GE(row, last) << "rows keep their order";
    last = row;
    ++copies[row];
  }
  ASSERT_EQ(copies.size(), 7u) << "no source row is lost";
  // Seven rows filling ten means three rows appear twice and four once.
  for (auto [row, count] : copies) EXPECT_TRUE(count == 1 || count == 2) << "row " << row;
}

TEST(ShapeTest, AWholeHorizontalFactorRepeatsEveryColumnEqually) {
  Picture scaled;
  // The single source row is 0, 1, 0.
  ScalePicture(Ruled(3, 1), {6, 1}, scaled);
  EXPECT_EQ(scaled.pixels, (std::vector<std::uint8_t>{0, 0, 1, 1, 0, 0}));
}

}  // namespace
}  // namespace orbivane::platform
