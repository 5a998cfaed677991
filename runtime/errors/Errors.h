#pragma once

// Numbered run-time errors, the program's error trap and the program's end.

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/Display.h"
#include "runtime/errors/ErrorState.h"

namespace orbivane {

// Abandons the statement that called the failing service; the error goes
// to the program's handler when one can take it, else the run time reports
// it and ends the process with status 0xFFFF.
[[noreturn]] void RaiseError(std::int16_t number);

void SetErrorTrap(ErrorHandler handler);
std::int16_t LastErrorNumber();
std::int32_t LastErrorLine();

// Ends the program with exit status 0.
[[noreturn]] void EndProgram();

// The program marks each of its statements that calls a service able to
// fail, with that statement's number, just before the call.
void MarkStatement(std::uint16_t number);

// The message of a numbered error, "Unprintable error" for a number
// without one.
std::string_view ErrorMessage(std::int16_t number);

using ProgramRoutine = void (*)();

struct RunHooks {
  // Sees the screen as it stands just before the display is given back.
  std::function<void(const platform::DisplayMemory&)> beforeGiveBack;
  // Standard input, or output, is taken as the console even when it is
  // redirected: keys come from the display, printed text goes to it. A
  // desktop launcher hands the program /dev/null and a log.
  bool keysFromDisplay = false;
  bool textToDisplay = false;
};

// StartRuntime, the main routine, delivery of its errors and the end
// sequence. Returns the 16-bit exit status.
std::uint16_t RunProgram(platform::Display& display, ProgramRoutine main,
                         const RunHooks& hooks = {});

struct RunTime;
// The two halves of RunProgram, for a run made current by the caller: the
// set-up before the main routine, then the routine and the end sequence.
void StartRuntime(RunTime& run, const RunHooks& hooks = {});
std::uint16_t RunMainRoutine(RunTime& run, ProgramRoutine main, const RunHooks& hooks = {});

}  // namespace orbivane
