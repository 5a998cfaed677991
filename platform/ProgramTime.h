#pragma once

// Program time: how long the show has run by its own pacing, counted from
// the start of the run. A frame adds what its pacing loop and drawing stand
// for, and a wait for a key typed on a live display adds the time it took;
// nothing else does, so the same keys from a script give the same times on
// every machine, loaded or not.

#include <chrono>

#include "platform/DisplayMemory.h"

namespace orbivane::platform {

using ProgramTime = std::chrono::microseconds;

// Where an observer stands after a stretch of program time.
enum class ObserverState {
  Following,  // it goes on
  Complete,   // it has all it wanted and follows no more
  Failed,     // it failed: the program should end
};

// Something that follows the screen through program time: a recording.
class ProgramTimeObserver {
 public:
  ProgramTimeObserver() = default;
  ProgramTimeObserver(const ProgramTimeObserver&) = delete;
  ProgramTimeObserver& operator=(const ProgramTimeObserver&) = delete;
  virtual ~ProgramTimeObserver() = default;

  // memory, as it stands now, is what the screen shows from program time
  // from up to (not including) to.
  virtual ObserverState screenHeld(const DisplayMemory& memory, ProgramTime from,
                                   ProgramTime to) = 0;

  // The program ends at program time at with memory on the screen, just
  // before the display is given back.
  virtual void programEnds(const DisplayMemory& memory, ProgramTime at) = 0;
};

}  // namespace orbivane::platform
