// The process's side of the old system in a web page: standard input is the
// page's keys parameter when it has one, and the keyboard otherwise;
// standard output is the browser's console; nothing sends signals.

#include "platform/Process.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "platform/Messages.h"
#include "surfaces/web/ScriptParameters.h"
#include "surfaces/web/WebQuery.h"

namespace orbivane::platform {
namespace {

struct ScriptedInput {
  std::optional<std::string> bytes;
  std::size_t next = 0;
};

ScriptedInput& Input() {
  static ScriptedInput input = [] {
    ScriptedInput read;
    if (auto keys = web::QueryValue(web::PageQuery(), "keys")) {
      read.bytes = web::DecodeKeyBytes(*keys);
    }
    return read;
  }();
  return input;
}

}  // namespace

HandleKind QueryHandleKind(int handle) {
  if (handle == 0 && Input().bytes) return HandleKind::File;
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
  ScriptedInput& input = Input();
  if (!input.bytes || input.next >= input.bytes->size()) return ReadResult::EndOfInput;
  byte = static_cast<std::uint8_t>((*input.bytes)[input.next++]);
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
