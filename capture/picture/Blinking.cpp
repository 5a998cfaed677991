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
  auto end =
      memory.cells.begin() + static_cast<std::ptrdiff_t>(std::min(count, memory.cells.size()));
  return std::any_of(memory.cells.begin(), end,
                     [](TextCell cell) { return cell.attribute & 0x80; });
}

BlinkPhase BlinkClock::phaseAt(MonotonicClock::time_point when) const {
  return ((when - epoch_) / kBlinkHalfPeriod) % 2 == 0 ? BlinkPhase::Shown : BlinkPhase::Hidden;
}

MonotonicClock::time_point BlinkClock::nextFlip(MonotonicClock::time_point after) const {
  auto flips = (after - epoch_) / kBlinkHalfPeriod + 1;
  return epoch_ + flips * std::chrono::duration_cast<MonotonicClock::duration>(kBlinkHalfPeriod);
}

}  // namespace orbivane::platform
