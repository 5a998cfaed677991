// The question a Wayland display is asked before SDL is given it: the
// compositor's globals are listed, and each seat says what it has.

#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "surfaces/window/VideoDriver.h"

namespace orbivane::platform::window {
namespace {

struct Seats {
  std::vector<wl_seat*> bound;
  bool keyboard = false;
};

void Capabilities(void* data, wl_seat*, std::uint32_t capabilities) {
  if (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) static_cast<Seats*>(data)->keyboard = true;
}

void Name(void*, wl_seat*, const char*) {}

constexpr wl_seat_listener kSeatListener = {Capabilities, Name};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
  if (std::strcmp(interface, wl_seat_interface.name) != 0) return;
  auto* seats = static_cast<Seats*>(data);
  // Version 1 has the capabilities, all that is asked.
  auto* seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  if (seat == nullptr) return;
  wl_seat_add_listener(seat, &kSeatListener, seats);
  seats->bound.push_back(seat);
}

void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistryListener = {Global, GlobalRemove};

}  // namespace

WaylandSeat ProbeWaylandSeat() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return WaylandSeat::Unreachable;
  Seats seats;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &seats);
  // The first round trip lists the globals, the second the seats' answers.
  bool answered = wl_display_roundtrip(display) >= 0 && wl_display_roundtrip(display) >= 0;
  for (wl_seat* seat : seats.bound) wl_seat_destroy(seat);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  if (!answered) return WaylandSeat::Unreachable;
  return seats.keyboard ? WaylandSeat::Keyboard : WaylandSeat::NoKeyboard;
}

}  // namespace orbivane::platform::window
