// Kept apart from the rest of the window: the X headers define names such
// as None and Status as macros.

#include "surfaces/window/HostConnection.h"

#include <SDL_syswm.h>
#include <SDL_version.h>

#include "platform/Process.h"

namespace orbivane::platform::window {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
int EndAfterConnectionLoss(Display*) {
  EndAfterHostLoss("the connection to the window system is lost");
}
#endif

}  // namespace

int HostConnectionOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    return ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
  return -1;
}

void EndOnHostLoss() {
#if defined(SDL_VIDEO_DRIVER_X11)
  XSetIOErrorHandler(EndAfterConnectionLoss);
#endif
}

}  // namespace orbivane::platform::window
