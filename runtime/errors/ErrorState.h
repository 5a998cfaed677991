#pragma once

// The run's error record: the error being handled, the program's handler
// and the flags of the program's life.

#include <cstdint>

namespace orbivane {

using ErrorHandler = void (*)();

struct ErrorState {
  std::int16_t number = 0;
  std::uint16_t line = 0;
  ErrorHandler handler = nullptr;
  bool handlerRunning = false;
  bool programRunning = false;
  bool trapping = false;
  std::uint16_t exitStatus = 0;
  // Number of the program statement now running that calls a service able
  // to fail; the program marks it with MarkStatement.
  std::uint16_t statement = 0;
};

}  // namespace orbivane
