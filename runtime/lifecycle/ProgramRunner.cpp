// The program runner: the set-up before the main routine, the delivery of
// numbered errors to the program's handler, the run time's own report of
// the errors it cannot deliver, and the end sequence.

#include "runtime/lifecycle/ProgramRunner.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <utility>

#include "platform/Messages.h"
#include "platform/Process.h"
#include "runtime/RunTime.h"
#include "runtime/errors/Errors.h"
#include "runtime/errors/ReportLine.h"
#include "runtime/errors/Unwind.h"
#include "runtime/screen/ScreenLife.h"
#include "runtime/text/Printing.h"

namespace orbivane {
namespace {

constexpr std::uint16_t kUndeliveredStatus = 0xFFFF;
constexpr auto kPromptPause = std::chrono::milliseconds(500);

// Called in the signal handler. A fault of the program's own division is
// raised as the error it is until the program starts to end (the end
// sequence is not unwound); any other divide error cannot be unwound at
// all, so the run time's report of it is all there is, on standard error,
// the screen being out of a signal handler's reach.
void TrapDivideError(bool programFault) {
  RunTime* run = detail::currentRunTime;
  if (programFault && run != nullptr && run->errors.trapping) {
    RaiseError(ErrorNumber::DivisionByZero);
  }
  ReportLine line(static_cast<std::int16_t>(ErrorNumber::DivisionByZero),
                  run != nullptr ? run->errors.statement : 0);
  platform::WriteStandardError("\n");
  platform::WriteStandardError(line.text());
  platform::WriteStandardError("\n");
}

}  // namespace

void StartRuntime(RunTime& run, const RunHooks& hooks) {
  StartScreenServices(run);
  platform::RouteDivideErrors(TrapDivideError, kUndeliveredStatus);
  using platform::HandleKind;
  HandleKind output = hooks.textToDisplay ? HandleKind::Console : platform::QueryHandleKind(1);
  HandleKind input = hooks.keysFromDisplay ? HandleKind::Console : platform::QueryHandleKind(0);
  run.handles = {input != HandleKind::Console, output != HandleKind::Console,
                 input == HandleKind::NullDevice};
  run.keyboard.feeds = hooks.keyFeeds;
  if (!run.facts.noScreen) {
    platform::IgnoreInterruptSignal();
    run.keyboard.enhanced = run.facts.report.enhancedKeyboard;
  }
  platform::IgnoreBreakSignal();
  platform::IgnoreBrokenPipeSignal();
  platform::CatchTerminationSignals();
  run.keyboard.typedKeys = hooks.typedKeys;
  run.keyboard.afterTypedKeys = hooks.afterTypedKeys;
  run.keyboard.recorder = hooks.recorder;
  run.errors.programRunning = true;
  run.errors.trapping = true;
}

namespace {

// Where the run time's own messages go: standard output while the text mode
// is current and output is not the console, or when there is no screen;
// else through the character output of the text services, which is what
// writing to the console does on a screen of our own.
bool ReportsToStandardOutput(const RunTime& run) {
  return run.facts.noScreen ||
         (run.screen.mode == DisplayMode::Text && run.handles.outputRedirected);
}

void ReportWrite(RunTime& run, std::string_view text) {
  if (ReportsToStandardOutput(run)) {
    platform::WriteStandardOutput(text);
  } else {
    WriteCharacters(text);
  }
}

void ReportNewLine(RunTime& run) {
  if (ReportsToStandardOutput(run)) {
    platform::WriteStandardOutput("\r\n");
  } else {
    WriteLineEnd();
  }
}

void ReportUntrappedError(RunTime& run, std::int16_t number) {
  ReportNewLine(run);
  ReportWrite(run, ReportLine(number, run.errors.statement).text());
  ReportNewLine(run);
}

void ExitPrompt(RunTime& run) {
  if (run.handles.outputRedirected) return;
  if (run.handles.inputRedirected && !run.facts.noScreen) return;
  // Without a screen the prompt's keys are the controlling terminal's,
  // unechoed from before the pause on.
  std::optional<platform::ConsoleKeyboard> console;
  if (run.facts.noScreen) console.emplace();
  ReportNewLine(run);
  ReportWrite(run, "Hit any key to return to system");
  run.driver.waitUntil(run.driver.now() + kPromptPause);
  run.driver.discardTypedKeys();
  if (console) {
    console->waitForKey();
  } else {
    run.driver.waitForKey(SurfaceDriver::Clock::time_point::max());
    run.keyboard.keys.pop();
  }
  ReportNewLine(run);
}

// Returns the handler to enter, or nothing when the error was reported.
ErrorHandler Deliver(RunTime& run, std::int16_t number) {
  ErrorState& errors = run.errors;
  if (!errors.programRunning) {
    platform::WriteStandardOutput(ErrorMessage(number));
    errors.exitStatus = 0;
    return nullptr;
  }
  errors.number = number;
  if (number >= 1 && number <= 255 && errors.trapping) {
    errors.line = errors.statement;
    if (errors.handler != nullptr && !errors.handlerRunning) {
      errors.handlerRunning = true;
      return errors.handler;
    }
  }
  errors.exitStatus = kUndeliveredStatus;
  ReportUntrappedError(run, number);
  return nullptr;
}

// A routine that returns has reached the end of the main routine.
void ReachEndOfMainRoutine(RunTime& run) {
  run.errors.number = 0;
  if (run.errors.handlerRunning) RaiseError(ErrorNumber::EndInsideHandler);
  EndProgramWithStatus(0);
}

// The routine, then any handler it hands over to, until the program ends.
void RunRoutines(RunTime& run, ProgramRoutine routine) {
  while (routine != nullptr) {
    try {
      std::exchange(routine, nullptr)();
      ReachEndOfMainRoutine(run);
    } catch (const RunTimeErrorRaised& raised) {
      try {
        routine = Deliver(run, raised.number);
      } catch (const RunTimeErrorRaised&) {
        // The report itself failed; the error stays undelivered.
      }
    } catch (const ProgramEndRequested& end) {
      run.errors.number = 0;
      run.errors.exitStatus = end.exitStatus;
    }
  }
}

// Trapping off first, so nothing reaches the handler once the end has begun;
// the prompt while the report is still on the screen; the last frame for the
// hook before the start screen is put back and the display handed back.
std::uint16_t EndSequence(RunTime& run, const RunHooks& hooks) {
  ErrorState& errors = run.errors;
  errors.trapping = false;
  if (errors.number != 0) {
    try {
      ExitPrompt(run);
    } catch (const RunTimeErrorRaised&) {
      // Raised once the program has started to end: it reaches nobody.
    }
    // A termination signal ended the prompt: its status, as everywhere.
    if (int signal = platform::PendingTerminationSignal(); signal != 0) {
      errors.exitStatus = static_cast<std::uint16_t>(platform::StatusAfterSignal(signal));
    }
  }
  if (run.facts.screenTaken) {
    for (platform::ProgramTimeObserver* observer :
         {run.pacing.surfaceObserver, run.pacing.observer}) {
      if (observer != nullptr) observer->programEnds(run.memory, run.pacing.programTime);
    }
    if (hooks.beforeGiveBack) hooks.beforeGiveBack(run.memory);
    RestoreStartScreen(run);
    run.driver.flush();
    run.driver.stopPresenting();
    run.display.giveBack();
  }
  platform::GiveBackDivideErrors();
  errors.programRunning = false;
  return errors.exitStatus;
}

// A failure the run time did not foresee (no memory, say): the display is
// given back if it is still taken, one line says why, and the status says
// that the run failed.
std::uint16_t AbandonRun(RunTime& run, const char* reason) {
  run.errors.trapping = false;
  if (run.facts.screenTaken && run.errors.programRunning) {
    run.errors.programRunning = false;
    run.driver.stopPresenting();
    run.display.giveBack();
  }
  return FailUnexpectedly(reason);
}

}  // namespace

std::uint16_t FailUnexpectedly(const char* reason) {
  platform::Say(std::string("unexpected failure: ") + reason);
  return kFailureStatus;
}

std::uint16_t RunMainRoutine(RunTime& run, ProgramRoutine main, const RunHooks& hooks) {
  RunRoutines(run, main);
  return EndSequence(run, hooks);
}

std::uint16_t RunProgram(platform::Surface& display, ProgramRoutine main, const RunHooks& hooks) {
  RunTime run(display);
  run.pacing.surfaceObserver = display.programTimeObserver();
  run.pacing.observer = hooks.observer;
  run.pacing.endWithObserver = hooks.endWithObserver;
  run.pacing.unpaced = hooks.unpaced;
  RunTimeScope scope(run);
  try {
    StartRuntime(run, hooks);
    return RunMainRoutine(run, main, hooks);
  } catch (const std::exception& failure) {
    return AbandonRun(run, failure.what());
  } catch (...) {
    return AbandonRun(run, "unknown exception");
  }
}

}  // namespace orbivane
