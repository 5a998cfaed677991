// Kept apart from the rest of the window: the X headers define names such
// as None and Status as macros.

#include "surfaces/window/HostConnection.h"

#include <SDL_syswm.h>
#include <SDL_version.h>
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
#include <wayland-client.h>
#endif

#include "platform/Messages.h"
#include "platform/Process.h"

namespace orbivane::platform::window {
namespace {

constexpr std::string_view kLost = "the connection to the window system is lost";

#if defined(SDL_VIDEO_DRIVER_X11)
int EndAfterConnectionLoss(Display*) {
  EndAfterHostLoss(kLost);
}
#endif

// What SDL tells of the window system under window, when it is of kind.
[[maybe_unused]] bool SystemOf(SDL_Window* window, SDL_SYSWM_TYPE kind, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
         info.subsystem == kind;
}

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

void EndOnHostLoss() {
#if defined(SDL_VIDEO_DRIVER_X11)
  XSetIOErrorHandler(EndAfterConnectionLoss);
#endif
}

}  // namespace orbivane::platform::window
