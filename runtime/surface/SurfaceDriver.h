#pragma once

// surface/: serves the surface from the places the program waits or polls:
// collects host events at a bounded rate and presents the display memory
// when it changed, never more often than the surface asks. Nothing here
// runs between those calls, so a program that polls millions of times a
// second costs almost nothing.

#include <cstdint>
#include <optional>

#include "platform/Surface.h"

namespace orbivane {

class SurfaceDriver {
 public:
  using Clock = platform::MonotonicClock;
  // Where the driver, and the pacing it serves, read the time: the host's
  // monotonic clock, or a test's clock that moves only when told.
  using TimeSource = Clock::time_point (*)() noexcept;

  SurfaceDriver(platform::Surface& display, const platform::DisplayMemory& memory,
                platform::KeyQueue& keys);

  void setTimeSource(TimeSource source) { now_ = source; }
  Clock::time_point now() const { return now_(); }

  // The run time has taken the display over: presents may start.
  void startPresenting() { presenting_ = true; }
  // The display is given back: presents stop.
  void stopPresenting() { presenting_ = false; }

  // Pump when a millisecond has passed since the last pump; present when due.
  void poll();
  // The same where the program polls its keys, where a pause also holds.
  void pollForKey();
  // Pump at once, however soon after the last pump: the surface was changed
  // from outside it.
  void pumpNow() { pump(Clock::now()); }
  // Poll and sleep until deadline, or until the host asks the program to end.
  // A hold of the show stretches the wait by as long as it lasted.
  //
  // Where the display's waits end at once for its events, a wait whose
  // deadline comes before the next present sleeps on to that present: the
  // frames due meanwhile are then run one after another, their waits and
  // polls returning at once without collecting events, and whatever ended
  // the sleep is collected by the first wait due after it. So each frame
  // sees the keys it would have seen had it run on time, and the screen
  // shows at each present what it would have shown.
  void waitUntil(Clock::time_point deadline) { serveUntil(deadline, WaitEnd::AtDeadline); }
  // Poll and sleep until a key is in the buffer, the host asks to end, or
  // deadline; a pause holds here too.
  void waitForKey(Clock::time_point deadline) { serveUntil(deadline, WaitEnd::AtKeyOrDeadline); }
  // Present now if anything is left to show.
  void flush();
  // Drop every key typed so far, collected or not.
  void discardTypedKeys();

  // How long the show has been held in all (paused, or out of sight).
  // Every poll and wait returns only once a hold is over.
  Clock::duration heldTime() const { return heldTime_; }

  // Ends the program through its end sequence when the host asked for it:
  // with status 0 when the window was closed, 128 + n after termination
  // signal n, as after a hang-up when the host went away.
  void endProgramIfHostAsks() const;

 private:
  enum class WaitEnd { AtDeadline, AtKeyOrDeadline };
  void serveUntil(Clock::time_point deadline, WaitEnd end);
  // Serves the surface, sleeping, for as long as it holds the show (or,
  // at a key poll, is paused); returns how long that was.
  Clock::duration holdWhileAsked(bool atKeyPoll);
  bool held(bool atKeyPoll) const { return holding_ || (atKeyPoll && paused_); }
  void pump(Clock::time_point now);
  // Something changed, or a repaint was asked for, since the last present.
  bool unpresented() const;
  void present(Clock::time_point now);
  void presentIfDue(Clock::time_point now);
  Clock::time_point nextWake(Clock::time_point deadline) const;
  // How long a wait for deadline may sleep: on to the next present where
  // the display's waits end at once for its events, else to the deadline.
  Clock::time_point sleepOnTo(Clock::time_point deadline) const;
  // Frames whose time is past are being run after a wait slept on.
  bool catchingUp(Clock::time_point now) const;

  platform::Surface& display_;
  const platform::DisplayMemory& memory_;
  platform::KeyQueue& keys_;
  TimeSource now_ = Clock::now;
  bool presenting_ = false;
  bool repaintNeeded_ = false;
  bool holding_ = false;
  bool paused_ = false;
  Clock::duration heldTime_{};
  std::uint64_t presentedGeneration_ = ~std::uint64_t{0};
  Clock::time_point lastPump_{};
  Clock::time_point lastPresent_{};
  std::optional<int> endRequest_;
  // When the last wait that slept on past its deadline ended: frames due
  // until then run without collecting events.
  Clock::time_point sleptOnTo_{};
  bool catchingUp_ = false;
};

}  // namespace orbivane
