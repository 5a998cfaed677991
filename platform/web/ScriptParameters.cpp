/*
 * Turns text from a page's query string into values: QueryValue() finds a parameter by name, and
 * the others decode key bytes or work with a time of day. No state is kept between calls. The view
 * from QueryValue() points into the caller's query, which must outlive it.
 */
#include "platform/web/ScriptParameters.h"

namespace orbivane::platform::web {
namespace {

int HexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

// Two decimal digits at text[at]; -1 when they are not.
int TwoDigits(std::string_view text, std::size_t at) {
  if (at + 2 > text.size()) return -1;
  char high = text[at];
  char low = text[at + 1];
  if (high < '0' || high > '9' || low < '0' || low > '9') return -1;
  return (high - '0') * 10 + (low - '0');
}

constexpr long long kHundredthsPerDay = 24LL * 60 * 60 * 100;

}  // namespace

std::optional<std::string_view> QueryValue(std::string_view query, std::string_view name) {
  if (query.starts_with('?')) query.remove_prefix(1);
  while (!query.empty()) {
    std::size_t end = query.find('&');
    std::string_view pair = query.substr(0, end);
    // Moves on before the name is tested, so that a mismatch can simply continue. The first match
    // wins.
    query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
    std::size_t equals = pair.find('=');
    if (pair.substr(0, equals) != name) continue;
    return equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1);
  }
  return std::nullopt;
}

std::string DecodeKeyBytes(std::string_view encoded) {
  std::string bytes;
  for (std::size_t at = 0; at < encoded.size(); ++at) {
    // Both digits must lie inside the text: "x%2B" gives "x+", while a final "%4" is copied as it
    // stands.
    if (encoded[at] == '%' && at + 2 < encoded.size()) {
      int high = HexDigit(encoded[at + 1]);
      int low = HexDigit(encoded[at + 2]);
      if (high >= 0 && low >= 0) {
        bytes.push_back(static_cast<char>(high * 16 + low));
        at += 2;
        continue;
      }
    }
    bytes.push_back(encoded[at]);
  }
  return bytes;
}

std::optional<TimeOfDay> ParseTimeOfDay(std::string_view text) {
  if (text.size() != 8 && text.size() != 11) return std::nullopt;
  if (text[2] != ':' || text[5] != ':' || (text.size() == 11 && text[8] != '.')) {
    return std::nullopt;
  }
  // A field that is not two digits becomes -1, which the range test below rejects.
  TimeOfDay time{TwoDigits(text, 0), TwoDigits(text, 3), TwoDigits(text, 6),
                 text.size() == 11 ? TwoDigits(text, 9) : 0};
  if (time.hours < 0 || time.hours > 23 || time.minutes < 0 || time.minutes > 59 ||
      time.seconds < 0 || time.seconds > 59 || time.hundredths < 0) {
    return std::nullopt;
  }
  return time;
}

TimeOfDay AddHundredths(TimeOfDay time, long long elapsed) {
  // Reducing elapsed to less than a day first keeps the sum from overflowing. 23:59:59.50 plus 100
  // is 8,640,050, which wraps to 50, or 00:00:00.50.
  long long total = ((time.hours * 60LL + time.minutes) * 60 + time.seconds) * 100 +
                    time.hundredths + elapsed % kHundredthsPerDay;
  total %= kHundredthsPerDay;
  return {static_cast<int>(total / 360000), static_cast<int>(total / 6000 % 60),
          static_cast<int>(total / 100 % 60), static_cast<int>(total % 100)};
}

}  // namespace orbivane::platform::web
