#pragma once

// The show's run on the in-memory display, made current for one benchmark:
// the random numbers seeded with 0, the first segment placed, the 640×350
// mode set. The benchmark drives the frames through segment() and trail().

#include "app/Show.h"
#include "surfaces/memory/MemorySurface.h"
#include "runtime/RunTime.h"
#include "runtime/lifecycle/ProgramRunner.h"
#include "runtime/random/Random.h"
#include "runtime/screen/Screen.h"

namespace orbivane {

class ShowRun {
 public:
  ShowRun() : run_(display_), scope_(run_) {
    StartRuntime(run_);
    SeedRandom(0);
    SetScreenMode(1, 0);
    PlaceFirst(segment_);
    SetScreenMode(9);
  }
  RunTime& run() { return run_; }
  SegmentState& segment() { return segment_; }
  TrailRing& trail() { return trail_; }
  const platform::DisplayMemory& memory() const { return run_.memory; }

 private:
  platform::MemorySurface display_;
  RunTime run_;
  RunTimeScope scope_;
  SegmentState segment_;
  TrailRing trail_;
};

}  // namespace orbivane
