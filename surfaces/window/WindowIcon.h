#pragma once

// The window's icon: the program's own picture, compiled into the program.

#include <cstdint>

struct SDL_Window;

namespace orbivane::platform {

// width × height pixels, four bytes each (R, G, B, A), rows top down.
struct IconPicture {
  int width = 0;
  int height = 0;
  const std::uint8_t* rgba = nullptr;
};

// The program's icon, made at build time from a run of the program itself;
// empty in the first build, the one that draws the picture.
IconPicture ProgramIcon();

namespace window {

// Gives the window the icon; an empty icon leaves the window system's own.
void ShowIcon(SDL_Window* window, const IconPicture& icon);

}  // namespace window
}  // namespace orbivane::platform
