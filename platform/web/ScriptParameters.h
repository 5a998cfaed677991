#pragma once

// The page's URL parameters that script a run, as the native program is
// scripted by redirecting its standard input and pinning its clock:
//
//   keys=BYTES   the bytes a key poll reads, one per poll; the end of them
//                ends the program. Percent-encoded: %XX is the byte XX (hex),
//                any other character is its own byte, so "+" is the plus key.
//   time=HH:MM:SS[.hh]   the time of day at start; the clock runs on from it.
//
// Pure functions of the query string, so they are tested without a browser.

#include <optional>
#include <string>
#include <string_view>

#include "platform/Clock.h"

namespace orbivane::platform::web {

// The raw (still encoded) value of name in a query such as "?a=1&keys=x%2B";
// nothing when name is absent. A name without "=" has the empty value.
std::optional<std::string_view> QueryValue(std::string_view query, std::string_view name);

// The bytes of a keys value. A "%" not followed by two hex digits stands
// for itself.
std::string DecodeKeyBytes(std::string_view encoded);

// A time of day written HH:MM:SS or HH:MM:SS.hh; nothing when it is not one.
std::optional<TimeOfDay> ParseTimeOfDay(std::string_view text);

// time, moved on by elapsed hundredths of a second, round the clock.
TimeOfDay AddHundredths(TimeOfDay time, long long elapsed);

}  // namespace orbivane::platform::web
