#pragma once

// A run made current on the in-memory display, started as the program
// runner would start it, with the standard handles taken as the console.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "surfaces/memory/MemorySurface.h"
#include "runtime/RunTime.h"
#include "runtime/errors/Errors.h"
#include "runtime/errors/Unwind.h"
#include "runtime/lifecycle/ProgramRunner.h"

namespace orbivane::testing {

class RunTimeTest : public ::testing::Test {
 protected:
  explicit RunTimeTest(platform::DisplayReport report = {})
      : display_(report), run_(display_), scope_(run_) {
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
