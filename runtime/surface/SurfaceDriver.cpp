/*
 * Keeps the display served while the program runs: takes in host events, presents changed memory
 * no more often than the surface's interval, and holds the program while the host asks. Polls do
 * this briefly between the program's own work, and serveUntil does it for the length of a wait.
 * Requests to end are only recorded in endRequest_; the program ends when endProgramIfHostAsks is
 * called.
 */
#include "runtime/surface/SurfaceDriver.h"

#include <algorithm>
#include <csignal>

#include "platform/Process.h"
#include "runtime/errors/Unwind.h"

namespace orbivane {
namespace {

constexpr auto kPumpInterval = std::chrono::milliseconds(1);

}  // namespace

SurfaceDriver::SurfaceDriver(platform::Surface& display, const platform::DisplayMemory& memory,
                             platform::KeyQueue& keys)
    : display_(display), memory_(memory), keys_(keys) {}

void SurfaceDriver::poll() {
  Clock::time_point now = now_();
  if (catchingUp(now)) return;
  if (now - lastPump_ >= kPumpInterval) pump(now);
  presentIfDue(now);
  holdWhileAsked(false);
}

// Frames caught up on after a long sleep still stop at the pause.
void SurfaceDriver::pollForKey() {
  poll();
  holdWhileAsked(true);
}

void SurfaceDriver::pump(Clock::time_point now) {
  lastPump_ = now;
  platform::HostEvents events = platform::InHost([&] { return display_.pump(keys_); });
  repaintNeeded_ = repaintNeeded_ || events.repaintNeeded;
  holding_ = events.holdShow;
  paused_ = events.paused;
  // The first request wins and later ones leave its status alone; closing counts as status 0.
  if (events.closeRequested && !endRequest_) endRequest_ = 0;
  if (events.hostLost && !endRequest_) endRequest_ = platform::StatusAfterHangUp();
  if (int signal = platform::PendingTerminationSignal(); signal != 0 && !endRequest_) {
    endRequest_ = platform::StatusAfterSignal(signal);
  }
}

bool SurfaceDriver::unpresented() const {
  return presenting_ && (memory_.generation != presentedGeneration_ || repaintNeeded_);
}

void SurfaceDriver::present(Clock::time_point now) {
  platform::InHost([&] { display_.present(); });
  lastPresent_ = now;
  presentedGeneration_ = memory_.generation;
  repaintNeeded_ = false;
}

void SurfaceDriver::presentIfDue(Clock::time_point now) {
  if (unpresented() && now - lastPresent_ >= display_.presentInterval()) present(now);
}

SurfaceDriver::Clock::time_point SurfaceDriver::nextWake(Clock::time_point deadline) const {
  // A termination signal ends every surface's wait: no wait is cut short
  // to look for one.
  Clock::time_point wake = deadline;
  if (unpresented()) wake = std::min(wake, lastPresent_ + display_.presentInterval());
  return wake;
}

SurfaceDriver::Clock::time_point SurfaceDriver::sleepOnTo(Clock::time_point deadline) const {
  if (!presenting_ || !display_.waitsEndOnEvents()) return deadline;
  // Sleeping on to the next possible present saves a wake-up: with a deadline 5 ms after the last
  // present and an interval of 16 ms, the sleep lasts until 16 ms.
  return std::max(deadline, lastPresent_ + display_.presentInterval());
}

// Catching up lasts as long as the frames due before the end of the sleep
// take to run, a few microseconds each: a program that has long stopped
// pacing its frames is served again.
bool SurfaceDriver::catchingUp(Clock::time_point now) const {
  return catchingUp_ && now - sleptOnTo_ < kPumpInterval;
}

void SurfaceDriver::serveUntil(Clock::time_point deadline, WaitEnd end) {
  // The last sleep already ran past this deadline, so the frame is due at once.
  if (end == WaitEnd::AtDeadline && deadline <= sleptOnTo_) return;
  catchingUp_ = false;
  for (;;) {
    Clock::time_point now = now_();
    pump(now);
    presentIfDue(now);
    if (endRequest_) return;
    if (held(end == WaitEnd::AtKeyOrDeadline)) {
      // Time spent held does not count as waiting, so the deadline moves back by as much.
      deadline += holdWhileAsked(end == WaitEnd::AtKeyOrDeadline);
      continue;
    }
    if (now >= deadline) return;
    if (end == WaitEnd::AtKeyOrDeadline && !keys_.empty()) return;
    Clock::time_point sleep = end == WaitEnd::AtDeadline ? sleepOnTo(deadline) : deadline;
    platform::InHost([&] { display_.waitForEvents(nextWake(sleep)); });
    Clock::time_point woke = now_();
    // An event may end the wait before the deadline; the loop then goes round again.
    if (sleep > deadline && woke >= deadline) {
      sleptOnTo_ = woke;
      catchingUp_ = true;
      return;
    }
  }
}

SurfaceDriver::Clock::duration SurfaceDriver::holdWhileAsked(bool atKeyPoll) {
  if (!held(atKeyPoll)) return {};
  Clock::time_point start = now_();
  while (held(atKeyPoll) && !endRequest_) {
    // There is no deadline of its own here, but nextWake still wakes for a present that is due.
    platform::InHost([&] { display_.waitForEvents(nextWake(Clock::time_point::max())); });
    Clock::time_point now = now_();
    pump(now);
    presentIfDue(now);
  }
  // An end request can leave the loop with these still set.
  holding_ = false;
  paused_ = false;
  Clock::duration heldFor = now_() - start;
  heldTime_ += heldFor;
  return heldFor;
}

void SurfaceDriver::endProgramIfHostAsks() const {
  if (endRequest_) EndProgramWithStatus(static_cast<std::uint16_t>(*endRequest_));
}

void SurfaceDriver::discardTypedKeys() {
  // Pumping first brings waiting keys into the queue, so that the clear removes them too.
  pump(now_());
  keys_.clear();
  platform::InHost([&] { display_.discardTypedKeys(); });
}

void SurfaceDriver::flush() {
  // Does not wait for the present interval.
  if (unpresented()) present(now_());
}

}  // namespace orbivane
