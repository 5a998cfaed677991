#pragma once

// Which of SDL's video drivers the window is opened with: only the window
// system the environment names is tried, and a Wayland display is handed to
// SDL only when it has a keyboard (SDL 2.26 crashes on one without a seat).

#include <string>
#include <string_view>

namespace orbivane::platform::window {

struct VideoDriverChoice {
  // The driver to ask SDL for; empty: the one SDL_VIDEODRIVER asks for.
  std::string driver;
  // Why no window can be opened; empty when one can.
  std::string problem;
  // What the user is told of a driver they asked for that is not used.
  std::string note;
};

// What the Wayland display offers the window.
enum class WaylandSeat { Keyboard, NoKeyboard, Unreachable };

// Asks the Wayland display that WAYLAND_DISPLAY names (else the default
// one) whether one of its seats has a keyboard, on a connection of its own.
WaylandSeat ProbeWaylandSeat();

// The choice for SDL_VIDEODRIVER's value (asked, empty when unset) and the
// window systems that DISPLAY and WAYLAND_DISPLAY name. With both named X is
// taken, as SDL itself prefers. probe is called only when Wayland would be
// used.
VideoDriverChoice ChooseVideoDriver(std::string_view asked, bool xNamed, bool waylandNamed,
                                    WaylandSeat (*probe)());

}  // namespace orbivane::platform::window
