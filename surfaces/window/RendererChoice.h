#pragma once

// How the window draws: through an SDL renderer on a real GPU, or straight
// into the window's own framebuffer.

#include <SDL_render.h>
#include <SDL_video.h>

#include <string>

namespace orbivane::platform::window {

// The renderer a new window should draw with, or null when the window's own
// framebuffer is drawn into. SDL_RENDER_DRIVER, when the user sets it,
// decides. A renderer that cannot be made either way is noted in problem
// (empty when there was none).
SDL_Renderer* ChooseRenderer(SDL_Window* window, std::string& problem);

// The renderer's name as SDL gives it, or "framebuffer" for none.
std::string RendererName(SDL_Renderer* renderer);

}  // namespace orbivane::platform::window
