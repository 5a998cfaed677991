#pragma once

// What changed in the pixel plane, kept as tiles of 16 × 8 pixels and handed
// out as a few rectangles, to every part that shows or keeps the screen. The
// drawing services mark what they write. Each mark stamps its tiles with a
// number that only grows, so a reader that keeps the record's stamp() from
// its last read finds what changed since then (since()) without comparing
// pixels, whenever it reads and however often the others do: the window,
// the terminal and the page read at each of their presents, a recording at
// each of its frames.
//
// Only the pixel plane is recorded, not a text mode's cells. A text mode's
// picture is drawn afresh from its cells for each showing and changes where
// no cell was written: blinking characters come and go with the clock. So a
// surface compares the text picture it draws with the one it drew last
// (MarkDifferences, into a record of its own), and a recording takes a
// frame of the text screen anew whenever the display memory's generation
// moved. Text screens are few and still, and their pictures small.

#include <algorithm>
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

class ChangesSince;

class ChangedArea {
 public:
  static constexpr int kTileWidth = 16;
  static constexpr int kTileHeight = 8;
  // More rectangles than this are joined: each one costs the window system
  // a request of its own.
  static constexpr int kMostRectangles = 24;

  // How far the record has got. A reader that has read nothing yet holds
  // 0, before every mark, and finds the whole plane changed. 64 bits do not
  // run out: every mark takes one more.
  using Stamp = std::uint64_t;

  // A plane of the new size, all of it changed.
  void resize(int width, int height);

  // Marks tiles by their column and row, holding the tile table itself:
  // the compiler cannot tell that the byte stores of a caller's drawing (or
  // the marks themselves) leave the record's own fields alone, and would
  // load them again after each store. Every tile it marks takes the one
  // stamp of its making. Valid until the next resize.
  class Marker {
   public:
    void markTile(int column, int row) const {
      assert(column >= 0 && column < columns_ && row >= 0);
      std::size_t index = TileIndex(column, row, columns_);
      assert(index < stamps_.size());
      stamps_[index] = stamp_;
    }

   private:
    friend class ChangedArea;
    Marker(std::span<Stamp> stamps, int columns, Stamp stamp)
        : stamps_(stamps), columns_(columns), stamp_(stamp) {}
    std::span<Stamp> stamps_;
    int columns_;
    Stamp stamp_;
  };
  // Readers find the record changed from this call on, whatever the
  // marker marks.
  Marker marker() { return {stamps_, columns_, ++latest_}; }

  void mark(int x, int y) {
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    marker().markTile(x / kTileWidth, y / kTileHeight);
  }
  // Pixels [left, right) of row y; the caller has clipped them.
  void markSpan(int y, int left, int right) {
    if (right <= left) return;
    stampSpan(y, left, right, ++latest_);
  }
  // Clipped to the plane.
  void markRect(PixelRect rect);
  void markAll() { wholeAt_ = ++latest_; }

  int width() const { return width_; }
  int height() const { return height_; }

  Stamp stamp() const { return latest_; }
  // What was marked after the read that stood at read.
  ChangesSince since(Stamp read) const;
  // What was marked since lastRead, which moves on to now: the next take
  // finds only what is marked after this one.
  ChangesSince take(Stamp& lastRead) const;

 private:
  friend class ChangesSince;

  static std::size_t TileIndex(int column, int row, int columns) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
           static_cast<std::size_t>(column);
  }
  void stampSpan(int y, int left, int right, Stamp stamp) {
    assert(y >= 0 && y < height_ && left >= 0 && right <= width_);
    Stamp* row = stamps_.data() + TileIndex(0, y / kTileHeight, columns_);
    std::fill(row + left / kTileWidth, row + (right - 1) / kTileWidth + 1, stamp);
  }

  int width_ = 0;
  int height_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  // The stamp of each tile's last mark, row by row; 0 for none.
  std::vector<Stamp> stamps_;
  Stamp latest_ = 1;
  // The last time all of the plane changed at once.
  Stamp wholeAt_ = 1;
};

// The record as one reader finds it: what was marked after its last read.
class ChangesSince {
 public:
  bool empty() const { return record_->latest_ <= read_; }
  bool whole() const { return record_->wholeAt_ > read_; }
  // Whether the pixel at (x, y) lies in a tile marked since.
  bool covers(int x, int y) const {
    assert(x >= 0 && x < width() && y >= 0 && y < height());
    return whole() ||
           changed(ChangedArea::TileIndex(x / ChangedArea::kTileWidth, y / ChangedArea::kTileHeight,
                                          record_->columns_));
  }
  int width() const { return record_->width_; }
  int height() const { return record_->height_; }
  // Calls visit(column, row) for each tile marked since, counted in tiles
  // from the top left (every tile when all of the plane changed).
  template <typename Visit>
  void forEachTile(Visit visit) const {
    const bool all = whole();
    for (int row = 0; row < record_->rows_; ++row) {
      const std::size_t start = ChangedArea::TileIndex(0, row, record_->columns_);
      for (int column = 0; column < record_->columns_; ++column) {
        if (all || changed(start + static_cast<std::size_t>(column))) visit(column, row);
      }
    }
  }

  // Rectangles inside the plane that together cover every pixel marked
  // since, at most kMostRectangles of them.
  std::vector<PixelRect> rectangles() const;

 private:
  friend class ChangedArea;
  ChangesSince(const ChangedArea& record, ChangedArea::Stamp read)
      : record_(&record), read_(read) {}
  bool changed(std::size_t tile) const { return record_->stamps_[tile] > read_; }

  const ChangedArea* record_;
  ChangedArea::Stamp read_;
};

// Marks the tiles where now differs from before: the same plane size, row
// by row. For pictures that are drawn afresh rather than written in place.
void MarkDifferences(const std::uint8_t* now, const std::uint8_t* before, int width, int height,
                     ChangedArea& changes);

}  // namespace orbivane::platform
