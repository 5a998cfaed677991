#pragma once

// Sixel pictures of the plane, encoded here: the plane scaled by nearest
// neighbour to a picture of whole cells, sent whole or as bands of cell
// rows placed at a cell. Every part is cut from the one picture of the
// whole area, so parts sent at different times fit their neighbours pixel
// for pixel.

#include <cstdint>
#include <string>
#include <vector>

#include "capture/picture/Picture.h"
#include "platform/ChangedArea.h"
#include "platform/DisplayMemory.h"
#include "surfaces/terminal/Symbols.h"

namespace orbivane::platform::terminal {

// The fewest cell rows of cellHeight pixels that are a whole number of
// sixels (six pixel rows) tall.
int SixelBandRows(int cellHeight);

// One sixel image, to be written with the cursor at the top left of part.
struct SixelImage {
  PictureArea part;
  std::string bytes;
};

class SixelPicture {
 public:
  // The plane shown in area, whose cells are cellWidth × cellHeight pixels.
  void layout(int planeWidth, int planeHeight, PictureArea area, int cellWidth, int cellHeight);
  bool laidOutFor(int planeWidth, int planeHeight, PictureArea area, int cellWidth,
                  int cellHeight) const {
    return planeWidth == planeWidth_ && planeHeight == planeHeight_ && area == area_ &&
           cellWidth == cellWidth_ && cellHeight == cellHeight_;
  }
  PictureArea area() const { return area_; }

  // The cells part of the area as one sixel image, to be written with the
  // cursor at part's top left. Pixels left out of the image (below its
  // last row, in a sixel it does not fill) stay as the terminal has them.
  std::string encode(const IndexedPlane& plane, const Palette& palette, PictureArea part);

  // What brings a terminal that shows the picture as last sent up to the
  // plane as it stands: the bands over the changed pixels, or the whole
  // area when asked for or when the bands would cost more bytes than the
  // last whole picture did.
  std::vector<SixelImage> refresh(const IndexedPlane& plane, const Palette& palette,
                                  const ChangesSince& changed, bool whole);

  // The parts of the area over the changed pixels of a plane of the
  // layout's size: bands of SixelBandRows() cell rows from the area's top
  // (the last one may be shorter), each only as wide as the cells over its
  // changed pixels. None when nothing that shows changed.
  std::vector<PictureArea> changedBands(const ChangesSince& changed) const;

 private:
  int planeWidth_ = 0;
  int planeHeight_ = 0;
  PictureArea area_{};
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  // The plane's column of each pixel column of the picture, and its row of
  // each pixel row.
  std::vector<int> sourceColumns_;
  std::vector<int> sourceRows_;
  // The bytes of the last whole picture, 0 before the first.
  std::size_t wholeBytes_ = 0;
  // One sixel row of an image being encoded: the six bits of each pixel
  // column, for each colour.
  std::vector<std::uint8_t> sixels_;
};

}  // namespace orbivane::platform::terminal
