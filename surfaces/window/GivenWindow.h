#pragma once

// An X window that another program made, which the show is drawn into (a
// screensaver host's window, or the root window), watched on a connection
// of its own for its size, its mapping and its end. Nothing is ever asked
// of the window: it is never resized, mapped, moved or retitled, and its
// keys stay its owner's. Kept apart from the rest of the window: the X
// headers define names such as None and Status as macros.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Surface.h"
#include "surfaces/window/TargetWindow.h"

namespace orbivane::platform::window {

class GivenWindow {
 public:
  // Throws std::runtime_error when the window system cannot be reached or
  // holds no such window.
  explicit GivenWindow(TargetWindow target);
  ~GivenWindow();
  GivenWindow(const GivenWindow&) = delete;
  GivenWindow& operator=(const GivenWindow&) = delete;

  // The X display the window is on, and the window's id there.
  const std::string& displayName() const;
  std::uint32_t id() const;
  int width() const;
  int height() const;
  // Whether the window is mapped; an unmapped one shows nothing.
  bool mapped() const;

  struct News {
    bool redrawDue = false;  // exposed, resized or mapped again
    bool gone = false;       // destroyed, or found missing by a request
  };
  // Takes every event waiting, without blocking.
  News collect();
  // Blocks until an event may be waiting or until deadline, whichever
  // comes first; a signal ends the wait too.
  void waitUntil(MonotonicClock::time_point deadline);

 private:
  struct X;
  std::unique_ptr<X> x_;
};

}  // namespace orbivane::platform::window
