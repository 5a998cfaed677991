// The process's side of the old system in a web page: standard input is the
// page's keys= parameter when it has one, and the keyboard otherwise;
// standard output is the browser's console; nothing sends signals.

#include "platform/Process.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "platform/Messages.h"
#include "surfaces/web/PageInput.h"

namespace orbivane::platform {
namespace {

// The page's keys= bytes, when it has them.
std::optional<keys::KeyScript>& Input() {
  static std::optional<keys::KeyScript> input;
  return input;
}

}  // namespace

void web::RedirectStandardInput(keys::KeyScript bytes) {
  Input() = std::move(bytes);
}

HandleKind QueryHandleKind(int handle) {
  if (handle == 0 && Input()) return HandleKind::File;
  return HandleKind::Console;
}

void OpenClosedStandardHandles() {}
void IgnoreInterruptSignal() {}
void IgnoreBreakSignal() {}
void IgnoreBrokenPipeSignal() {}
void CatchTerminationSignals() {}

int PendingTerminationSignal() {
  return 0;
}

// A division by zero outside the run time's checked division traps the
// WebAssembly machine itself: no handler of the page's program can take it.
void RouteDivideErrors(DivideErrorTrap, int) {}
void GiveBackDivideErrors() {}

ReadResult ReadStandardInput(MonotonicClock::time_point, std::uint8_t& byte) {
  std::optional<keys::KeyScript>& input = Input();
  if (!input || input->over()) return ReadResult::EndOfInput;
  // Bytes only: every poll of the script has its key.
  byte = input->takePoll().value_or(0);
  return ReadResult::Byte;
}

void SleepUntil(MonotonicClock::time_point deadline) {
  emscripten_sleep(static_cast<unsigned>(MillisecondsUntil(deadline, MonotonicClock::now())));
}

void WriteStandardOutput(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

void WriteStandardError(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

// A page always has its screen: no exit prompt waits on a console.
struct ConsoleKeyboard::Saved {};
ConsoleKeyboard::ConsoleKeyboard() = default;
ConsoleKeyboard::~ConsoleKeyboard() = default;
void ConsoleKeyboard::waitForKey() {}

}  // namespace orbivane::platform
