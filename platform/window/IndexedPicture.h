#pragma once

// The picture of palette indices as SDL sees it, and where in the window it
// is shown.

#include <SDL_rect.h>
#include <SDL_surface.h>

#include "platform/picture/Picture.h"
#include "platform/window/ProblemLog.h"

namespace orbivane::platform::window {

// The largest 4:3 rectangle that fits the output, centred.
SDL_Rect Letterbox(int width, int height);

// Gives an 8-bit surface the picture's sixteen colours.
void SetSurfacePalette(SDL_Surface* surface, const Palette& palette);

// An SDL surface over the picture's own pixels, with the picture's palette.
class IndexedPicture {
 public:
  IndexedPicture() = default;
  IndexedPicture(const IndexedPicture&) = delete;
  IndexedPicture& operator=(const IndexedPicture&) = delete;
  ~IndexedPicture() { release(); }

  // Views picture, remaking the surface when the picture's size or storage
  // changed. False when SDL cannot.
  bool view(Picture& picture, ProblemLog& problems);
  SDL_Surface* surface() const { return surface_; }
  // The last view() changed the palette: every shown pixel is out of date.
  bool paletteChanged() const { return paletteChanged_; }
  void release();

 private:
  SDL_Surface* surface_ = nullptr;
  Palette shownPalette_{};
  bool paletteSet_ = false;
  bool paletteChanged_ = false;
};

}  // namespace orbivane::platform::window
