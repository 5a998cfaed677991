#pragma once

// The window system connection under a window, for waiting on it directly
// and for living through its loss.

#include <SDL_video.h>

namespace orbivane::platform::window {

// The file descriptor of the X connection that serves window, or -1 when
// the window is not an X window.
int HostConnectionOf(SDL_Window* window);

// A lost X connection, on window's connection or another opened for it
// (see KeepOnHostLoss), is noted and said once instead of ending the
// process in the middle of a call: every later call on the connection does
// nothing, and the window reports the host lost at its next pump, so the
// program ends through its end sequence as after a hang-up.
void WatchHostConnection(SDL_Window* window);
// The same for a connection of one's own; display is an X Display*.
void KeepOnHostLoss(void* display);
// The window system has gone.
bool HostLost();

}  // namespace orbivane::platform::window
