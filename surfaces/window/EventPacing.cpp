#include "surfaces/window/EventPacing.h"

#include <poll.h>

#include <algorithm>
#include <ctime>
#include <utility>

#include "platform/Process.h"
#include "platform/Timespec.h"

namespace orbivane::platform::window {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr int kEventBatch = 64;
// While the connection shows nothing to read, SDL is still pumped this
// often for its own upkeep (the screen saver's timer among it).
constexpr auto kFullPumpInterval = milliseconds(20);
// A connection seen with nothing to read is not asked again sooner: the
// run time pumps several times around each of its millisecond waits, and a
// key that arrives meanwhile still ends the next wait at once.
constexpr auto kQuietTrust = microseconds(250);
// Without the connection to watch, SDL waits; a signal is seen after a
// slice at most.
constexpr auto kSdlWaitSlice = milliseconds(50);

bool Readable(int connection) {
  pollfd watch{connection, POLLIN, 0};
  return poll(&watch, 1, 0) > 0;
}

}  // namespace

void EventPacer::attach(int connection) {
  connection_ = connection;
  fullPumpDue_ = true;
}

void EventPacer::detach() {
  connection_ = -1;
  held_.clear();
}

void EventPacer::collect(MonotonicClock::time_point now,
                         const std::function<void(const SDL_Event&)>& handle) {
  for (const SDL_Event& event : std::exchange(held_, {})) handle(event);
  bool pumpSdl = connection_ < 0 || fullPumpDue_ || connectionReadable_ ||
                 now - lastFullPump_ >= kFullPumpInterval;
  if (!pumpSdl && now - quietAt_ >= kQuietTrust) {
    pumpSdl = Readable(connection_);
    if (!pumpSdl) quietAt_ = now;
  }
  if (pumpSdl) {
    SDL_PumpEvents();
    fullPumpDue_ = false;
    connectionReadable_ = false;
    lastFullPump_ = now;
  }
  SDL_Event events[kEventBatch];
  for (;;) {
    int count = SDL_PeepEvents(events, kEventBatch, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < count; ++i) handle(events[i]);
    if (count < kEventBatch) break;
  }
}

bool EventPacer::ready() {
  if (!held_.empty()) return true;
  if (connection_ >= 0 && fullPumpDue_) {
    SDL_PumpEvents();
    fullPumpDue_ = false;
    lastFullPump_ = MonotonicClock::now();
  }
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void EventPacer::waitUntil(MonotonicClock::time_point wake) {
  MonotonicClock::time_point now = MonotonicClock::now();
  if (wake <= now) return;
  if (connection_ >= 0) {
    switch (WaitForReadable(connection_, wake)) {
      case WaitEnd::TimedOut:
        quietAt_ = MonotonicClock::now();
        break;
      case WaitEnd::Readable:
      case WaitEnd::Failed:
        connectionReadable_ = true;
        break;
      case WaitEnd::Woken:
        break;
    }
    return;
  }
  // SDL's own wait cannot watch for a signal: it waits a slice at a time.
  auto whole = std::chrono::duration_cast<milliseconds>(std::min<MonotonicClock::duration>(wake - now, kSdlWaitSlice));
  if (whole.count() >= 1) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(whole.count())) == 1) held_.push_back(event);
    return;
  }
  // SDL waits in whole milliseconds; the rest of one is slept.
  SleepUntil(std::min(wake, now + kSdlWaitSlice));
}

}  // namespace orbivane::platform::window
