#pragma once

// The X window named to draw into, as the command line or a screensaver
// host names it. No X headers here: the options read it too.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace orbivane::platform::window {

// The root window of the default screen, or an X window by its id.
struct TargetWindow {
  bool root = false;
  std::uint32_t id = 0;  // when not the root
  friend bool operator==(const TargetWindow&, const TargetWindow&) = default;
};

// The ids of X resources have 29 bits.
inline constexpr std::uint32_t kLargestWindowId = (1u << 29) - 1;

// A window id as a screensaver host writes one: decimal, or hexadecimal
// after "0x"; nothing when text is not the id of an X resource.
inline std::optional<std::uint32_t> WindowIdNamed(std::string_view text) {
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  }
  std::uint32_t id = 0;
  const char* end = text.data() + text.size();
  auto [stop, problem] = std::from_chars(text.data(), end, id, base);
  if (text.empty() || problem != std::errc{} || stop != end || id == 0 || id > kLargestWindowId) {
    return std::nullopt;
  }
  return id;
}

// "window 0x1A00003", or "the root window".
inline std::string TargetWindowName(TargetWindow target) {
  if (target.root) return "the root window";
  char name[32];
  std::snprintf(name, sizeof name, "window 0x%X", static_cast<unsigned>(target.id));
  return name;
}

}  // namespace orbivane::platform::window
