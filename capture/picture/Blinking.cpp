/*
 * Derives the blink phase from the time elapsed since a clock's epoch, so nothing has to tick
 * between presents. A surface calls presenting when it draws, which records the phase and whether
 * the text blinks; repaintDue and wakeBy then judge later times against that record.
 */
#include "capture/picture/Blinking.h"

#include <algorithm>
#include <cstddef>

namespace orbivane::platform {
namespace {

// The EGA blinks text at about 1.9 Hz: 16 frames shown, 16 hidden.
constexpr auto kBlinkHalfPeriod = std::chrono::milliseconds(267);

}  // namespace

bool ShowsBlinkingText(const DisplayMemory& memory) {
  if (memory.mode.isGraphics()) return false;
  auto count = static_cast<std::size_t>(memory.mode.columns * memory.mode.rows);
  // Caps the count at the cells held, so a mode claiming more can't run past the end.
  auto end =
      memory.cells.begin() + static_cast<std::ptrdiff_t>(std::min(count, memory.cells.size()));
  return std::any_of(memory.cells.begin(), end,
                     [](TextCell cell) { return attribute::Blinks(cell.attribute); });
}

BlinkPhase BlinkClock::phaseAt(MonotonicClock::time_point when) const {
  // Even half periods show the text: 300 ms gives 1, hidden; 600 ms gives 2, shown.
  return ((when - epoch_) / kBlinkHalfPeriod) % 2 == 0 ? BlinkPhase::Shown : BlinkPhase::Hidden;
}

MonotonicClock::time_point BlinkClock::nextFlip(MonotonicClock::time_point after) const {
  // The + 1 makes the result strictly later: exactly at 267 ms it gives 534 ms.
  auto flips = (after - epoch_) / kBlinkHalfPeriod + 1;
  return epoch_ + flips * std::chrono::duration_cast<MonotonicClock::duration>(kBlinkHalfPeriod);
}

BlinkPhase ShownBlinking::presenting(const DisplayMemory& memory, MonotonicClock::time_point now) {
  blinking_ = ShowsBlinkingText(memory);
  shown_ = clock_.phaseAt(now);
  return shown_;
}

bool ShownBlinking::repaintDue(MonotonicClock::time_point now) const {
  // After two missed flips the phases match again and nothing needs repainting.
  return blinking_ && clock_.phaseAt(now) != shown_;
}

MonotonicClock::time_point ShownBlinking::wakeBy(MonotonicClock::time_point deadline,
                                                 MonotonicClock::time_point now) const {
  return blinking_ ? std::min(deadline, clock_.nextFlip(now)) : deadline;
}

}  // namespace orbivane::platform
