#pragma once

// runtime/: the run-time services the program calls, a folder each, over
// the records of one run kept here; they reach the host only through platform/.
//
// The records of one run of the program: the screen, the text cursor, the
// generator, the keyboard, the standard handles and the error record, with
// the platform they stand on. The services reach them through
// CurrentRunTime(); exactly one run is current while the program (or a
// test) runs.

#include <cassert>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/DisplayMemory.h"
#include "platform/Keyboard.h"
#include "platform/ProgramTime.h"
#include "platform/Surface.h"
#include "platform/keys/KeyScript.h"
#include "runtime/errors/ErrorState.h"
#include "runtime/keyboard/KeyFeed.h"
#include "runtime/screen/ScreenState.h"
#include "runtime/surface/SurfaceDriver.h"

namespace orbivane {

// Row and column count from 1; column W + 1 is the pending wrap.
struct TextCursor {
  int row = 1;
  int column = 1;
};

// The display as the program found it, given back at the end.
struct StartScreen {
  DisplayMode mode = DisplayMode::Text;
  std::uint8_t colourFlag = 1;
  int columns = 80;
  int rows = 25;
  bool cursorVisible = true;
};

// What the run time learned of the display at start and keeps for the run.
struct DisplayFacts {
  platform::DisplayReport report;
  bool canShowGraphics = true;
  bool canShow640x350 = true;
  // Text is the monochrome text mode (IBM mode 7) for the whole run: the
  // mode found at start was that one, or the display has no other.
  bool monochromeText = false;
  // Set at start, consumed by the first screen service.
  bool mustSetMode = false;
  bool cursorStartedOnBottomRow = false;
  // The process has no screen of its own (it runs detached).
  bool noScreen = false;
  // The first screen service has taken the display over; it is given back
  // at the end.
  bool screenTaken = false;
  StartScreen start;
};

struct KeyboardState {
  platform::KeyQueue keys;
  // Keys typed at start, one a poll, before any other; then, once, what the
  // run asked to be done at the first poll after them.
  platform::keys::KeyScript typedKeys;
  std::function<void()> afterTypedKeys;
  // Told of every poll and what it found.
  platform::keys::KeyScriptRecorder* recorder = nullptr;
  // Asked at every poll after the typed keys, in order, before the
  // display's keys.
  std::vector<KeyFeed*> feeds;
  bool enhanced = false;
  // Polls in a row that found no key while nothing was drawn.
  int emptyPolls = 0;
  std::uint64_t generationAtEmptyPoll = 0;
};

struct PacingState {
  // When the frame now being paced is due to end; the zero time point before
  // the first frame.
  platform::MonotonicClock::time_point deadline{};
  // The driver's held time when that deadline was set: a hold since then
  // moves the deadline on by as long, so the frames after it carry on from
  // where the show stood, with none run to catch up.
  platform::MonotonicClock::duration heldTime{};
  platform::ProgramTime programTime{0};
  // Follow the screen through program time: the surface's own (the
  // window's recordings), and the run's (a recording asked for at start).
  platform::ProgramTimeObserver* surfaceObserver = nullptr;
  platform::ProgramTimeObserver* observer = nullptr;
  // The program ends once the observer is complete (a recording of a given
  // length, which is all an offscreen run is for).
  bool endWithObserver = false;
  // Program time runs without waiting for the machine's clock (a recording
  // on the offscreen display, which nobody watches).
  bool unpaced = false;
};

// What the standard handles are, found at start.
struct StandardHandles {
  // A file, a pipe or a device other than the console.
  bool inputRedirected = false;
  bool outputRedirected = false;
  bool inputIsNullDevice = false;
};

struct StandardOutputState {
  // Column of the next byte written to a redirected standard output.
  int column = 1;
};

struct RunTime {
  explicit RunTime(platform::Surface& display);

  platform::Surface& display;
  platform::DisplayMemory memory;
  DisplayFacts facts;
  ScreenState screen;
  TextCursor cursor;
  std::uint32_t generator = 327680;
  KeyboardState keyboard;
  StandardHandles handles;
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
