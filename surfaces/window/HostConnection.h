#pragma once

// The window system connection under a window, for waiting on it directly
// and for living through its loss.

#include <SDL_video.h>

namespace orbivane::platform::window {

// The file descriptor of the X connection that serves window, or -1 when
// the window is not an X window.
int HostConnectionOf(SDL_Window* window);

// Whether the connection under window is gone for good (a Wayland
// compositor that went away), which is then said on standard error. A lost
// X connection is told by HostLost().
bool HostConnectionLost(SDL_Window* window);

// A lost X connection, SDL's under window (WatchHostConnection) or one of
// one's own (KeepOnHostLoss; display is an X Display*), is noted and said
// once instead of ending the process in the middle of a call: every later
// call on the connection does nothing, and HostLost() says so from then on,
// so that the program ends through its end sequence as after a hang-up.
void WatchHostConnection(SDL_Window* window);
void KeepOnHostLoss(void* display);
// An X connection was lost.
bool HostLost();

}  // namespace orbivane::platform::window
