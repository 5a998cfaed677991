/*
 * Checks the LZW coder byte for byte against giflib's. The same pixels go through both: OurCodes()
 * feeds the coder row by row, and GiflibCodes() lets giflib write a whole GIF in memory and cuts
 * the code bytes out of it. Equal bytes mean that both widen their codes and start their tables
 * afresh at the same points, not merely that the result can be decoded.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "capture/recording/Lzw.h"

namespace orbivane::platform::recording {
namespace {

// Gives 32 colours, enough for the largest value used here, 16.
constexpr int kColourBits = 5;

// giflib calls this for its output, with the vector given to EGifOpen() as UserData. It has to
// return the full length, as giflib takes another count for a failed write.
int Collect(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + length);
  return length;
}

// The code bytes giflib's own coder gives for the pixels, as one image of
// width × height: the file it writes, without what surrounds the blocks.
std::vector<std::uint8_t> GiflibCodes(const std::vector<std::uint8_t>& pixels, int width) {
  std::vector<std::uint8_t> file;
  int error = 0;
  GifFileType* gif = EGifOpen(&file, Collect, &error);
  std::vector<GifColorType> colours(1 << kColourBits);
  ColorMapObject* map = GifMakeMapObject(1 << kColourBits, colours.data());
  int height = static_cast<int>(pixels.size()) / width;
  EGifPutScreenDesc(gif, width, height, 8, 0, map);
  EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
  // EGifPutLine() takes a buffer that is not const, so the pixels are copied. All rows go in one
  // call, as the codes run on across row ends.
  std::vector<GifPixelType> row(pixels.begin(), pixels.end());
  EGifPutLine(gif, row.data(), static_cast<int>(row.size()));
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  // Header, screen, colour table, image descriptor, code size.
  std::size_t at = 6 + 7 + 3 * (1 << kColourBits) + 10 + 1;
  std::vector<std::uint8_t> codes;
  // After 6 + 7 + 96 + 10 + 1 = 120 bytes come blocks of a length byte and up to 255 bytes of
  // codes; a length of 0 ends them. The length bytes are dropped.
  while (at < file.size() && file[at] != 0) {
    std::size_t length = file[at];
    codes.insert(codes.end(), file.begin() + static_cast<long>(at + 1),
                 file.begin() + static_cast<long>(at + 1 + length));
    at += length + 1;
  }
  return codes;
}

std::vector<std::uint8_t> OurCodes(const std::vector<std::uint8_t>& pixels, int width) {
  LzwCoder coder(kColourBits);
  std::vector<std::uint8_t> codes;
  coder.begin(codes);
  for (std::size_t at = 0; at < pixels.size(); at += static_cast<std::size_t>(width)) {
    coder.add({pixels.data() + at, static_cast<std::size_t>(width)});
  }
  // The codes are complete only after this call.
  coder.end();
  return codes;
}

TEST(LzwTest, GivesTheCodesOfGiflibsOwnCoder) {
  // The fixed seed repeats the same pixels on each run. Both makers of pixels share the generator,
  // so a random case put in front changes the pixels of those after it.
  std::mt19937 random(7);
  auto noise = [&](int count, int values) {
    std::vector<std::uint8_t> pixels;
    std::uniform_int_distribution<int> value(0, values - 1);
    for (int i = 0; i < count; ++i) pixels.push_back(static_cast<std::uint8_t>(value(random)));
    return pixels;
  };
  // Runs of the transparent 16 broken by a few colours, as in a frame.
  auto frame = [&](int count) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(count), 16);
    std::uniform_int_distribution<int> where(0, count - 1);
    std::uniform_int_distribution<int> length(1, 12);
    // For 640 × 480 pixels this makes 307,200 / 300 = 1,024 short runs, which may overlap; one
    // that starts near the end is cut off there.
    for (int line = 0; line < count / 300; ++line) {
      int at = where(random);
      int run = length(random);
      for (int i = at; i < std::min(count, at + run); ++i) pixels[static_cast<std::size_t>(i)] = 9;
    }
    return pixels;
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> pixels;
    int width;
  };
  const Case cases[] = {
      {"one pixel", {3}, 1},
      {"one long run, longer than the table has codes for", std::vector<std::uint8_t>(640 * 320, 16),
       640},
      {"noise that fills the table many times", noise(100'000, 17), 500},
      {"two values", noise(50'000, 2), 250},
      {"a frame of runs and lines", frame(640 * 480), 640},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OurCodes(c.pixels, c.width), GiflibCodes(c.pixels, c.width)) << c.name;
  }
}

}  // namespace
}  // namespace orbivane::platform::recording
