#include "platform/Clock.h"

#include <algorithm>
#include <cstdio>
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

// Two decimal digits at text[at], at most limit.
std::optional<int> TwoDigits(std::string_view text, std::size_t at, int limit) {
  if (text.size() < at + 2) return std::nullopt;
  char tens = text[at];
  char units = text[at + 1];
  if (tens < '0' || tens > '9' || units < '0' || units > '9') return std::nullopt;
  int value = (tens - '0') * 10 + (units - '0');
  if (value > limit) return std::nullopt;
  return value;
}

}  // namespace

std::optional<TimeOfDay> ParseTimeOfDay(std::string_view text) {
  if (text.size() != 8 && text.size() != 11) return std::nullopt;
  if (text[2] != ':' || text[5] != ':' || (text.size() == 11 && text[8] != '.')) {
    return std::nullopt;
  }
  std::optional<int> hours = TwoDigits(text, 0, 23);
  std::optional<int> minutes = TwoDigits(text, 3, 59);
  std::optional<int> seconds = TwoDigits(text, 6, 59);
  std::optional<int> hundredths = text.size() == 11 ? TwoDigits(text, 9, 99) : 0;
  if (!hours || !minutes || !seconds || !hundredths) return std::nullopt;
  return TimeOfDay{*hours, *minutes, *seconds, *hundredths};
}

std::string TimeOfDayWithHundredths(TimeOfDay time) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", time.hours, time.minutes, time.seconds,
                time.hundredths);
  return text;
}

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
