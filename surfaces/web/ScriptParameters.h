#pragma once

// The page's URL parameter that scripts a run, as the native program is
// scripted by redirecting its standard input:
//
//   keys=BYTES   the bytes a key poll reads, one per poll; the end of them
//                ends the program. Percent-encoded: %XX is the byte XX (hex),
//                any other character is its own byte, so "+" is the plus key.
//
// (The page turns its time parameter into the --time-of-day option.)
// Pure functions of the query string, so they are tested without a browser.

#include <optional>
#include <string>
#include <string_view>

namespace orbivane::platform::web {

// The raw (still encoded) value of name in a query such as "?a=1&keys=x%2B";
// nothing when name is absent. A name without "=" has the empty value.
std::optional<std::string_view> QueryValue(std::string_view query, std::string_view name);

// The bytes of a keys value. A "%" not followed by two hex digits stands
// for itself.
std::string DecodeKeyBytes(std::string_view encoded);

}  // namespace orbivane::platform::web
