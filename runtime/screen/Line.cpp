#include "runtime/screen/Line.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "runtime/errors/Division.h"

namespace orbivane {
namespace {

enum Outcode : unsigned { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

unsigned OutcodeOf(int x, int y, const ClipRect& clip) {
  unsigned code = 0;
  if (x < clip.left) code |= kLeft;
  if (x > clip.right) code |= kRight;
  if (y < clip.top) code |= kTop;
  if (y > clip.bottom) code |= kBottom;
  return code;
}

// numerator / denominator rounded to the nearest integer, a half going away
// from zero. The crossing's offset from P has the sign of the way to Q, so
// away from zero is towards Q.
std::int64_t RoundTowardsQ(std::int64_t numerator, std::int64_t denominator) {
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  if (numerator >= 0) return Quotient(2 * numerator + denominator, 2 * denominator);
  return -Quotient(-2 * numerator + denominator, 2 * denominator);
}

// Moves p onto the first edge its outcode names: left, right, top, bottom.
void MoveOntoEdge(int& xP, int& yP, int xQ, int yQ, unsigned code, const ClipRect& clip) {
  if (code & (kLeft | kRight)) {
    int edge = (code & kLeft) ? clip.left : clip.right;
    yP +=
        static_cast<int>(RoundTowardsQ(std::int64_t{yQ - yP} * (edge - xP), std::int64_t{xQ} - xP));
    xP = edge;
  } else {
    int edge = (code & kTop) ? clip.top : clip.bottom;
    xP +=
        static_cast<int>(RoundTowardsQ(std::int64_t{xQ - xP} * (edge - yP), std::int64_t{yQ} - yP));
    yP = edge;
  }
}

}  // namespace

std::optional<Segment> ClipSegment(Segment s, const ClipRect& clip) {
  // Each move puts an end point onto an edge it lay beyond; four moves per
  // end point are more than the edges can ask for.
  for (int moves = 0; moves < 8; ++moves) {
    unsigned first = OutcodeOf(s.x1, s.y1, clip);
    unsigned second = OutcodeOf(s.x2, s.y2, clip);
    if ((first | second) == 0) return s;
    if (first & second) return std::nullopt;
    if (first != 0) {
      MoveOntoEdge(s.x1, s.y1, s.x2, s.y2, first, clip);
    } else {
      MoveOntoEdge(s.x2, s.y2, s.x1, s.y1, second, clip);
    }
  }
  return std::nullopt;
}

void DrawRun(platform::IndexedPlane& plane, const ClipRect& clip, int x1, int x2, int y,
             std::uint8_t colour, platform::ChangedArea& changed) {
  if (y < clip.top || y > clip.bottom) return;
  int left = std::max(std::min(x1, x2), clip.left);
  int right = std::min(std::max(x1, x2), clip.right);
  if (left > right) return;
  std::memset(&plane.at(left, y), colour, static_cast<std::size_t>(right - left) + 1);
  changed.markSpan(y, left, right + 1);
}

namespace {

// Calls mark(first, last) for each run of rows first..last of a line that
// lies in one row of tiles; rows count from 0 at y1 in the direction yStep.
template <typename Mark>
void ForEachTileRow(int y1, int yStep, int rows, Mark mark) {
  constexpr int kTileHeight = platform::ChangedArea::kTileHeight;
  for (int k = 0; k <= rows;) {
    int y = y1 + yStep * k;
    int rowsAfter = yStep > 0 ? kTileHeight - 1 - y % kTileHeight : y % kTileHeight;
    int last = std::min(rows, k + rowsAfter);
    mark(k, last);
    k = last + 1;
  }
}

// Marks the pixels StepLine sets, from the closed form of its stepping, a
// row of tiles at a time: x never falls along the line, so what it sets in
// one row of tiles lies between its first and its last column there. Kept
// out of the stepping loops, whose branches it would otherwise slow.
void MarkSteps(const Segment& s, int dx, int n, int yStep, platform::ChangedArea& changed) {
  // The end points lie inside the plane: the products stay far inside int.
  if (n < dx) {
    // Row r starts at the first column k with (4kn + 3dx) / 4dx >= r.
    auto rowStart = [&](int r) {
      if (r == 0) return 0;
      int above = 4 * dx * r - 3 * dx;
      return std::min(dx + 1, (above + 4 * n - 1) / (4 * n));
    };
    ForEachTileRow(s.y1, yStep, n, [&](int first, int last) {
      changed.markSpan(s.y1 + yStep * first, s.x1 + rowStart(first), s.x1 + rowStart(last + 1));
    });
    return;
  }
  // Row k's pixel is at column (4k·dx + 3n) / 4n.
  auto column = [&](int k) { return (4 * k * dx + 3 * n) / (4 * n); };
  ForEachTileRow(s.y1, yStep, n, [&](int first, int last) {
    changed.markSpan(s.y1 + yStep * first, s.x1 + column(first), s.x1 + column(last) + 1);
  });
}

}  // namespace

void StepLine(platform::IndexedPlane& plane, Segment s, std::uint8_t colour,
              platform::ChangedArea& changed) {
  if (s.x2 < s.x1) {
    std::swap(s.x1, s.x2);
    std::swap(s.y1, s.y2);
  }
  const int dx = s.x2 - s.x1;
  const int dy = s.y2 - s.y1;
  const int n = std::abs(dy);
  const std::ptrdiff_t rowStep = dy >= 0 ? plane.pitch() : -plane.pitch();
  // An index rather than a pointer: after the last pixel it may step past
  // the plane, and is never used again.
  std::uint8_t* const bytes = plane.bytes().data();
  std::ptrdiff_t pixel = std::ptrdiff_t{s.y1} * plane.pitch() + s.x1;

  const int yStep = dy >= 0 ? 1 : -1;

  // Horizontal: one run.
  if (n == 0) {
    std::memset(bytes + pixel, colour, static_cast<std::size_t>(dx) + 1);
    changed.markSpan(s.y1, s.x1, s.x2 + 1);
    return;
  }
  // Vertical: one column.
  if (dx == 0) {
    for (int k = 0; k <= n; ++k, pixel += rowStep) bytes[pixel] = colour;
    changed.markRect({s.x1, std::min(s.y1, s.y2), s.x1 + 1, std::max(s.y1, s.y2) + 1});
    return;
  }
  MarkSteps(s, dx, n, yStep, changed);
  // Mostly horizontal: one pixel per column.
  if (n < dx) {
    int error = 4 * n - dx;
    for (int k = 0; k <= dx; ++k, ++pixel) {
      bytes[pixel] = colour;
      if (error >= 0) {
        error += 4 * n - 4 * dx;
        pixel += rowStep;
      } else {
        error += 4 * n;
      }
    }
    return;
  }
  // Mostly vertical, diagonals included: one pixel per row.
  int error = 4 * dx - n;
  for (int k = 0; k <= n; ++k, pixel += rowStep) {
    bytes[pixel] = colour;
    if (error >= 0) {
      error += 4 * dx - 4 * n;
      ++pixel;
    } else {
      error += 4 * dx;
    }
  }
}

}  // namespace orbivane
