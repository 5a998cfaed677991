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
  // The first frame starts now, however close the clock's zero is (a web
  // page's clock starts with the page).
  if (deadline == SurfaceDriver::Clock::time_point{} || deadline < now - kLargestLag) {
    deadline = now;
  }
  int iterations = std::max<int>(delay, 0);
  deadline += kFrameDrawingCost + iterations * kPacingIterationCost;
  run.driver.waitUntil(deadline);
  run.driver.endProgramIfHostAsks();
}

}  // namespace orbivane
