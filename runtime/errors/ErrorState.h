#pragma once

// The run's error record: the error being handled, the program's handler,
// the flags of the program's life, and what the run time found at start.

#include <cstdint>

#include "runtime/screen/ScreenState.h"

namespace orbivane {

using ErrorHandler = void (*)();

// The display as the program found it, given back at the end.
struct StartScreen {
  DisplayMode mode = DisplayMode::Text;
  std::uint8_t colourFlag = 1;
  int columns = 80;
  int rows = 25;
  bool cursorVisible = true;
};

struct ErrorState {
  std::int16_t number = 0;
  std::uint16_t line = 0;
  ErrorHandler handler = nullptr;
  bool handlerRunning = false;
  bool programRunning = false;
  bool trapping = false;
  std::uint16_t exitStatus = 0;
  bool screenTaken = false;
  StartScreen start;
  bool inputRedirected = false;
  bool outputRedirected = false;
  bool noScreen = false;
  // Number of the program statement now running that calls a service able
  // to fail; the program marks it with MarkStatement.
  std::uint16_t statement = 0;
};

}  // namespace orbivane
