#include "runtime/keyboard/Keyboard.h"

#include "platform/Process.h"
#include "runtime/RunTime.h"
#include "runtime/errors/Errors.h"

namespace orbivane {
namespace {

using Clock = SurfaceDriver::Clock;

// Slices of a wait for redirected input, so the surface is still served.
constexpr auto kInputSlice = std::chrono::milliseconds(10);

std::string ReadRedirectedKey(RunTime& run) {
  for (;;) {
    run.driver.poll();
    run.driver.endProgramIfHostAsks();
    std::uint8_t byte = 0;
    switch (platform::ReadStandardInput(Clock::now() + kInputSlice, byte)) {
      case platform::ReadResult::Byte:
        return std::string(1, static_cast<char>(byte));
      case platform::ReadResult::EndOfInput:
        EndProgram();
      case platform::ReadResult::TimedOut:
      case platform::ReadResult::Interrupted:
        break;
    }
  }
}

// Two empty polls in a row with nothing drawn in between: the program is
// waiting for a key, so the next poll sleeps on the display's events for
// as long as the display allows; a key ends the wait at once.
void IdleIfSpinning(RunTime& run) {
  KeyboardState& keyboard = run.keyboard;
  if (keyboard.emptyPolls >= 2 && keyboard.generationAtEmptyPoll == run.memory.generation) {
    run.driver.waitForKey(Clock::now() + run.display.idleWait());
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

}  // namespace

std::string PollKey() {
  RunTime& run = CurrentRunTime();
  if (run.errors.noScreen && run.keyboard.inputIsNullDevice) RaiseError(68);
  if (run.errors.inputRedirected) return ReadRedirectedKey(run);

  IdleIfSpinning(run);
  run.driver.poll();
  run.driver.endProgramIfHostAsks();
  std::optional<platform::KeyStroke> key = run.keyboard.keys.pop();
  if (!key) {
    NoteEmptyPoll(run);
    return {};
  }
  run.keyboard.emptyPolls = 0;
  return KeyText(*key, run.keyboard.enhanced);
}

std::string KeyText(platform::KeyStroke key, bool enhancedKeyboard) {
  bool greyKey = key.character == platform::kGreyKeyPrefix || key.character == 240;
  if (key.character == 0 || (greyKey && key.scan != 0 && enhancedKeyboard)) {
    return std::string{'\0', static_cast<char>(key.scan)};
  }
  return std::string(1, static_cast<char>(key.character));
}

bool TextEquals(std::string_view a, std::string_view b) {
  return a == b;
}

}  // namespace orbivane
