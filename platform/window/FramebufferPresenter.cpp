/*
 * Scales an indexed-colour picture into an SDL window surface and has SDL show the pixels it
 * touched. present() checks the surface, finds the picture's box in it, then draws either
 * everything or the changed rectangles. shownScreen_, shownPalette_ and wholeFrameDue_ record what
 * the window last got; a surface that cannot be reached, used or locked makes the next present a
 * whole one, since changes were missed.
 */
#include "platform/window/FramebufferPresenter.h"

#include <SDL_surface.h>

namespace orbivane::platform::window {
namespace {

SDL_Rect ToSdl(const PixelRect& rect) {
  return {rect.left, rect.top, rect.width(), rect.height()};
}

// Converts the palette to the surface's own pixel format once per present, so that the scaler can
// write finished pixels.
WindowColours ColoursFor(const SDL_PixelFormat* format, const Palette& palette) {
  WindowColours colours{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    colours[i] = SDL_MapRGB(format, palette[i].red, palette[i].green, palette[i].blue);
  }
  return colours;
}

}  // namespace

// Writing memory that the window system has just read is the dearest part
// of a present, and the show changes a few lines of the picture at a time:
// only what changed is redone. A new palette, framebuffer or size redoes
// everything.
void FramebufferPresenter::present(SDL_Window* window, const IndexedSource& picture,
                                   const Palette& palette, const ChangedArea& changed,
                                   ProblemLog& problems) {
  SDL_Surface* screen = SDL_GetWindowSurface(window);  // remade by SDL after a resize
  if (screen == nullptr) {
    problems.note("cannot reach the window's framebuffer");
    wholeFrameDue_ = true;
    return;
  }
  if (screen->format->BytesPerPixel != 4) {
    problems.note("the window's framebuffer does not have 32-bit pixels");
    wholeFrameDue_ = true;
    return;
  }
  PixelRect box = PictureBox(screen->w, screen->h, picture.width, picture.height, mode_);
  if (box.empty() || picture.width <= 0 || picture.height <= 0) return;
  // A partial redraw builds on the pixels already in the surface, so each condition here is a way
  // for them to be out of date.
  bool whole = wholeFrameDue_ || screen != shownScreen_ || palette != shownPalette_ ||
               changed.whole() || !scaler_.laidOutFor(picture.width, picture.height, box, mode_);
  if (!whole && changed.empty()) return;
  if (!scaler_.laidOutFor(picture.width, picture.height, box, mode_)) {
    scaler_.layout(picture.width, picture.height, box, mode_);
  }
  if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) {
    problems.note("cannot write the window's framebuffer");
    wholeFrameDue_ = true;
    return;
  }
  WindowColours colours = ColoursFor(screen->format, palette);
  // SDL gives the pitch in bytes and the target counts pixels: a pitch of 2560 is 640 pixels a
  // line.
  PixelTarget target{static_cast<std::uint32_t*>(screen->pixels), screen->pitch / 4};
  shown_.clear();
  if (whole) {
    scaler_.draw(picture, colours, box, target);
  } else {
    for (const PixelRect& rect : changed.rectangles()) {
      // From picture pixels to the window pixels they cover.
      PixelRect area = scaler_.shownArea(rect);
      if (area.empty()) continue;
      scaler_.draw(picture, colours, area, target);
      shown_.push_back(ToSdl(area));
    }
  }
  if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
  if (whole) fillBorders(screen, box);
  int result =
      whole ? SDL_UpdateWindowSurface(window)
            : SDL_UpdateWindowSurfaceRects(window, shown_.data(), static_cast<int>(shown_.size()));
  if (result != 0) problems.note("cannot show the window's framebuffer");
  shownScreen_ = screen;
  shownPalette_ = palette;
  wholeFrameDue_ = false;
}

// The bars around the picture are black.
void FramebufferPresenter::fillBorders(SDL_Surface* screen, const PixelRect& box) {
  Uint32 black = SDL_MapRGB(screen->format, 0, 0, 0);
  // The side bars span only the box's height, so no bar overlaps another. A box of 640 by 400
  // centred in 800 by 600 leaves 100 rows above and below and 80 columns on each side.
  SDL_Rect bars[4] = {{0, 0, screen->w, box.top},
                      {0, box.bottom, screen->w, screen->h - box.bottom},
                      {0, box.top, box.left, box.height()},
                      {box.right, box.top, screen->w - box.right, box.height()}};
  SDL_FillRects(screen, bars, 4, black);
}

// Forgets the surface without freeing it, as it belongs to the window.
void FramebufferPresenter::release() {
  shownScreen_ = nullptr;
  wholeFrameDue_ = true;
}

}  // namespace orbivane::platform::window
