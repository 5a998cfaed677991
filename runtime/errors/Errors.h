#pragma once

// errors/: the numbered run-time errors, the program's error trap and its
// end request; the runner in lifecycle/ delivers them.

#include <cstdint>
#include <string_view>

#include "runtime/errors/ErrorState.h"

namespace orbivane {

// The numbered errors the run time raises. ErrorMessage gives each its text.
enum class ErrorNumber : std::int16_t {
  // A screen mode or a colour that cannot be used, or an argument out of range.
  IllegalFunctionCall = 5,
  OutOfMemory = 7,
  DivisionByZero = 11,
  // The end of the main routine reached while the handler runs: never
  // delivered, and without a text of its own.
  EndInsideHandler = 19,
  // A screen service, or a key poll on the null device, in a process
  // without a screen.
  DeviceUnavailable = 68,
};

// Abandons the statement that called the failing service; the error goes
// to the program's handler when one can take it, else the run time reports
// it and ends the process with status 0xFFFF.
[[noreturn]] void RaiseError(std::int16_t number);
[[noreturn]] inline void RaiseError(ErrorNumber number) {
  RaiseError(static_cast<std::int16_t>(number));
}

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

}  // namespace orbivane
