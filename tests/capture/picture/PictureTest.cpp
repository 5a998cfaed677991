/*
 * Checks how display memory is turned into a picture of colour numbers with a palette beside it.
 * RenderPicture resolves text attributes, blinking and graphics pixels into numbers, so the tests
 * read numbers from the pixels and actual colours from the palette.
 */
#include <gtest/gtest.h>

#include "capture/picture/Picture.h"

namespace orbivane::platform {
namespace {

TEST(EgaColourTest, BitsReadAsRgbRGB) {
  struct Case {
    std::uint8_t number;
    Rgb colour;
  };
  // The low three bits add 0xAA to blue, green and red, the high three add 0x55 in the same order.
  // 20 is 010100 in binary: high green and low red, hence {0xAA, 0x55, 0}.
  const Case cases[] = {{0, {0, 0, 0}},           {1, {0, 0, 0xAA}},       {2, {0, 0xAA, 0}},
                        {4, {0xAA, 0, 0}},        {8, {0, 0, 0x55}},       {20, {0xAA, 0x55, 0}},
                        {56, {0x55, 0x55, 0x55}}, {63, {0xFF, 0xFF, 0xFF}}};
  for (const Case& c : cases) EXPECT_EQ(EgaColour(c.number), c.colour) << int{c.number};
}

TEST(PictureTest, TextCellsAreDrawnWithTheirAttributeColours) {
  DisplayMemory memory;
  memory.cell(0, 0) = {0xDB, 0x1E};  // full block, yellow on blue
  memory.cell(0, 1) = {' ', 0x1E};
  // 0x9E is 0x1E with the blink bit, 0x80, set. The background stays 1, and in the hidden phase
  // the block takes that colour.
  memory.cell(0, 2) = {0xDB, 0x9E};  // blinking
  Picture picture;
  RenderPicture(memory, BlinkPhase::Shown, picture);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 350);
  // Cells are 8 pixels wide, so indexes 0, 8 and 16 are the top left pixels of the three cells.
  EXPECT_EQ(picture.pixels[0], 14);
  EXPECT_EQ(picture.pixels[8], 1);
  EXPECT_EQ(picture.pixels[16], 14);
  RenderPicture(memory, BlinkPhase::Hidden, picture);
  EXPECT_EQ(picture.pixels[16], 1);
  EXPECT_EQ(picture.palette, StandardColours());
}

TEST(PictureTest, TheMonochromeTextModeShowsThreeShades) {
  struct Case {
    const char* name;
    std::uint8_t attribute, shown;
  };
  const Case cases[] = {
      {"normal", 0x07, 0x07},
      {"a colour's background is black", 0x1E, 0x0F},
      {"underline shows normal", 0x01, 0x07},
      {"reverse", 0x70, 0x70},
      {"bright reverse", 0x78, 0x70},
      {"nothing shown", 0x00, 0x00},
      {"dark grey shows nothing", 0x18, 0x00},
      {"blinking stays", 0x9E, 0x8F},
  };
  const VideoMode monochrome{ibm::kTextMonochrome, 80, 25, 0, 0};
  for (const Case& c : cases) {
    EXPECT_EQ(ShownAttribute(monochrome, c.attribute), c.shown) << c.name;
    EXPECT_EQ(ShownAttribute(VideoMode{}, c.attribute), c.attribute) << c.name << " in colour";
  }
  DisplayMemory memory;
  memory.mode = monochrome;
  memory.cell(0, 0) = {0xDB, 0x1E};
  Picture picture;
  RenderPicture(memory, BlinkPhase::Shown, picture);
  // The raw attribute 0x1E would give 14; 15 shows that rendering goes through the monochrome
  // mapping to 0x0F.
  EXPECT_EQ(picture.pixels[0], 15);
}

TEST(PictureTest, ColourZeroOfTheSixteenColourModeShowsTheBackground) {
  DisplayMemory memory;
  memory.mode = {ibm::kGraphics640x350, 80, 25, 640, 350};
  memory.plane.resize(640, 350);
  memory.plane.at(3, 4) = 12;
  memory.background = 1;
  Picture picture;
  RenderPicture(memory, BlinkPhase::Shown, picture);
  EXPECT_EQ(picture.palette[0], (Rgb{0, 0, 0xAA}));
  EXPECT_EQ(picture.palette[12], (Rgb{0xFF, 0x55, 0x55}));
  // Pixels are stored row by row, so (3, 4) is at 4 * 640 + 3 = 2563.
  EXPECT_EQ(picture.pixels[4 * 640 + 3], 12);
}

TEST(PictureTest, FourColourModeShowsItsDefaultPalette) {
  DisplayMemory memory;
  memory.mode = {ibm::kGraphics320, 40, 25, 320, 200};
  Palette palette = PaletteOf(memory);
  EXPECT_EQ(palette[1], (Rgb{0, 0xAA, 0xAA}));
  EXPECT_EQ(palette[2], (Rgb{0xAA, 0, 0xAA}));
  EXPECT_EQ(palette[3], (Rgb{0xAA, 0xAA, 0xAA}));
}

}  // namespace
}  // namespace orbivane::platform
