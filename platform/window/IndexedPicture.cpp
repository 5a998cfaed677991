/*
 * Wraps a picture's index bytes in an SDL surface that shares their memory, and works out the 4:3
 * box the picture is shown in. The surface points into the picture's storage, so view() has to run
 * again after that storage moves or changes size and before surface() is next used.
 */
#include "platform/window/IndexedPicture.h"

#include <SDL_pixels.h>

namespace orbivane::platform::window {

SDL_Rect Letterbox(int width, int height) {
  SDL_Rect box{0, 0, width, height};
  // Cross-multiplying compares the shape with 4:3 without fractions: 1920 by 1080 gives 5760 >
  // 4320, so the box is 1440 wide and starts at x 240.
  if (width * 3 > height * 4) {
    box.w = height * 4 / 3;
    box.x = (width - box.w) / 2;
  } else {
    box.h = width * 3 / 4;
    box.y = (height - box.h) / 2;
  }
  return box;
}

void SetSurfacePalette(SDL_Surface* surface, const Palette& palette) {
  SDL_Color colours[16];
  for (std::size_t i = 0; i < palette.size(); ++i) {
    colours[i] = {palette[i].red, palette[i].green, palette[i].blue, SDL_ALPHA_OPAQUE};
  }
  SDL_SetPaletteColors(surface->format->palette, colours, 0, 16);
}

bool IndexedPicture::view(Picture& picture, ProblemLog& problems) {
  paletteChanged_ = false;
  if (surface_ == nullptr || surface_->w != picture.width || surface_->h != picture.height ||
      surface_->pixels != picture.pixels.data()) {
    // This also clears paletteSet_, so the new surface gets its colours even when they equal
    // shownPalette_.
    release();
    surface_ =
        SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels.data(), picture.width, picture.height, 8,
                                           picture.width, SDL_PIXELFORMAT_INDEX8);
    if (surface_ == nullptr) {
      problems.note("cannot view the picture");
      return false;
    }
  }
  if (!paletteSet_ || picture.palette != shownPalette_) {
    SetSurfacePalette(surface_, picture.palette);
    shownPalette_ = picture.palette;
    paletteSet_ = true;
    paletteChanged_ = true;
  }
  return true;
}

void IndexedPicture::release() {
  SDL_FreeSurface(surface_);
  surface_ = nullptr;
  paletteSet_ = false;
}

}  // namespace orbivane::platform::window
