#pragma once

// What changed in the pixel plane since a surface last showed it, kept as
// tiles of 16 × 8 pixels and handed out as a few rectangles. The drawing
// services mark what they write; a surface reads the rectangles when it
// presents, and the surface driver clears the record after each present.

#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

namespace orbivane::platform {

// Half-open: the pixels x in [left, right) of the rows y in [top, bottom).
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class ChangedArea {
 public:
  static constexpr int kTileWidth = 16;
  static constexpr int kTileHeight = 8;
  // More rectangles than this are joined: each one costs the window system
  // a request of its own.
  static constexpr int kMostRectangles = 24;

  // A plane of the new size, all of it changed.
  void resize(int width, int height);

  // Marks tiles by their column and row, holding the tile table itself:
  // the compiler cannot tell that the byte stores of a caller's drawing (or
  // the marks themselves) leave the record's own fields alone, and would
  // load them again after each store. Valid until the next resize.
  class Marker {
   public:
    void markTile(int column, int row) const {
      assert(column >= 0 && column < columns_ && row >= 0);
      std::size_t index = TileIndex(column, row, columns_);
      assert(index < tiles_.size());
      tiles_[index] = 1;
    }

   private:
    friend class ChangedArea;
    Marker(std::span<std::uint8_t> tiles, int columns) : tiles_(tiles), columns_(columns) {}
    std::span<std::uint8_t> tiles_;
    int columns_;
  };
  // The record is not empty from this call on, whatever the marker marks.
  Marker marker() {
    any_ = true;
    return {tiles_, columns_};
  }

  void mark(int x, int y) {
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    marker().markTile(x / kTileWidth, y / kTileHeight);
  }
  // Pixels [left, right) of row y; the caller has clipped them.
  void markSpan(int y, int left, int right) {
    if (right <= left) return;
    assert(y >= 0 && y < height_ && left >= 0 && right <= width_);
    std::uint8_t* row = tiles_.data() + static_cast<std::ptrdiff_t>((y / kTileHeight) * columns_);
    for (int column = left / kTileWidth; column <= (right - 1) / kTileWidth; ++column) {
      row[column] = 1;
    }
    any_ = true;
  }
  // Clipped to the plane.
  void markRect(PixelRect rect);
  void markAll() { whole_ = true; }

  bool empty() const { return !whole_ && !any_; }
  // Whether the pixel at (x, y) is marked, or lies in a marked tile.
  bool covers(int x, int y) const {
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    return whole_ || tiles_[TileIndex(x / kTileWidth, y / kTileHeight, columns_)] != 0;
  }
  bool whole() const { return whole_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Rectangles inside the plane that together cover every marked pixel,
  // at most kMostRectangles of them.
  std::vector<PixelRect> rectangles() const;

  void clear();

 private:
  static std::size_t TileIndex(int column, int row, int columns) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
           static_cast<std::size_t>(column);
  }

  int width_ = 0;
  int height_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::uint8_t> tiles_;
  bool any_ = false;
  bool whole_ = true;
};

// Marks the tiles where now differs from before: the same plane size, row
// by row. For pictures that are drawn afresh rather than written in place.
void MarkDifferences(const std::uint8_t* now, const std::uint8_t* before, int width, int height,
                     ChangedArea& changes);

}  // namespace orbivane::platform
