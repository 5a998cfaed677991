#include "platform/window/FramebufferPresenter.h"

#include <cstring>

namespace orbivane::platform::window {
namespace {

// Rows closer than this are redrawn as one band, so a present hands the
// window system a few rectangles rather than many thin ones.
constexpr int kBandGap = 8;

// Makes surface an 8-bit surface of the given size unless it is one.
bool Remake(SDL_Surface*& surface, int width, int height, bool& remade) {
  if (surface != nullptr && surface->w == width && surface->h == height) return true;
  SDL_FreeSurface(surface);
  surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
  remade = true;
  return surface != nullptr;
}

}  // namespace

std::vector<RowBand> ChangedRows(const std::vector<std::uint8_t>& now,
                                 const std::vector<std::uint8_t>& before, int width, int height) {
  std::vector<RowBand> bands;
  auto rowBytes = static_cast<std::size_t>(width);
  for (int y = 0; y < height; ++y) {
    std::size_t at = static_cast<std::size_t>(y) * rowBytes;
    if (std::memcmp(now.data() + at, before.data() + at, rowBytes) == 0) continue;
    if (!bands.empty() && y - bands.back().last < kBandGap) {
      bands.back().last = y + 1;
    } else {
      bands.push_back({y, y + 1});
    }
  }
  return bands;
}

// The picture is stretched across, its rows repeated down, and the result
// converted into the framebuffer through the palette by SDL. Stretching only
// across halves the work of a full nearest-neighbour stretch (a picture row
// stands for two framebuffer rows or more in any window taller than the
// picture), and the indices are moved at a byte a pixel until the one
// conversion writes the framebuffer. Only the rows that changed since the
// last present are redone and handed to the window system: writing memory
// that the window system has just read is the dearest part of a present,
// and the show changes a few lines of the picture at a time.
void FramebufferPresenter::present(SDL_Window* window, const Picture& picture,
                                   const IndexedPicture& indexed, ProblemLog& problems) {
  if (indexed.paletteChanged()) wholeFrameDue_ = true;
  SDL_Surface* screen = SDL_GetWindowSurface(window);  // remade by SDL after a resize
  if (screen == nullptr) {
    problems.note("cannot reach the window's framebuffer");
    return;
  }
  SDL_Rect box = Letterbox(screen->w, screen->h);
  if (box.w <= 0 || box.h <= 0) return;
  bool remade = false;
  if (!prepareSurfaces(box, picture.height, remade)) {
    problems.note("cannot make the picture's surfaces");
    return;
  }
  bool whole = wholeFrameDue_ || remade || screen != shownScreen_ ||
               shownPixels_.size() != picture.pixels.size();
  std::vector<RowBand> bands =
      whole ? std::vector<RowBand>{{0, picture.height}}
            : ChangedRows(picture.pixels, shownPixels_, picture.width, picture.height);
  if (bands.empty()) return;
  if (whole) fillBorders(screen, box, picture.palette);

  std::vector<SDL_Rect> shown;
  for (const RowBand& band : bands) {
    if (!redoBand(band, box, indexed.surface(), picture.width, picture.height, screen, shown,
                  problems)) {
      return;
    }
  }
  int result =
      whole ? SDL_UpdateWindowSurface(window)
            : SDL_UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size()));
  if (result != 0) problems.note("cannot show the window's framebuffer");
  shownPixels_ = picture.pixels;
  shownScreen_ = screen;
  wholeFrameDue_ = false;
}

bool FramebufferPresenter::prepareSurfaces(const SDL_Rect& box, int pictureHeight, bool& remade) {
  return Remake(widened_, box.w, pictureHeight, remade) && Remake(stretched_, box.w, box.h, remade);
}

// The whole window is redrawn: the stretched picture takes the palette, and
// the bars beside or above and below the letterbox are painted black.
void FramebufferPresenter::fillBorders(SDL_Surface* screen, const SDL_Rect& box,
                                       const Palette& palette) {
  SetSurfacePalette(stretched_, palette);
  Uint32 black = SDL_MapRGB(screen->format, 0, 0, 0);
  SDL_Rect bars[2] = {{0, 0, box.x, screen->h},
                      {box.x + box.w, 0, screen->w - box.x - box.w, screen->h}};
  if (box.w == screen->w) {
    bars[0] = {0, 0, screen->w, box.y};
    bars[1] = {0, box.y + box.h, screen->w, screen->h - box.y - box.h};
  }
  SDL_FillRects(screen, bars, 2, black);
}

// Stretches the band's picture rows into the framebuffer rows that show
// them, and adds that rectangle of the window to shown.
bool FramebufferPresenter::redoBand(const RowBand& band, const SDL_Rect& box, SDL_Surface* indexed,
                                    int pictureWidth, int pictureHeight, SDL_Surface* screen,
                                    std::vector<SDL_Rect>& shown, ProblemLog& problems) {
  // Whole rows, so that every band is stretched exactly as a whole frame is.
  SDL_Rect rows{0, band.first, pictureWidth, band.last - band.first};
  SDL_Rect wide{0, band.first, box.w, band.last - band.first};
  if (SDL_SoftStretch(indexed, &rows, widened_, &wide) != 0) {
    problems.note("cannot stretch the picture");
    return false;
  }
  // The framebuffer rows y that show picture rows of the band: those with
  // first <= y * height / box.h < last.
  int top = (band.first * box.h + pictureHeight - 1) / pictureHeight;
  int bottom = (band.last * box.h + pictureHeight - 1) / pictureHeight;
  if (bottom <= top) return true;
  const auto* wideRows = static_cast<const std::uint8_t*>(widened_->pixels);
  auto* tallRows = static_cast<std::uint8_t*>(stretched_->pixels);
  auto rowBytes = static_cast<std::size_t>(box.w);
  for (int y = top; y < bottom; ++y) {
    int from = y * pictureHeight / box.h;
    std::memcpy(tallRows + static_cast<std::ptrdiff_t>(y) * stretched_->pitch,
                wideRows + static_cast<std::ptrdiff_t>(from) * widened_->pitch, rowBytes);
  }
  SDL_Rect part{0, top, box.w, bottom - top};
  SDL_Rect onScreen{box.x, box.y + top, box.w, bottom - top};
  // SDL converts through the palette.
  if (SDL_BlitSurface(stretched_, &part, screen, &onScreen) != 0) {
    problems.note("cannot convert the picture");
    return false;
  }
  shown.push_back({box.x, box.y + top, box.w, bottom - top});
  return true;
}

void FramebufferPresenter::release() {
  for (SDL_Surface** surface : {&widened_, &stretched_}) {
    SDL_FreeSurface(*surface);
    *surface = nullptr;
  }
  shownPixels_.clear();
  shownScreen_ = nullptr;
  wholeFrameDue_ = true;
}

}  // namespace orbivane::platform::window
