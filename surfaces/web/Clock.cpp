// The page's clock. Built without exceptions (CMakeLists.txt): a call that
// might throw, made where a throw would be caught or unwound, goes through
// JavaScript for the exceptions' sake, and nothing here throws. The show
// reads the clock a dozen times a frame.

#include "platform/Clock.h"

#include <emscripten/emscripten.h>

#include <chrono>

namespace orbivane::platform {

// The browser's clock, read straight: the C library's clock_gettime reaches
// it through a call of its own.
MonotonicClock::time_point MonotonicClock::now() noexcept {
  return time_point(std::chrono::duration_cast<duration>(
      std::chrono::duration<double, std::milli>(emscripten_get_now())));
}

}  // namespace orbivane::platform
