// The time of day in a web page: the page's time parameter when it has one,
// running on from the moment it was first read, else the browser's clock.

#include <emscripten/emscripten.h>

#include <cmath>
#include <ctime>
#include <optional>

#include "platform/Clock.h"
#include "platform/web/ScriptParameters.h"
#include "platform/web/WebQuery.h"

namespace orbivane::platform {
namespace {

struct PinnedClock {
  std::optional<TimeOfDay> start;
  double startedAt = 0;  // milliseconds, emscripten_get_now()
};

const PinnedClock& Pinned() {
  static const PinnedClock pinned = [] {
    PinnedClock clock;
    if (auto text = web::QueryValue(web::PageQuery(), "time")) {
      clock.start = web::ParseTimeOfDay(*text);
    }
    clock.startedAt = emscripten_get_now();
    return clock;
  }();
  return pinned;
}

}  // namespace

TimeOfDay LocalTimeOfDay() {
  const PinnedClock& pinned = Pinned();
  if (pinned.start) {
    auto elapsed = static_cast<long long>(std::floor((emscripten_get_now() - pinned.startedAt) / 10));
    return web::AddHundredths(*pinned.start, elapsed);
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10'000'000)};
}

}  // namespace orbivane::platform
