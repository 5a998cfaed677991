/*
 * Moves one line segment over the screen, with a trail of its past positions. RunFrame fixes the
 * order: a key may change the colour and delay that the same frame then uses, and motion comes
 * last, so the position stored is the one drawn.
 */
#include "app/Show.h"

#include "app/KeyCommands.h"
#include "runtime/pacing/Pacing.h"
#include "runtime/random/Numbers.h"
#include "runtime/random/Random.h"
#include "runtime/screen/Screen.h"

namespace orbivane {
namespace {

std::int16_t Add16(std::int16_t a, std::int16_t b) {
  return static_cast<std::int16_t>(a + b);
}

// Shifts 1..range to 0..range - 1, so 320 gives columns 0 to 319.
std::int16_t Position(std::int16_t range) {
  return Add16(RandomUpTo(range), -1);
}
// 1..11 less 6 gives -5..5; zero is possible, and that coordinate then stands still.
std::int16_t Velocity() {
  return Add16(RandomUpTo(11), -6);
}

}  // namespace

std::int16_t RandomUpTo(std::int16_t n) {
  double r = NextRandom();
  return StoreInt16(Floor(r * n) + 1.0);
}

void PlaceFirst(SegmentState& s) {
  s.x1 = Position(320);
  s.y1 = Position(200);
  s.dx1 = Velocity();
  s.dy1 = Velocity();
  s.x2 = Position(320);
  s.y2 = Position(200);
  s.dx2 = Velocity();
  s.dy2 = Velocity();
}

void Replace(SegmentState& s) {
  s.x1 = Position(320);
  s.y1 = Position(200);
  s.x2 = Position(320);
  s.y2 = Position(200);
  s.dx1 = Velocity();
  s.dy1 = Velocity();
  s.dx2 = Velocity();
  s.dy2 = Velocity();
  s.countdown = RandomUpTo(250);
}

// At 638 with velocity 5 and limit 639, the first step gives 643, the velocity becomes -5 and the
// second step returns to 638.
void MoveCoordinate(std::int16_t& p, std::int16_t& v, std::int16_t limit) {
  p = Add16(p, v);
  if (p < 0 || p > limit) v = static_cast<std::int16_t>(-v);
  p = Add16(p, v);
}

// Mixing passes through 0, while the F key goes from 15 to 1.
void ColourStep(SegmentState& s) {
  if (s.mixing == kTrue) s.colour = Add16(s.colour, 1);
  if (s.colour > 15) s.colour = 0;
}

void DrawAndStore(const SegmentState& s, TrailRing& trail) {
  DrawLine(s.x1, s.y1, s.x2, s.y2, s.colour);
  trail.trailIndex = static_cast<std::int16_t>((trail.trailIndex + 1) % TrailRing::kSlots);
  trail.trailCount = Add16(trail.trailCount, 1);
  if (trail.trailCount > TrailRing::kSlots) trail.trailCount = TrailRing::kSlots;
  auto slot = static_cast<std::size_t>(trail.trailIndex);
  // The first store goes to slot 1 and the 150th to slot 0, which still holds zeros; the 151st
  // erases the first segment. The old ends must be read before the stores below overwrite them.
  if (trail.trailCount == TrailRing::kSlots) {
    DrawLine(trail.trailX1[slot], trail.trailY1[slot], trail.trailX2[slot], trail.trailY2[slot],
             TrailRing::kEraseColour);
  }
  trail.trailX1[slot] = s.x1;
  trail.trailY1[slot] = s.y1;
  trail.trailX2[slot] = s.x2;
  trail.trailY2[slot] = s.y2;
}

void Advance(SegmentState& s) {
  s.countdown = Add16(s.countdown, -1);
  MoveCoordinate(s.x1, s.dx1, kRightLimit);
  MoveCoordinate(s.y1, s.dy1, kBottomLimit);
  MoveCoordinate(s.x2, s.dx2, kRightLimit);
  MoveCoordinate(s.y2, s.dy2, kBottomLimit);
  if (s.countdown > 0) return;
  Replace(s);
}

void RunFrame(SegmentState& segment, TrailRing& trail) {
  ColourStep(segment);
  KeyStep(segment);
  PacingLoop(segment.delay);
  DrawAndStore(segment, trail);
  Advance(segment);
}

}  // namespace orbivane
