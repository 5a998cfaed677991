#include "runtime/pacing/Pacing.h"

#include <algorithm>

#include "runtime/RunTime.h"

namespace orbivane {
namespace {

// A frame that ends this much later than its deadline (the program was
// stopped, or the machine was busy) does not make the next ones hurry.
constexpr auto kLargestLag = std::chrono::milliseconds(100);

}  // namespace

void PacingLoop(std::int16_t delay) {
  RunTime& run = CurrentRunTime();
  auto now = SurfaceDriver::Clock::now();
  auto& deadline = run.pacing.deadline;
  deadline += run.driver.heldTime() - run.pacing.heldTime;
  if (deadline < now - kLargestLag) deadline = now;
  int iterations = std::max<int>(delay, 0);
  deadline += kFrameDrawingCost + iterations * kPacingIterationCost;
  run.pacing.heldTime = run.driver.heldTime();
  run.driver.waitUntil(deadline);
  run.driver.endProgramIfHostAsks();
}

}  // namespace orbivane
