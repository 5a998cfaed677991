#pragma once

// The records of one run of the program: the screen, the text cursor, the
// generator, the keyboard and the error record, with the platform they
// stand on. The services reach them through CurrentRunTime(); exactly one
// run is current while the program (or a test) runs.

#include <cassert>
#include <cstdint>

#include "platform/Display.h"
#include "platform/DisplayMemory.h"
#include "platform/Keyboard.h"
#include "runtime/errors/ErrorState.h"
#include "runtime/screen/ScreenState.h"
#include "runtime/surface/SurfaceDriver.h"

namespace orbivane {

// Row and column count from 1; column W + 1 is the pending wrap.
struct TextCursor {
  int row = 1;
  int column = 1;
};

// What the run time learned of the display at start and keeps for the run.
struct DisplayFacts {
  platform::DisplayReport report;
  bool canShowGraphics = true;
  bool canShow640x350 = true;
  bool monochrome = false;
  // Set at start, consumed by the first screen service.
  bool mustSetMode = false;
  bool cursorStartedOnBottomRow = false;
  bool firstUseDone = false;
};

struct KeyboardState {
  platform::KeyQueue keys;
  bool enhanced = false;
  bool inputIsNullDevice = false;
  // Polls in a row that found no key while nothing was drawn.
  int emptyPolls = 0;
  std::uint64_t generationAtEmptyPoll = 0;
};

struct PacingState {
  // When the frame now being paced is due to end; the zero time point before
  // the first frame.
  platform::MonotonicClock::time_point deadline{};
};

struct StandardOutputState {
  // Column of the next byte written to a redirected standard output.
  int column = 1;
};

struct RunTime {
  explicit RunTime(platform::Display& display);

  platform::Display& display;
  platform::DisplayMemory memory;
  DisplayFacts facts;
  ScreenState screen;
  TextCursor cursor;
  std::uint32_t generator = 327680;
  KeyboardState keyboard;
  StandardOutputState output;
  PacingState pacing;
  ErrorState errors;
  SurfaceDriver driver;
};

namespace detail {
inline RunTime* currentRunTime = nullptr;
}  // namespace detail

inline RunTime& CurrentRunTime() {
  assert(detail::currentRunTime != nullptr && "a run-time service was called with no run current");
  return *detail::currentRunTime;
}

// Makes a run current for its lifetime.
class RunTimeScope {
 public:
  explicit RunTimeScope(RunTime& run);
  RunTimeScope(const RunTimeScope&) = delete;
  RunTimeScope& operator=(const RunTimeScope&) = delete;
  ~RunTimeScope();

 private:
  RunTime* previous_;
};

}  // namespace orbivane
