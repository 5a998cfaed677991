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

// Marks the tiles of the pixels StepLine sets, a block of the line at a
// time: the steps along its long axis that lie in one column of tiles (a
// mostly horizontal line) or one row of tiles (a mostly vertical one).
// Across, a line moves by at most one pixel a step, so a block's pixels
// lie in the tiles from that of its first pixel to that of its last; a
// block no longer than two tiles across reaches three tiles at most, so
// those two and the one halfway between are all of them. The closed form
// of the stepping gives the two pixels: the pixel k steps along lies
// floor((4k·across + 3·along) / (4·along)) steps across. From one block to
// the next that numerator grows by the same amount, so the loop keeps it
// as quotient and remainder and divides nothing. Kept out of the stepping
// loop, whose branches it would otherwise slow. Steep: the long axis is y.
template <bool Steep>
void MarkSteps(const Segment& s, int along, int across, int yStep, platform::ChangedArea& changed) {
  using platform::ChangedArea;
  constexpr int kTileAlong = Steep ? ChangedArea::kTileHeight : ChangedArea::kTileWidth;
  constexpr int kTileAcross = Steep ? ChangedArea::kTileWidth : ChangedArea::kTileHeight;
  static_assert(kTileAlong <= 2 * kTileAcross);
  const int alongStart = Steep ? s.y1 : s.x1;
  const int alongWay = Steep ? yStep : 1;
  const int acrossStart = Steep ? s.x1 : s.y1;
  const int acrossWay = Steep ? 1 : yStep;
  const ChangedArea::Marker marker = changed.marker();
  // Coordinates inside the plane are not negative: as unsigned, they
  // divide by a shift.
  auto tileAcross = [&](int steps) {
    return static_cast<int>(static_cast<unsigned>(acrossStart + acrossWay * steps) / kTileAcross);
  };
  int tile = static_cast<int>(static_cast<unsigned>(alongStart) / kTileAlong);
  auto markBlock = [&](int acrossFirst, int acrossLast) {
    const int first = tileAcross(acrossFirst);
    const int last = tileAcross(acrossLast);
    for (int t : {first, (first + last) / 2, last}) {
      if constexpr (Steep) {
        marker.markTile(t, tile);
      } else {
        marker.markTile(tile, t);
      }
    }
    tile += alongWay;
  };
  // The end points lie inside the plane: the products stay far inside int.
  const int denominator = 4 * along;
  const int perStep = 4 * across;
  // Steps from the first pixel to the first of the next block.
  const int inTile = alongStart % kTileAlong;
  int next = alongWay > 0 ? kTileAlong - inTile : inTile + 1;
  const int numerator = next * perStep + 3 * along;
  int quotient = numerator / denominator;
  int remainder = numerator % denominator;
  const int blockQuotient = kTileAlong * perStep / denominator;
  const int blockRemainder = kTileAlong * perStep % denominator;
  int acrossFirst = 0;
  for (; next <= along; next += kTileAlong) {
    // One step back along is one back across where the remainder cannot
    // pay for a step.
    markBlock(acrossFirst, quotient - (remainder < perStep ? 1 : 0));
    acrossFirst = quotient;
    remainder += blockRemainder;
    // All ones when the remainder reaches the denominator, else zero: a
    // branch here would go either way as often.
    const int carry = (denominator - 1 - remainder) >> 31;
    quotient += blockQuotient - carry;
    remainder -= carry & denominator;
  }
  markBlock(acrossFirst, across);
}

// The error term of the stepping: where it starts, and what a step adds
// to it when it goes along only (stay) or across as well (turn).
struct ErrorTerm {
  int start;
  int stay;
  int turn;
};

// Sets the pixel under pixel and the steps pixels after it: each step goes
// along, and across as well where the error term is not negative. The last
// pixel is set after the loop, so the pointer never steps beyond the line.
void Walk(std::uint8_t* pixel, int steps, ErrorTerm term, std::ptrdiff_t along,
          std::ptrdiff_t across, std::uint8_t colour) {
  const std::ptrdiff_t diagonal = along + across;
  int error = term.start;
  for (int k = 0; k < steps; ++k) {
    *pixel = colour;
    if (error >= 0) {
      error += term.turn;
      pixel += diagonal;
    } else {
      error += term.stay;
      pixel += along;
    }
  }
  *pixel = colour;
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
  const int yStep = dy >= 0 ? 1 : -1;
  std::uint8_t* pixel = &plane.at(s.x1, s.y1);

  // Horizontal: one run.
  if (n == 0) {
    std::memset(pixel, colour, static_cast<std::size_t>(dx) + 1);
    changed.markSpan(s.y1, s.x1, s.x2 + 1);
    return;
  }
  // Vertical: one column.
  if (dx == 0) {
    for (int k = 0; k < n; ++k, pixel += rowStep) *pixel = colour;
    *pixel = colour;
    changed.markRect({s.x1, std::min(s.y1, s.y2), s.x1 + 1, std::max(s.y1, s.y2) + 1});
    return;
  }
  // Mostly horizontal: one pixel per column.
  if (n < dx) {
    MarkSteps<false>(s, dx, n, yStep, changed);
    Walk(pixel, dx, {4 * n - dx, 4 * n, 4 * n - 4 * dx}, 1, rowStep, colour);
    return;
  }
  // Mostly vertical, diagonals included: one pixel per row.
  MarkSteps<true>(s, n, dx, yStep, changed);
  Walk(pixel, n, {4 * dx - n, 4 * dx, 4 * dx - 4 * n}, rowStep, 1, colour);
}

}  // namespace orbivane
