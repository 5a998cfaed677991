/*
 * Turns errors and end requests into C++ exceptions, and keeps the trap, error number and
 * statement mark in the current run's error record.
 */
#include "runtime/errors/Errors.h"

#include "runtime/RunTime.h"
#include "runtime/errors/Unwind.h"

namespace orbivane {

void RaiseError(std::int16_t number) {
  throw RunTimeErrorRaised{number};
}

void EndProgramWithStatus(std::uint16_t exitStatus) {
  throw ProgramEndRequested{exitStatus};
}

void SetErrorTrap(ErrorHandler handler) {
  ErrorState& errors = CurrentRunTime().errors;
  errors.handler = handler;
  if (handler != nullptr || !errors.handlerRunning) {
    errors.number = 0;
    errors.line = 0;
    return;
  }
  // Reached only by clearing the trap while the handler runs: the error being handled is raised
  // again, its number and line kept.
  RaiseError(errors.number);
}

std::int16_t LastErrorNumber() {
  return CurrentRunTime().errors.number;
}

std::int32_t LastErrorLine() {
  return CurrentRunTime().errors.line;
}

void EndProgram() {
  // Cleared before the throw, since nothing after it here would run.
  CurrentRunTime().errors.number = 0;
  EndProgramWithStatus(0);
}

void MarkStatement(std::uint16_t number) {
  CurrentRunTime().errors.statement = number;
}

std::string_view ErrorMessage(std::int16_t number) {
  switch (static_cast<ErrorNumber>(number)) {
    case ErrorNumber::IllegalFunctionCall:
      return "Illegal function call";
    case ErrorNumber::OutOfMemory:
      return "Out of memory";
    case ErrorNumber::DivisionByZero:
      return "Division by zero";
    case ErrorNumber::DeviceUnavailable:
      return "Device unavailable";
    case ErrorNumber::EndInsideHandler:
      // Shares the fallback text with unknown numbers.
      break;
  }
  return "Unprintable error";
}

}  // namespace orbivane
