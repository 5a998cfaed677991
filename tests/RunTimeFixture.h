#pragma once

// A run made current on the in-memory display, started as the program
// runner would start it, with the standard handles taken as the console.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "runtime/RunTime.h"
#include "runtime/errors/Errors.h"
#include "runtime/errors/Unwind.h"
#include "runtime/lifecycle/ProgramRunner.h"
#include "surfaces/memory/MemorySurface.h"

namespace orbivane::testing {

// What NoteErrorAndEnd, a program's error handler, saw of the last error.
struct HandlerSaw {
  std::int16_t number = 0;
  std::int32_t line = 0;
};
inline HandlerSaw handlerSaw;
inline void NoteErrorAndEnd() {
  handlerSaw = {LastErrorNumber(), LastErrorLine()};
  EndProgram();
}

class RunTimeTest : public ::testing::Test {
 protected:
  explicit RunTimeTest(platform::DisplayReport report = {})
      : display_(report), run_(display_), scope_(run_) {
    handlerSaw = {};
    StartRuntime(run_);
    run_.handles = {};
  }

  platform::MemorySurface& display() { return display_; }
  RunTime& run() { return run_; }
  ScreenState& screen() { return run_.screen; }
  platform::DisplayMemory& memory() { return run_.memory; }

  // The number of the run-time error that action raised, if any.
  static std::optional<std::int16_t> ErrorFrom(const std::function<void()>& action) {
    try {
      action();
    } catch (const RunTimeErrorRaised& raised) {
      return raised.number;
    }
    return std::nullopt;
  }

  // The characters of a text-mode row, from column 1.
  std::string RowText(int row) {
    std::string text;
    for (int column = 0; column < memory().mode.columns; ++column) {
      text += static_cast<char>(memory().cell(row - 1, column).character);
    }
    return text;
  }

 private:
  platform::MemorySurface display_;
  RunTime run_;
  RunTimeScope scope_;
};

}  // namespace orbivane::testing
