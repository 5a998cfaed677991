#include "platform/ChangedArea.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace orbivane::platform {
namespace {

// Runs of marked tiles this close on one row of tiles are one run.
constexpr int kBridgedGap = 1;
// A rectangle grows down onto the next row of tiles while it stays at most
// this many times the tiles its runs cover: a window pixel redrawn for
// nothing costs about as much as a rectangle more.
constexpr int kWasteNumerator = 3;
constexpr int kWasteDenominator = 2;

// In tiles, with the number of tiles its runs cover.
struct TileRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int covered = 0;

  int area() const { return (right - left) * (bottom - top); }
};

TileRect Union(const TileRect& a, const TileRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom), a.covered + b.covered};
}

// Joins the pair whose union wastes least until few enough are left.
void JoinClosest(std::vector<TileRect>& rects, std::size_t most) {
  while (rects.size() > most) {
    std::size_t bestA = 0;
    std::size_t bestB = 1;
    int leastWaste = std::numeric_limits<int>::max();
    for (std::size_t a = 0; a < rects.size(); ++a) {
      for (std::size_t b = a + 1; b < rects.size(); ++b) {
        int waste = Union(rects[a], rects[b]).area() - rects[a].area() - rects[b].area();
        if (waste < leastWaste) {
          leastWaste = waste;
          bestA = a;
          bestB = b;
        }
      }
    }
    rects[bestA] = Union(rects[bestA], rects[bestB]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestB));
  }
}

}  // namespace

void ChangedArea::resize(int width, int height) {
  width_ = width;
  height_ = height;
  columns_ = (width + kTileWidth - 1) / kTileWidth;
  rows_ = (height + kTileHeight - 1) / kTileHeight;
  stamps_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
  markAll();
}

void ChangedArea::markRect(PixelRect rect) {
  rect.left = std::max(rect.left, 0);
  rect.top = std::max(rect.top, 0);
  rect.right = std::min(rect.right, width_);
  rect.bottom = std::min(rect.bottom, height_);
  if (rect.empty()) return;
  Stamp stamp = ++latest_;
  for (int row = rect.top / kTileHeight; row <= (rect.bottom - 1) / kTileHeight; ++row) {
    stampSpan(row * kTileHeight, rect.left, rect.right, stamp);
  }
}

ChangesSince ChangedArea::since(Stamp read) const {
  return {*this, read};
}

ChangesSince ChangedArea::take(Stamp& lastRead) const {
  ChangesSince changes(*this, lastRead);
  lastRead = latest_;
  return changes;
}

std::vector<PixelRect> ChangesSince::rectangles() const {
  const int width = record_->width_;
  const int height = record_->height_;
  const int columns = record_->columns_;
  if (width <= 0 || height <= 0 || empty()) return {};
  if (whole()) return {{0, 0, width, height}};
  // Before they are joined, a frame's rectangles seldom outnumber twice
  // those kept: one allocation, not one at each doubling.
  std::vector<TileRect> rects;
  rects.reserve(2 * ChangedArea::kMostRectangles);
  // Only the rectangles that reach the row above can grow onto this one.
  std::size_t reachingAbove = 0;
  for (int row = 0; row < record_->rows_; ++row) {
    std::size_t reachingThis = rects.size();
    const std::size_t rowStart = ChangedArea::TileIndex(0, row, columns);
    auto marked = [&](int column) { return changed(rowStart + static_cast<std::size_t>(column)); };
    int column = 0;
    while (column < columns) {
      if (!marked(column)) {
        ++column;
        continue;
      }
      TileRect run{column, row, column + 1, row + 1, 1};
      for (int next = column + 1; next < columns && next <= run.right + kBridgedGap; ++next) {
        if (marked(next)) {
          run.right = next + 1;
          ++run.covered;
        }
      }
      column = run.right;
      auto candidatesEnd = rects.begin() + static_cast<std::ptrdiff_t>(reachingThis);
      auto above = std::find_if(
          rects.begin() + static_cast<std::ptrdiff_t>(reachingAbove), candidatesEnd,
          [&](const TileRect& rect) {
            if (rect.bottom != row || rect.right < run.left || rect.left > run.right) return false;
            TileRect joined = Union(rect, run);
            return joined.area() * kWasteDenominator <= joined.covered * kWasteNumerator;
          });
      if (above != candidatesEnd) {
        *above = Union(*above, run);
      } else {
        rects.push_back(run);
      }
    }
    // Those grown onto this row move to the end, where the next row looks.
    auto grown = std::stable_partition(
        rects.begin() + static_cast<std::ptrdiff_t>(reachingAbove), rects.end(),
        [row](const TileRect& rect) { return rect.bottom != row + 1; });
    reachingAbove = static_cast<std::size_t>(grown - rects.begin());
  }
  JoinClosest(rects, ChangedArea::kMostRectangles);
  std::vector<PixelRect> pixels;
  pixels.reserve(rects.size());
  for (const TileRect& rect : rects) {
    pixels.push_back({rect.left * ChangedArea::kTileWidth, rect.top * ChangedArea::kTileHeight,
                      std::min(rect.right * ChangedArea::kTileWidth, width),
                      std::min(rect.bottom * ChangedArea::kTileHeight, height)});
  }
  return pixels;
}

void MarkDifferences(const std::uint8_t* now, const std::uint8_t* before, int width, int height,
                     ChangedArea& changes) {
  auto rowBytes = static_cast<std::size_t>(width);
  for (int y = 0; y < height; ++y) {
    std::size_t at = static_cast<std::size_t>(y) * rowBytes;
    if (std::memcmp(now + at, before + at, rowBytes) == 0) continue;
    for (int x = 0; x < width; x += ChangedArea::kTileWidth) {
      int end = std::min(x + ChangedArea::kTileWidth, width);
      if (std::memcmp(now + at + static_cast<std::size_t>(x),
                      before + at + static_cast<std::size_t>(x),
                      static_cast<std::size_t>(end - x)) != 0) {
        changes.markSpan(y, x, end);
      }
    }
  }
}

}  // namespace orbivane::platform
