#pragma once

// The moving segment, its trail, and the frame loop's steps.

#include <array>
#include <cstdint>

namespace orbivane {

// The program's truth values.
inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;

struct SegmentState {
  // End points A and B in pixels of the 640×350 screen, and their velocities.
  std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::int16_t dx1 = 0, dy1 = 0, dx2 = 0, dy2 = 0;
  std::int16_t colour = 1;
  std::int16_t mixing = kFalse;
  // Frames left until the next re-placement.
  std::int16_t countdown = 0;
  // Empty iterations of the pacing loop per frame.
  std::int16_t delay = 500;
  // The two colour numbers last passed to SetColours.
  std::int16_t foreground = 0;
  std::int16_t background = 0;
};

struct TrailRing {
  static constexpr int kSlots = 150;
  static constexpr std::int16_t kEraseColour = 0;
  // Each array has room for one slot more, index 150, that is never used.
  std::array<std::int16_t, kSlots + 1> trailX1{}, trailY1{}, trailX2{}, trailY2{};
  // Slot of the most recent store.
  std::int16_t trailIndex = 0;
  // Stores made, saturating at 150.
  std::int16_t trailCount = 0;
};

// Bounce limits: the vertical one lies below the screen's last row, 349;
// DrawLine clips what falls beyond it.
inline constexpr std::int16_t kRightLimit = 639;
inline constexpr std::int16_t kBottomLimit = 399;

// An integer from 1 to n.
std::int16_t RandomUpTo(std::int16_t n);

// Positions and velocities drawn in the order of the first placement.
void PlaceFirst(SegmentState& segment);
// The order of every later placement, and the countdown of the new walk.
void Replace(SegmentState& segment);

// p advances by v; if it then lies outside 0..limit, v turns round; p
// advances by v once more.
void MoveCoordinate(std::int16_t& p, std::int16_t& v, std::int16_t limit);

void ColourStep(SegmentState& segment);
// Draws the current segment, erases the one drawn 150 frames ago, stores
// the current one.
void DrawAndStore(const SegmentState& segment, TrailRing& trail);
// Countdown, motion, and a re-placement when the walk is over.
void Advance(SegmentState& segment);

// One frame in the loop's order: colour, key, pacing, drawing, motion.
void RunFrame(SegmentState& segment, TrailRing& trail);

}  // namespace orbivane
