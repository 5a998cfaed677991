#pragma once

// A surface for tests of the run time: it shows nothing, collects nothing
// and never waits; a test's double overrides only what it watches or does.

#include <chrono>

#include "platform/Surface.h"

namespace orbivane::testing {

class SurfaceDouble : public platform::Surface {
 public:
  platform::DisplayReport report() const override { return {}; }
  void takeOver(const platform::DisplayMemory&) override {}
  void present() override {}
  std::chrono::microseconds presentInterval() const override { return std::chrono::seconds(1); }
  platform::HostEvents pump(platform::KeyQueue&) override { return {}; }
  void waitForEvents(platform::MonotonicClock::time_point) override {}
  void giveBack() override {}
};

}  // namespace orbivane::testing
