#pragma once

// The window system connection under a window, for waiting on it directly
// and for ending well when it is lost.

#include <SDL_video.h>

namespace orbivane::platform::window {

// The file descriptor of the X connection that serves window, or -1 when
// the window is not an X window.
int HostConnectionOf(SDL_Window* window);

// Whether the connection under window is gone for good (a Wayland
// compositor that went away), which is then said on standard error. A lost
// X connection never gets this far: see EndOnHostLoss.
bool HostConnectionLost(SDL_Window* window);

// A lost X connection ends the process as a hang-up does (the run time's
// last steps first) instead of through Xlib's own end.
void EndOnHostLoss();

}  // namespace orbivane::platform::window
