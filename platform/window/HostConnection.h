#pragma once

// The window system connection under a window, for waiting on it directly.

#include <SDL_video.h>

namespace orbivane::platform::window {

// The file descriptor of the X connection that serves window, or -1 when
// the window is not an X window.
int HostConnectionOf(SDL_Window* window);

}  // namespace orbivane::platform::window
