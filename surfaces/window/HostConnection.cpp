// Kept apart from the rest of the window: the X headers define names such
// as None and Status as macros.

#include "surfaces/window/HostConnection.h"

#include <SDL_syswm.h>
#include <SDL_version.h>
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
#include <dlfcn.h>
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

#if defined(SDL_VIDEO_DRIVER_WAYLAND)
// libdecor's plugins (0.1.1, as Debian 12 has them) begin each dispatch by
// dispatching until wl_display_prepare_read succeeds. On a connection that
// failed with events still queued it never does, since a failed display
// dispatches nothing, and the plugin spins inside SDL's event pump for good:
// the compositor's end is never seen. The program's own
// wl_display_prepare_read, which the plugins' calls reach first (the
// executable exports it), prepares a failed display's read on an empty queue
// of its own instead. The plugin then goes on to its flush, which fails and
// ends its dispatch, and SDL reports the loss as a quit. A working display
// gets the library's own answer.
extern "C" int wl_display_prepare_read(wl_display* display) {
  static const auto library =
      reinterpret_cast<int (*)(wl_display*)>(dlsym(RTLD_NEXT, "wl_display_prepare_read"));
  if (wl_display_get_error(display) == 0) return library(display);
  wl_event_queue* empty = wl_display_create_queue(display);
  if (empty == nullptr) return library(display);
  // The read is the display's: the queue is only asked whether it is empty.
  int prepared = wl_display_prepare_read_queue(display, empty);
  wl_event_queue_destroy(empty);
  return prepared;
}
#endif
