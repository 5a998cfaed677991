// Kept apart from the rest of the window: the X headers define names such
// as None and Status as macros.

#include "surfaces/window/HostConnection.h"

#include <SDL_syswm.h>
#include <SDL_version.h>
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
#include <wayland-client.h>
#endif

#include "platform/Messages.h"

namespace orbivane::platform::window {
namespace {

constexpr std::string_view kLost = "the connection to the window system is lost";

bool hostLost = false;

// What SDL tells of the window system under window, when it is of kind.
[[maybe_unused]] bool SystemOf(SDL_Window* window, SDL_SYSWM_TYPE kind, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
         info.subsystem == kind;
}

#if defined(SDL_VIDEO_DRIVER_X11)
int NoteConnectionLoss(Display*) {
  if (!hostLost) Say(kLost);
  hostLost = true;
  return 0;
}

// Xlib would end the process here; returning leaves the connection dead
// and every call on it a no-op.
void LiveOn(Display*, void*) {}
#endif

}  // namespace

int HostConnectionOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  if (SystemOf(window, SDL_SYSWM_X11, info)) return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}

bool HostConnectionLost(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  SDL_SysWMinfo info;
  if (SystemOf(window, SDL_SYSWM_WAYLAND, info) &&
      wl_display_get_error(info.info.wl.display) != 0) {
    Say(kLost);
    return true;
  }
#else
  (void)window;
#endif
  return false;
}

void WatchHostConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  if (SystemOf(window, SDL_SYSWM_X11, info)) KeepOnHostLoss(info.info.x11.display);
#else
  (void)window;
#endif
}

void KeepOnHostLoss(void* display) {
#if defined(SDL_VIDEO_DRIVER_X11)
  XSetIOErrorHandler(NoteConnectionLoss);
  XSetIOErrorExitHandler(static_cast<Display*>(display), LiveOn, nullptr);
#else
  (void)display;
#endif
}

bool HostLost() {
  return hostLost;
}

}  // namespace orbivane::platform::window
