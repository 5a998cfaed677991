/*
 * Settles which video driver SDL is to use before SDL starts, from what the user asked for, the
 * window systems named and a probe of the Wayland seat; an empty choice leaves SDL's own reading
 * in force.
 */
#include "surfaces/window/VideoDriver.h"

#include <algorithm>
#include <cctype>

namespace orbivane::platform::window {
namespace {

// What keeps a Wayland display from being used.
std::string Obstacle(WaylandSeat seat) {
  return seat == WaylandSeat::Unreachable ? "cannot open a window: no Wayland display answers"
                                          : "no keyboard on this Wayland display";
}

bool SameLetters(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// SDL_VIDEODRIVER is a driver's name, or names to try in turn between
// commas; SDL reads them regardless of case.
bool AsksForWayland(std::string_view asked) {
  // "x11,Wayland" takes two turns: "x11" fails, then the rest after the comma matches. Without a
  // comma the rest becomes empty, which ends the loop.
  while (!asked.empty()) {
    std::size_t comma = asked.find(',');
    if (SameLetters(asked.substr(0, comma), "wayland")) return true;
    asked = comma == std::string_view::npos ? std::string_view() : asked.substr(comma + 1);
  }
  return false;
}

}  // namespace

VideoDriverChoice ChooseVideoDriver(std::string_view asked, bool xNamed, bool waylandNamed,
                                    WaylandSeat (*probe)()) {
  if (!asked.empty()) {
    if (!AsksForWayland(asked)) return {};
    WaylandSeat seat = probe();
    if (seat == WaylandSeat::Keyboard) return {};
    // A Wayland display that cannot be used is given up for X when X is named; without X the same
    // obstacle becomes the problem.
    if (xNamed) return {"x11", "", Obstacle(seat) + ": the window opens on X instead"};
    return {"", Obstacle(seat), ""};
  }
  if (xNamed) return {"x11", "", ""};
  if (!waylandNamed) {
    return {"", "cannot open a window: neither DISPLAY nor WAYLAND_DISPLAY is set", ""};
  }
  WaylandSeat seat = probe();
  if (seat == WaylandSeat::Keyboard) return {"wayland", "", ""};
  return {"", Obstacle(seat), ""};
}

}  // namespace orbivane::platform::window
