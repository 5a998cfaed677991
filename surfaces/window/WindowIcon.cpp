#include "surfaces/window/WindowIcon.h"

#include <SDL.h>

namespace orbivane::platform::window {

void ShowIcon(SDL_Window* window, const IconPicture& icon) {
  if (icon.rgba == nullptr || icon.width <= 0 || icon.height <= 0) return;
  // SDL only reads the pixels: the surface borrows them for the call.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba), icon.width,
                                         icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace orbivane::platform::window
