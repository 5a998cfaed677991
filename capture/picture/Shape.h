#pragma once

// The shape a picture of the screen is written in: as the display memory
// holds it (640 × 350 in the sixteen-colour mode), or as the old 4:3
// monitor showed it, with its tall pixels.

#include "capture/picture/Picture.h"

namespace orbivane::platform {

enum class PictureShape { Native, Monitor };

struct PictureSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// Native: the size as it is. Monitor: the width made at least 640 by a
// whole factor, the height three quarters of that (640 × 350 and 320 × 200
// both become 640 × 480).
PictureSize ShapedSize(int width, int height, PictureShape shape);

// Nearest-neighbour scaling to size: each output pixel shows the source
// pixel under its centre (NearestSource, across and down), the rule the
// window's nearest scaling shows, so a whole factor repeats every column
// equally and the rows are spread as evenly as they can be. The palette is
// kept. Reuses scaled's storage.
void ScalePicture(const Picture& source, PictureSize size, Picture& scaled);
// The same for width × height pixels held elsewhere; scaled's palette is
// left as it is.
void ScalePixels(std::span<const std::uint8_t> pixels, PictureSize from, PictureSize size,
                 Picture& scaled);

// Of pixels output pixels spread over sourcePixels, the source pixel under
// the centre of output pixel at: the surfaces' nearest-neighbour rule.
int NearestSource(int at, int pixels, int sourcePixels);

// The pixels of a picture scaled from from to size (as ScalePicture does)
// that show the pixels of rect.
PixelRect ScaledRect(const PixelRect& rect, PictureSize from, PictureSize size);

// The picture in shape: the same picture for Native.
void ShapePicture(const Picture& source, PictureShape shape, Picture& shaped);

}  // namespace orbivane::platform
