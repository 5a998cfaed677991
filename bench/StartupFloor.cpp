// The floor for the program's start: a minimal SDL2 program that opens a
// window of the program's size where the program opens its own, draws one
// blue frame into the window's framebuffer, and then ends at once or waits,
// blocked on its window system's connection, for a key. With --version it
// prints a line and ends before SDL starts: the cost of loading it alone.
// bench/startup-measure.sh runs it beside the program.
//
// usage: orbivane_start_floor [--version | --wait]

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

// The program's window: two thirds of the usable height, at 4:3.
int WindowHeight() {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return 700;
  return std::max(350, usable.h * 2 / 3);
}

void WaitForKey() {
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0) {
    if (event.type == SDL_KEYDOWN || event.type == SDL_QUIT) return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "--version") {
    std::puts("orbivane_start_floor 1");
    return 0;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  int height = WindowHeight();
  SDL_Window* window =
      SDL_CreateWindow("ORBIVANE-START-FLOOR", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       height * 4 / 3, height, SDL_WINDOW_RESIZABLE);
  SDL_Surface* frame = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (frame == nullptr) {
    std::fprintf(stderr, "cannot create the window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_FillRect(frame, nullptr, SDL_MapRGB(frame->format, 0, 0, 0xAA));
  SDL_UpdateWindowSurface(window);
  if (mode == "--wait") WaitForKey();
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
