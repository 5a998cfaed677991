#include "runtime/keyboard/Keyboard.h"

#include <cerrno>
#include <utility>

#include "platform/Messages.h"
#include "platform/Process.h"
#include "runtime/RunTime.h"
#include "runtime/errors/Errors.h"
#include "runtime/errors/Unwind.h"
#include "runtime/lifecycle/ProgramRunner.h"
#include "runtime/pacing/Pacing.h"

namespace orbivane {
namespace {

using Clock = SurfaceDriver::Clock;

// Slices of a wait for redirected input, so that a surface with events of
// its own (a window, a terminal) is still served; one without (in memory
// only) has nothing to serve, and a termination signal ends any wait.
constexpr auto kInputSlice = std::chrono::milliseconds(10);
constexpr auto kInputSliceUnserved = std::chrono::seconds(1);
// How long a poll of a program seen doing nothing but poll waits for a key:
// long where a key ends the display's waits at once; otherwise short, so
// the program still runs on.
constexpr auto kIdleWaitForEvents = std::chrono::seconds(1);
constexpr auto kIdleWaitBlind = std::chrono::milliseconds(1);

std::string ReadRedirectedKey(RunTime& run) {
  for (;;) {
    run.driver.pollForKey();
    run.driver.endProgramIfHostAsks();
    std::uint8_t byte = 0;
    Clock::duration slice = run.display.waitsEndOnEvents() ? Clock::duration(kInputSlice)
                                                           : Clock::duration(kInputSliceUnserved);
    switch (platform::ReadStandardInput(Clock::now() + slice, byte)) {
      case platform::ReadResult::Byte:
        return std::string(1, static_cast<char>(byte));
      case platform::ReadResult::EndOfInput:
        EndProgram();
      case platform::ReadResult::Failed:
        // Ends as at the end of input, but a failure must not look like success.
        platform::LogFailure("cannot read standard input", errno);
        EndProgramWithStatus(kFailureStatus);
      case platform::ReadResult::TimedOut:
      case platform::ReadResult::Interrupted:
        break;
    }
  }
}

// A poll that a script or a feed answers: one that gets no key serves the
// surface, as the display's own polls do (on the help screen nothing else
// would). A key is acted upon at once, before the screen it ends is shown:
// the help screen such a key leaves never flashes up, and the show's frames
// serve the surface as they pace.
void ServeAnsweredPoll(RunTime& run, bool keyGiven) {
  if (!keyGiven) run.driver.pollForKey();
  run.driver.endProgramIfHostAsks();
}

// A script's keys never wait: each poll takes the next of them at once.
std::string TypedKey(RunTime& run) {
  run.keyboard.emptyPolls = 0;
  platform::keys::PolledKey key = run.keyboard.typedKeys.takePoll();
  ServeAnsweredPoll(run, key.has_value());
  return key ? std::string(1, static_cast<char>(*key)) : std::string();
}

// Two empty polls in a row with nothing drawn in between: the program is
// waiting for a key, so the next poll sleeps on the display's events for
// as long as the display allows; a key ends the wait at once.
void IdleIfSpinning(RunTime& run) {
  KeyboardState& keyboard = run.keyboard;
  if (keyboard.emptyPolls >= 2 && keyboard.generationAtEmptyPoll == run.memory.generation) {
    Clock::time_point start = run.driver.now();
    Clock::duration wait =
        run.display.waitsEndOnEvents() ? Clock::duration(kIdleWaitForEvents) : kIdleWaitBlind;
    run.driver.waitForKey(start + wait);
    // The user's wait is part of the show; a script's keys never wait.
    PassProgramTime(
        std::chrono::duration_cast<std::chrono::microseconds>(run.driver.now() - start));
  }
}

void NoteEmptyPoll(RunTime& run) {
  KeyboardState& keyboard = run.keyboard;
  if (keyboard.generationAtEmptyPoll == run.memory.generation) {
    ++keyboard.emptyPolls;
  } else {
    keyboard.emptyPolls = 1;
    keyboard.generationAtEmptyPoll = run.memory.generation;
  }
}

// What a key text is in a script: an extended key is the byte 0, which
// the program takes as it takes every key it does not know.
platform::keys::PolledKey ScriptedKey(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text.size() == 1 ? static_cast<std::uint8_t>(text[0]) : std::uint8_t{0};
}

// Once, at the first poll after the typed keys: what the run asked for
// there, seen by this very poll.
void AfterTypedKeys(RunTime& run) {
  if (!run.keyboard.afterTypedKeys) return;
  std::exchange(run.keyboard.afterTypedKeys, nullptr)();
  run.driver.pumpNow();
}

// The first feed's answer.
std::optional<std::string> FedKey(RunTime& run) {
  for (KeyFeed* feed : run.keyboard.feeds) {
    if (std::optional<std::string> key = feed->keyAt(run.pacing.programTime)) {
      ServeAnsweredPoll(run, !key->empty());
      return key;
    }
  }
  return std::nullopt;
}

std::string DisplayKey(RunTime& run) {
  if (run.handles.inputRedirected) return ReadRedirectedKey(run);
  IdleIfSpinning(run);
  run.driver.pollForKey();
  run.driver.endProgramIfHostAsks();
  std::optional<platform::KeyStroke> key = run.keyboard.keys.pop();
  if (!key) {
    NoteEmptyPoll(run);
    return {};
  }
  return KeyText(*key, run.keyboard.enhanced);
}

// The poll's key from the first that has one: the typed keys, the feeds,
// the display. Each returns its text as it makes it, so that no text is
// held while the display is served: the page makes every call that might
// throw where a text would have to be unwound through JavaScript.
std::string NextKey(RunTime& run) {
  if (!run.keyboard.typedKeys.over()) return TypedKey(run);
  AfterTypedKeys(run);
  if (std::optional<std::string> fed = FedKey(run)) return std::move(*fed);
  return DisplayKey(run);
}

}  // namespace

std::string PollKey() {
  RunTime& run = CurrentRunTime();
  if (run.facts.noScreen && run.handles.inputIsNullDevice)
    RaiseError(ErrorNumber::DeviceUnavailable);
  platform::keys::KeyScriptRecorder* recorder = run.keyboard.recorder;
  if (recorder != nullptr) recorder->pollBegins();
  std::string key = NextKey(run);
  if (!key.empty()) {
    run.keyboard.emptyPolls = 0;
    for (KeyFeed* feed : run.keyboard.feeds) feed->delivered(key);
  }
  if (recorder != nullptr) recorder->polled(ScriptedKey(key));
  return key;
}

std::string KeyText(platform::KeyStroke key, bool enhancedKeyboard) {
  bool greyKey = key.character == platform::kGreyKeyPrefix || key.character == 240;
  if (key.character == 0 || (greyKey && key.scan != 0 && enhancedKeyboard)) {
    return std::string{'\0', static_cast<char>(key.scan)};
  }
  return std::string(1, static_cast<char>(key.character));
}

}  // namespace orbivane
