#include "platform/Clock.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <optional>

namespace orbivane::platform {
namespace {

using Hundredths = std::chrono::duration<long long, std::centi>;
constexpr long long kHundredthsPerDay = 24LL * 60 * 60 * 100;

struct PinnedClock {
  TimeOfDay start;
  MonotonicClock::time_point startedAt;
};

std::optional<PinnedClock> pinned;

}  // namespace

TimeOfDay TimeOfDayAfter(TimeOfDay start, MonotonicClock::duration elapsed) {
  long long since =
      ((start.hours * 60LL + start.minutes) * 60 + start.seconds) * 100 + start.hundredths;
  long long now = (since + std::chrono::floor<Hundredths>(elapsed).count()) % kHundredthsPerDay;
  return {static_cast<int>(now / 360'000), static_cast<int>(now / 6'000 % 60),
          static_cast<int>(now / 100 % 60), static_cast<int>(now % 100)};
}

void StartClockAt(TimeOfDay start) {
  pinned = PinnedClock{start, MonotonicClock::now()};
}

TimeOfDay LocalTimeOfDay() {
  if (pinned) {
    return TimeOfDayAfter(pinned->start, MonotonicClock::now() - pinned->startedAt);
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10'000'000)};
}

int MillisecondsUntil(MonotonicClock::time_point deadline, MonotonicClock::time_point now) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
  return static_cast<int>(
      std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, std::numeric_limits<int>::max()));
}

}  // namespace orbivane::platform
