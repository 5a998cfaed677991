// The floor for the window's cost: a minimal SDL2 program that moves a
// trail of 150 bouncing segments over a 640×350 picture of palette indices
// at the show's start speed (one segment every 3.83 ms), and at each
// display refresh converts and stretches only the changed rectangles, in
// one pass, straight into the window's framebuffer, handing exactly those
// to the window system. bench/window-measure.sh runs it beside the program.
//
// usage: orbivane_window_floor [SECONDS]

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "BouncingTrail.h"
#include "BresenhamWalk.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 350;
// A band yields at most one rectangle, as wide as its changes taken together. 350 rows make 43
// full bands and a last one of 6 rows.
constexpr int kBandRows = 8;
constexpr auto kSegmentTime = std::chrono::microseconds(3830);
constexpr auto kFrameTime = std::chrono::microseconds(16667);

struct Segment {
  int x1, y1, x2, y2;
};

// An untouched row has left 640 and right 0, an empty span that leaves the minimum and maximum
// over a band unaffected.
struct Plane {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kWidth * kHeight, 0);
  // The changed columns [left, right) of each row.
  std::array<int, kHeight> left{};
  std::array<int, kHeight> right{};

  // With left merely zeroed, a row's first change would stretch its span back to column 0.
  Plane() { forget(); }
  void forget() {
    left.fill(kWidth);
    right.fill(0);
  }
  // There is no range check: x and y must lie on the picture, which holds because BouncingTrail
  // turns its points back inside it.
  void set(int x, int y, std::uint8_t colour) {
    std::uint8_t& pixel = pixels[static_cast<std::size_t>(y * kWidth + x)];
    // A pixel that keeps its colour is no change and must not widen the span.
    if (pixel == colour) return;
    pixel = colour;
    left[static_cast<std::size_t>(y)] = std::min(left[static_cast<std::size_t>(y)], x);
    // The right end is exclusive: a lone change at column 10 gives [10, 11).
    right[static_cast<std::size_t>(y)] = std::max(right[static_cast<std::size_t>(y)], x + 1);
  }
  void line(Segment s, std::uint8_t colour) {
    orbivane::bench::BresenhamWalk(s, [&](int x, int y) { set(x, y, colour); });
  }
};

// The show's trail, drawn into the plane.
class Trail {
 public:
  void step(Plane& plane) {
    trail_.step([&](Segment s, std::uint8_t colour) { plane.line(s, colour); });
  }

 private:
  orbivane::bench::BouncingTrail<Segment> trail_;
};

}  // namespace

int main(int argc, char** argv) {
  // An argument that is not a number reads as 0, and the timed loop then does not run.
  double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
  // Asks SDL for a window surface without 3D acceleration; it has to be set before the surface is
  // obtained.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Rect usable{0, 0, 1440, 1080};
  SDL_GetDisplayUsableBounds(0, &usable);
  // A 4:3 window two thirds as high as the usable area: 1080 rows give 960×720.
  int height = usable.h * 2 / 3;
  int width = height * 4 / 3;
  SDL_Window* window = SDL_CreateWindow("ORBIVANE-FLOOR", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Surface* screen = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  // The loop below writes whole 32-bit pixels, so another pixel size cannot be used.
  if (screen == nullptr || screen->format->BytesPerPixel != 4) return 1;
  width = screen->w;
  height = screen->h;

  static const std::uint8_t kColours[16][3] = {
      {0x00, 0x00, 0xAA}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
  std::array<Uint32, 16> colours{};
  for (int i = 0; i < 16; ++i) {
    colours[static_cast<std::size_t>(i)] =
        SDL_MapRGB(screen->format, kColours[i][0], kColours[i][1], kColours[i][2]);
  }
  std::vector<int> columnOf(static_cast<std::size_t>(width));
  // The picture column shown at window column x: at width 960, column 3 shows 3 * 640 / 960 = 2.
  for (int x = 0; x < width; ++x) columnOf[static_cast<std::size_t>(x)] = x * kWidth / width;
  // The inverse of that mapping, rounded up: at width 960, picture column 1 first shows at window
  // column 2. One band's bottom is the next one's top, so they meet without gap or overlap.
  auto firstShowing = [](int source, int shown, int total) {
    return (source * shown + total - 1) / total;
  };

  Plane plane;
  Trail trail;
  // Fills the trail of 150 before the timing starts, so that the timed steps erase as well as
  // draw.
  for (int i = 0; i < 300; ++i) trail.step(plane);
  // The first frame: everything.
  plane.left.fill(0);
  plane.right.fill(kWidth);

  auto start = std::chrono::steady_clock::now();
  auto nextSegment = start;
  auto nextFrame = start;
  std::vector<SDL_Rect> shown;
  while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) return 0;
    }
    // Deadlines advance by a fixed amount from the start, so a late wake-up does not delay the
    // later ones.
    nextFrame += kFrameTime;
    std::this_thread::sleep_until(nextFrame);
    // Draws the segments that have fallen due: 16.667 ms at 3.83 ms apiece makes four or five in a
    // punctual frame.
    for (auto now = std::chrono::steady_clock::now(); nextSegment <= now;
         nextSegment += kSegmentTime) {
      trail.step(plane);
    }
    shown.clear();
    auto* pixels = static_cast<Uint32*>(screen->pixels);
    // SDL gives the pitch in bytes; the row pointer steps in 4-byte pixels.
    int pitch = screen->pitch / 4;
    for (int band = 0; band < kHeight; band += kBandRows) {
      int left = kWidth;
      int right = 0;
      for (int y = band; y < std::min(band + kBandRows, kHeight); ++y) {
        left = std::min(left, plane.left[static_cast<std::size_t>(y)]);
        right = std::max(right, plane.right[static_cast<std::size_t>(y)]);
      }
      if (right <= left) continue;
      int top = firstShowing(band, height, kHeight);
      int bottom = firstShowing(std::min(band + kBandRows, kHeight), height, kHeight);
      int x0 = firstShowing(left, width, kWidth);
      int x1 = firstShowing(right, width, kWidth);
      for (int y = top; y < bottom; ++y) {
        const std::uint8_t* from = plane.pixels.data() + (y * kHeight / height) * kWidth;
        Uint32* to = pixels + y * pitch;
        for (int x = x0; x < x1; ++x) to[x] = colours[from[columnOf[static_cast<std::size_t>(x)]]];
      }
      shown.push_back({x0, top, x1 - x0, bottom - top});
    }
    // The changes are in the framebuffer now, so the next frame starts with empty spans.
    plane.forget();
    if (!shown.empty()) {
      SDL_UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size()));
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
