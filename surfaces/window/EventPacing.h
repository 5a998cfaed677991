#pragma once

// The window's host events, collected at a cost that follows what arrives:
// the X connection is watched directly, so an idle pump or wait costs one
// system call, and SDL is pumped only when something may be there.

#include <SDL_events.h>

#include <functional>
#include <vector>

#include "platform/Surface.h"

namespace orbivane::platform::window {

class EventPacer {
 public:
  // The X connection's file descriptor, or -1 under other window systems
  // (SDL is then pumped on every collect and waited on by SDL itself).
  void attach(int connection);
  void detach();
  // SDL talked to the window system (a present, a change of full screen):
  // replies may have brought events that the connection no longer shows.
  void noteTalked() { fullPumpDue_ = true; }

  // Hands every waiting event to handle, oldest first.
  void collect(MonotonicClock::time_point now, const std::function<void(const SDL_Event&)>& handle);
  // Whether an event is known to be waiting already.
  bool ready();
  // Blocks until an event may be waiting or until wake, whichever comes
  // first; never later than wake.
  void waitUntil(MonotonicClock::time_point wake);

 private:
  int connection_ = -1;
  bool fullPumpDue_ = true;
  MonotonicClock::time_point lastFullPump_{};
  // The last wait ended with something to read on the connection.
  bool connectionReadable_ = false;
  // When the connection last showed nothing to read.
  MonotonicClock::time_point quietAt_{};
  // An event that a wait took off SDL's queue, for the next collect.
  std::vector<SDL_Event> held_;
};

}  // namespace orbivane::platform::window
