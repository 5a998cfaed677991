#pragma once

// lifecycle/: the program's life: the run time's set-up, the main routine,
// the delivery of its errors and the end sequence that gives the display back.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/DisplayMemory.h"
#include "platform/ProgramTime.h"
#include "platform/Surface.h"
#include "platform/keys/KeyScript.h"
#include "runtime/keyboard/KeyFeed.h"

namespace orbivane {

// The status of a run that went wrong where the program itself could not
// say so: standard input that could not be read, a recording or a screenshot
// that failed, an unforeseen failure.
inline constexpr std::uint16_t kFailureStatus = 1;

// One line says why the run failed where nothing foresaw it (no memory,
// say); returns kFailureStatus.
std::uint16_t FailUnexpectedly(const char* reason);

using ProgramRoutine = void (*)();

struct RunHooks {
  // Sees the screen as it stands just before the display is given back.
  std::function<void(const platform::DisplayMemory&)> beforeGiveBack;
  // Follows the screen through program time: a recording.
  platform::ProgramTimeObserver* observer = nullptr;
  // The program ends, with status 0, once the observer is complete.
  bool endWithObserver = false;
  // Program time runs without waiting for the machine's clock.
  bool unpaced = false;
  // Standard input, or output, is taken as the console even when it is
  // redirected: keys come from the display, printed text goes to it. A
  // desktop launcher hands the program /dev/null and a log.
  bool keysFromDisplay = false;
  bool textToDisplay = false;
  // Keys typed at start: the first polls take them, one a poll, before the
  // display's keys or a redirected standard input. At the first poll after
  // them, before it looks for a key, afterTypedKeys runs (the page pauses
  // there) and the display is pumped at once.
  platform::keys::KeyScript typedKeys;
  std::function<void()> afterTypedKeys;
  // Told of every key poll and what it found: a link to the run so far.
  platform::keys::KeyScriptRecorder* recorder = nullptr;
  // Keys pressed by others than the person at the display (the show
  // playing itself), asked once the typed keys are over.
  std::vector<KeyFeed*> keyFeeds;
};

// StartRuntime, the main routine, delivery of its errors and the end
// sequence. Returns the 16-bit exit status.
std::uint16_t RunProgram(platform::Surface& display, ProgramRoutine main,
                         const RunHooks& hooks = {});

struct RunTime;
// The two halves of RunProgram, for a run made current by the caller: the
// set-up before the main routine, then the routine and the end sequence.
void StartRuntime(RunTime& run, const RunHooks& hooks = {});
std::uint16_t RunMainRoutine(RunTime& run, ProgramRoutine main, const RunHooks& hooks = {});

}  // namespace orbivane
