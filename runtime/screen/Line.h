#pragma once

// Clipping and stepping of a straight line into the pixel plane. Integer
// arithmetic only: clipping uses exact products and quotients, the stepping
// one error term.

#include <cstdint>
#include <optional>

#include "platform/DisplayMemory.h"
#include "runtime/screen/ScreenState.h"

namespace orbivane {

struct Segment {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  friend bool operator==(const Segment&, const Segment&) = default;
};

// The end points moved onto the edges of clip, or nothing when no part of
// the segment lies inside. The first end point outside is moved first; a
// crossing that lies exactly halfway between two pixels goes towards the
// other end point.
std::optional<Segment> ClipSegment(Segment segment, const ClipRect& clip);

// A horizontal line on row y, clipped: its ends move onto the edges, the
// row stays. What it sets is marked in changed.
void DrawRun(platform::IndexedPlane& plane, const ClipRect& clip, int x1, int x2, int y,
             std::uint8_t colour, platform::ChangedArea& changed);

// Sets the pixels of a segment whose end points both lie inside the plane.
// A line steps to the next row (or column) as soon as the exact line lies a
// quarter of a pixel beyond the current one. Every pixel set is marked in changed.
void StepLine(platform::IndexedPlane& plane, Segment segment, std::uint8_t colour,
              platform::ChangedArea& changed);

}  // namespace orbivane
