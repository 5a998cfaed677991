#pragma once

// memory/: a surface that only holds the memory: nothing is shown. It serves tests,
// benchmarks and --display=offscreen. Keys typed with type() reach the
// keyboard buffer at the next pump, as a real surface's host events would.

#include <vector>

#include "platform/Surface.h"

namespace orbivane::platform {

class MemorySurface final : public Surface {
 public:
  explicit MemorySurface(DisplayReport report = {}) : report_(report) {}

  DisplayReport report() const override { return report_; }
  void takeOver(const DisplayMemory& memory) override;
  void present() override { ++presents_; }
  std::chrono::microseconds presentInterval() const override { return std::chrono::seconds(1); }
  HostEvents pump(KeyQueue& keys) override;
  void waitForEvents(MonotonicClock::time_point deadline) override;
  void giveBack() override { givenBack_ = true; }

  void type(KeyStroke key) { typed_.push_back(key); }
  void requestClose() { closeRequested_ = true; }
  // Pumps report the show held until end, as a paused surface would.
  void holdShowUntil(MonotonicClock::time_point end) { holdEnd_ = end; }
  // Pumps report the show paused until end, as after the Pause key.
  void pauseUntil(MonotonicClock::time_point end) { pauseEnd_ = end; }

  bool taken() const { return memory_ != nullptr; }
  bool givenBack() const { return givenBack_; }
  int presents() const { return presents_; }
  // Waits for host events that could not end at once.
  int waits() const { return waits_; }

 private:
  DisplayReport report_;
  const DisplayMemory* memory_ = nullptr;
  std::vector<KeyStroke> typed_;
  bool closeRequested_ = false;
  MonotonicClock::time_point holdEnd_{};
  MonotonicClock::time_point pauseEnd_{};
  bool givenBack_ = false;
  int presents_ = 0;
  int waits_ = 0;
};

}  // namespace orbivane::platform
