/*
 * Sizes a picture for output and resamples its palette numbers by nearest neighbour. ShapePicture
 * asks ShapedSize for the target size, then either copies the source or goes through ScalePicture
 * to ScalePixels, where NearestSource picks the source column and row. ScaledRect runs that
 * mapping backwards with FirstShowing, so a changed source rectangle turns into the output pixels
 * that show it. Both directions must keep the same rounding, or changed pixels would fall outside
 * the rectangle.
 */
#include "capture/picture/Shape.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace orbivane::platform {
namespace {

constexpr int kMonitorWidth = 640;

// The first of pixels output pixels whose centre lies over source pixel
// source or one after it (of sourcePixels): NearestSource's inverse.
int FirstShowing(int source, int pixels, int sourcePixels) {
  // Solves (2p + 1) × sourcePixels >= 2 × source × pixels for the least p. For source row 1 of 350
  // shown on 480: 960 - 350 = 610, divided by 700 and rounded up gives 1.
  std::int64_t above = std::int64_t{2} * source * pixels - sourcePixels;
  if (above <= 0) return 0;
  std::int64_t per = std::int64_t{2} * sourcePixels;
  return static_cast<int>((above + per - 1) / per);
}

}  // namespace

PictureSize ShapedSize(int width, int height, PictureShape shape) {
  if (shape == PictureShape::Native || width <= 0) return {width, height};
  // The width check above keeps this division from a zero divisor. At 720 wide it gives 0, which
  // max lifts to 1, so the result is 720 × 540.
  int wide = width * std::max(1, kMonitorWidth / width);
  return {wide, wide * 3 / 4};
}

int NearestSource(int at, int pixels, int sourcePixels) {
  return static_cast<int>((std::int64_t{2} * at + 1) * sourcePixels / (std::int64_t{2} * pixels));
}

void ScalePicture(const Picture& source, PictureSize size, Picture& scaled) {
  scaled.palette = source.palette;
  ScalePixels(source.pixels, {source.width, source.height}, size, scaled);
}

void ScalePixels(std::span<const std::uint8_t> pixels, PictureSize from, PictureSize size,
                 Picture& scaled) {
  assert(from.width > 0 && from.height > 0 && size.width > 0 && size.height > 0);
  assert(pixels.size() ==
         static_cast<std::size_t>(from.width) * static_cast<std::size_t>(from.height));
  scaled.width = size.width;
  scaled.height = size.height;
  auto width = static_cast<std::size_t>(size.width);
  // pixels must not view scaled's own storage, which this may move and the loop overwrites.
  scaled.pixels.resize(width * static_cast<std::size_t>(size.height));
  std::vector<int> columns(width);
  for (std::size_t x = 0; x < width; ++x) {
    columns[x] = NearestSource(static_cast<int>(x), size.width, from.width);
  }
  // No source row is -1, so the first output row is never copied from above the buffer.
  int previousRow = -1;
  for (int y = 0; y < size.height; ++y) {
    int row = NearestSource(y, size.height, from.height);
    std::uint8_t* out = scaled.pixels.data() + static_cast<std::size_t>(y) * width;
    // Source rows never go backwards, so repeats are adjacent and the finished row above can be
    // copied.
    if (row == previousRow) {
      std::memcpy(out, out - width, width);
      continue;
    }
    const std::uint8_t* in =
        pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(from.width);
    if (size.width == from.width) {
      std::memcpy(out, in, width);
    } else {
      for (std::size_t x = 0; x < width; ++x) out[x] = in[columns[x]];
    }
    previousRow = row;
  }
}

PixelRect ScaledRect(const PixelRect& rect, PictureSize from, PictureSize size) {
  // Right and bottom are exclusive and map by the same rule: columns 10 to 11 of 320 become 20 to
  // 22 of 640.
  return {FirstShowing(rect.left, size.width, from.width),
          FirstShowing(rect.top, size.height, from.height),
          FirstShowing(rect.right, size.width, from.width),
          FirstShowing(rect.bottom, size.height, from.height)};
}

void ShapePicture(const Picture& source, PictureShape shape, Picture& shaped) {
  PictureSize size = ShapedSize(source.width, source.height, shape);
  if (size == PictureSize{source.width, source.height}) {
    shaped = source;
    return;
  }
  ScalePicture(source, size, shaped);
}

}  // namespace orbivane::platform
