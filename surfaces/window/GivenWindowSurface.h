#pragma once

// The display drawn into an X window that another program made: a
// screensaver host's window, or the root window. The picture follows the
// window's size, letterboxed at the monitor's 4:3 shape as in the
// program's own window, and the window is otherwise left as it is. A
// screensaver gets no keys: none come from here. The window going away
// ends the program as a hang-up does.

#include <memory>

#include "platform/Surface.h"
#include "surfaces/window/GivenWindow.h"
#include "surfaces/window/Scaling.h"

namespace orbivane::platform {

class GivenWindowSurface final : public Surface {
 public:
  // Throws std::runtime_error when the window cannot be reached or drawn
  // into (its pixels are not 24-bit true colour).
  GivenWindowSurface(window::TargetWindow target, window::ScaleMode scale, Adapter adapter);
  ~GivenWindowSurface() override;

  // The machine of the day with the adapter asked for, as in the window.
  DisplayReport report() const override { return MachineReport(adapter_); }
  void takeOver(const DisplayMemory& memory) override;
  void present() override;
  std::chrono::microseconds presentInterval() const override;
  HostEvents pump(KeyQueue& keys) override;
  void waitForEvents(MonotonicClock::time_point deadline) override;
  bool waitsEndOnEvents() const override { return true; }
  void giveBack() override;

 private:
  struct Host;
  std::unique_ptr<Host> host_;
  Adapter adapter_;
};

}  // namespace orbivane::platform
