#include "runtime/pacing/Pacing.h"

#include <algorithm>

#include "platform/Process.h"
#include "runtime/RunTime.h"
#include "runtime/errors/Unwind.h"
#include "runtime/lifecycle/ProgramRunner.h"

namespace orbivane {
namespace {

// A frame that ends this much later than its deadline (the program was
// stopped, or the machine was busy) does not make the next ones hurry.
constexpr auto kLargestLag = std::chrono::milliseconds(100);

}  // namespace

void PacingLoop(std::int16_t delay) {
  RunTime& run = CurrentRunTime();
  int iterations = std::max<int>(delay, 0);
  std::chrono::microseconds cost = kFrameDrawingCost + iterations * kPacingIterationCost;
  PassProgramTime(cost);
  if (run.pacing.unpaced) {
    run.driver.poll();
  } else {
    auto now = run.driver.now();
    auto& deadline = run.pacing.deadline;
    if (deadline != SurfaceDriver::Clock::time_point{}) {
      deadline += run.driver.heldTime() - run.pacing.heldTime;
    }
    // The first frame starts now, however close the clock's zero is (a web
    // page's clock starts with the page).
    if (deadline == SurfaceDriver::Clock::time_point{} || deadline < now - kLargestLag) {
      deadline = now;
    }
    deadline += cost;
    run.pacing.heldTime = run.driver.heldTime();
    run.driver.waitUntil(deadline);
  }
  run.driver.endProgramIfHostAsks();
}

void PassProgramTime(std::chrono::microseconds duration) {
  RunTime& run = CurrentRunTime();
  platform::ProgramTime from = run.pacing.programTime;
  platform::ProgramTime to = from + duration;
  run.pacing.programTime = to;
  if (!run.facts.screenTaken) return;
  for (platform::ProgramTimeObserver** slot : {&run.pacing.surfaceObserver, &run.pacing.observer}) {
    platform::ProgramTimeObserver* observer = *slot;
    if (observer == nullptr) continue;
    switch (platform::InHost([&] { return observer->screenHeld(run.memory, from, to); })) {
      case platform::ObserverState::Following:
        break;
      case platform::ObserverState::Complete:
        *slot = nullptr;
        if (slot == &run.pacing.observer && run.pacing.endWithObserver) EndProgramWithStatus(0);
        break;
      case platform::ObserverState::Failed:
        *slot = nullptr;
        EndProgramWithStatus(kFailureStatus);
    }
  }
}

}  // namespace orbivane
