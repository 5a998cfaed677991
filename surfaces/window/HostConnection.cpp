// Kept apart from the rest of the window: the X headers define names such
// as None and Status as macros.

#include "surfaces/window/HostConnection.h"

#include <SDL_syswm.h>
#include <SDL_version.h>

#include "platform/Messages.h"

namespace orbivane::platform::window {
namespace {

bool hostLost = false;

#if defined(SDL_VIDEO_DRIVER_X11)
Display* X11DisplayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  return info.info.x11.display;
}

// Xlib would end the process here; returning leaves the connection dead
// and every call on it a no-op.
void LiveOn(Display*, void*) {}

int NoteConnectionLoss(Display*) {
  if (!hostLost) Say("the connection to the window system is lost");
  hostLost = true;
  return 0;
}
#endif

}  // namespace

int HostConnectionOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (Display* display = X11DisplayOf(window)) return ConnectionNumber(display);
#else
  (void)window;
#endif
  return -1;
}

void WatchHostConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  XSetIOErrorHandler(NoteConnectionLoss);
  if (Display* display = X11DisplayOf(window)) KeepOnHostLoss(display);
#else
  (void)window;
#endif
}

void KeepOnHostLoss(void* display) {
#if defined(SDL_VIDEO_DRIVER_X11)
  XSetIOErrorExitHandler(static_cast<Display*>(display), LiveOn, nullptr);
#else
  (void)display;
#endif
}

bool HostLost() {
  return hostLost;
}

}  // namespace orbivane::platform::window
