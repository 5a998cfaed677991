/*
 * Writes pictures through the GIF encoder into a temporary file and reads them back with giflib.
 * Write() hands over the frames, closes the encoder and loads the whole file, after which Delay()
 * gives an image's time and Compose() draws the images over each other. Comparing that screen with
 * the colours of the source picture checks what a viewer sees, however the encoder divides a frame
 * into images, rectangles and palettes.
 */
#include <fcntl.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "capture/recording/FrameSampler.h"
#include "capture/recording/GifEncoder.h"

namespace orbivane::platform::recording {
namespace {

// Starts with colour 0 everywhere and the standard palette; the tests then change pixels or
// palette to get a second frame.
Picture Blank(int width, int height) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<std::size_t>(width * height), 0);
  picture.palette = StandardColours();
  return picture;
}

void Set(Picture& picture, int x, int y, std::uint8_t colour) {
  picture.pixels[static_cast<std::size_t>(y * picture.width + x)] = colour;
}

// A frame, where it may differ from the one before, and its steps.
struct Frame {
  Picture picture;
  PixelRect changed;
  int steps;
};

PixelRect All(const Picture& picture) {
  return {0, 0, picture.width, picture.height};
}

// Writes frames and reads the file back.
class GifEncoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkstemp() writes the final name over the X's, so this must be a writable array, and the path
    // is copied from it after the call.
    char name[] = "/tmp/orbivane-gif-test-XXXXXX";
    int file = mkstemp(name);
    ASSERT_GE(file, 0);
    path_ = name;
    std::string problem;
    encoder_ = OpenGifEncoder(file, kFrameStep, problem);
    ASSERT_TRUE(encoder_) << problem;
  }
  void TearDown() override {
    // gif_ is still null when a test failed before the file could be opened.
    if (gif_ != nullptr) DGifCloseFile(gif_, nullptr);
    std::remove(path_.c_str());
  }

  // Good for one call per test, as it closes the encoder and leaves the result in gif_ for
  // TearDown() to free. The checks are EXPECT, since ASSERT cannot be used in a function that
  // returns a value; callers test the result for null.
  GifFileType* Write(const std::vector<Frame>& frames) {
    for (const Frame& frame : frames) {
      EXPECT_EQ(encoder_->add(frame.picture, frame.changed, frame.steps), "");
    }
    EXPECT_EQ(encoder_->close(), "");
    int error = 0;
    gif_ = DGifOpenFileName(path_.c_str(), &error);
    EXPECT_NE(gif_, nullptr) << GifErrorString(error);
    if (gif_ != nullptr) {
      EXPECT_EQ(DGifSlurp(gif_), GIF_OK) << GifErrorString(gif_->Error);
    }
    return gif_;
  }

  // In hundredths of a second, the unit of the format: one step of 20 ms is 2.
  static int Delay(GifFileType* gif, int image) {
    GraphicsControlBlock control{};
    EXPECT_EQ(DGifSavedExtensionToGCB(gif, image, &control), GIF_OK);
    return control.DelayTime;
  }

  // The colour that the image shows at (x, y) of the screen once drawn over
  // what the images before it left, as a viewer composes them.
  static std::vector<Rgb> Compose(GifFileType* gif, int images) {
    std::vector<Rgb> screen(static_cast<std::size_t>(gif->SWidth * gif->SHeight));
    for (int i = 0; i < images; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      GraphicsControlBlock control{};
      DGifSavedExtensionToGCB(gif, i, &control);
      // An image's own palette goes before the one of the whole file.
      const ColorMapObject* map =
          image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
      const GifImageDesc& at = image.ImageDesc;
      for (int y = 0; y < at.Height; ++y) {
        for (int x = 0; x < at.Width; ++x) {
          // The raster holds just the image's rectangle, so its rows are at.Width apart, while
          // those of the screen are SWidth apart.
          int index = image.RasterBits[y * at.Width + x];
          if (index == control.TransparentColor) continue;
          GifColorType colour = map->Colors[index];
          screen[static_cast<std::size_t>((at.Top + y) * gif->SWidth + at.Left + x)] = {
              colour.Red, colour.Green, colour.Blue};
        }
      }
    }
    return screen;
  }

  // Colours are compared rather than indices, because two palettes may give one index different
  // colours.
  static std::vector<Rgb> Colours(const Picture& picture) {
    std::vector<Rgb> colours;
    for (std::uint8_t index : picture.pixels) colours.push_back(picture.palette[index]);
    return colours;
  }

 private:
  std::string path_;
  std::unique_ptr<Encoder> encoder_;
  GifFileType* gif_ = nullptr;
};

// The rectangle said to have changed is wider than the pixels that did, as
// the tiles of the record of changes are: the rest of it is left as it was.
TEST_F(GifEncoderTest, FramesStoreOnlyTheRectangleSaidToHaveChangedAndComposeExactly) {
  Picture first = Blank(64, 48);
  Set(first, 1, 1, 4);
  Picture second = first;
  Set(second, 10, 20, 12);
  Set(second, 30, 5, 15);
  // Back to colour 0, which has to be drawn as a real colour: leaving the pixel out would keep the
  // 4 of the first frame.
  Set(second, 1, 1, 0);
  GifFileType* gif = Write({{first, All(first), 3}, {second, {0, 0, 32, 24}, 1}});
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(gif->ImageCount, 2);
  EXPECT_EQ(gif->SWidth, 64);
  EXPECT_EQ(Delay(gif, 0), 6);
  EXPECT_EQ(Delay(gif, 1), 2);
  const GifImageDesc& changed = gif->SavedImages[1].ImageDesc;
  EXPECT_EQ(changed.Left, 0);
  EXPECT_EQ(changed.Top, 0);
  EXPECT_EQ(changed.Width, 32);
  EXPECT_EQ(changed.Height, 24);
  EXPECT_EQ(Compose(gif, 1), Colours(first));
  EXPECT_EQ(Compose(gif, 2), Colours(second));
}

TEST_F(GifEncoderTest, ANewBackgroundColourRedrawsWhatItShows) {
  Picture first = Blank(16, 8);
  Set(first, 3, 3, 2);
  Picture second = first;
  // The indices stay equal, so a comparison of pixels alone would find nothing to redraw.
  second.palette[0] = EgaColour(3);
  GifFileType* gif = Write({{first, All(first), 1}, {second, All(second), 1}});
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(gif->ImageCount, 2);
  EXPECT_NE(gif->SavedImages[1].ImageDesc.ColorMap, nullptr) << "a palette of its own";
  EXPECT_EQ(gif->SavedImages[1].ImageDesc.Width, 16);
  EXPECT_EQ(Compose(gif, 2), Colours(second));
}

TEST_F(GifEncoderTest, AHoldLongerThanOneDelayGoesOnInFramesThatChangeNothing) {
  Picture only = Blank(8, 8);
  GifFileType* gif = Write({{only, All(only), 40'000}});  // 800 s
  ASSERT_NE(gif, nullptr);
  int total = 0;
  // A delay is stored in 16 bits, at most 65,535. The 40,000 steps need 80,000 hundredths, so at
  // least two images share them, and their sum is what counts.
  for (int i = 0; i < gif->ImageCount; ++i) total += Delay(gif, i);
  EXPECT_EQ(total, 80'000);
  EXPECT_EQ(Compose(gif, gif->ImageCount), Colours(only));
}

}  // namespace
}  // namespace orbivane::platform::recording
