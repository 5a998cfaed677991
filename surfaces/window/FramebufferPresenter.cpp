#include "surfaces/window/FramebufferPresenter.h"

#include <SDL_surface.h>

#include <algorithm>

namespace orbivane::platform::window {
namespace {

SDL_Rect ToSdl(const PixelRect& rect) {
  return {rect.left, rect.top, rect.width(), rect.height()};
}

// The bars around the picture's box are black.
void FillBorders(const PixelTarget& target, int width, int height, const PixelRect& box,
                 std::uint32_t black) {
  const PixelRect bars[4] = {{0, 0, width, box.top},
                             {0, box.bottom, width, height},
                             {0, box.top, box.left, box.bottom},
                             {box.right, box.top, width, box.bottom}};
  for (const PixelRect& bar : bars) {
    for (int y = bar.top; y < bar.bottom; ++y) {
      std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
      std::fill(row + bar.left, row + bar.right, black);
    }
  }
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

void FramebufferPresenter::present(SDL_Window* window, const IndexedSource& picture,
                                   const Palette& palette, const ChangesSince& changed,
                                   const std::string& notice, ProblemLog& problems) {
  if (!sharedTried_) {
    sharedTried_ = true;
    shared_.attach(window);
  }
  int width = 0;
  int height = 0;
  if (shared_.attached()) SDL_GetWindowSizeInPixels(window, &width, &height);
  if (!shared_.attached() || !presentShared(width, height, picture, palette, changed, notice)) {
    presentSurface(window, picture, palette, changed, notice, problems);
  }
}

bool FramebufferPresenter::attach(const char* displayName, std::uint32_t window) {
  sharedTried_ = true;
  wholeFrameDue_ = true;
  return shared_.attach(displayName, window);
}

void FramebufferPresenter::present(int width, int height, const IndexedSource& picture,
                                   const Palette& palette, const ChangesSince& changed) {
  if (shared_.attached()) presentShared(width, height, picture, palette, changed, {});
}

// A server that cannot take the image (one on another machine, which
// offers shared memory all the same) is served through SDL from then on.
bool FramebufferPresenter::presentShared(int width, int height, const IndexedSource& picture,
                                         const Palette& palette, const ChangesSince& changed,
                                         const std::string& notice) {
  Frame frame;
  frame.width = width;
  frame.height = height;
  if (frame.width <= 0 || frame.height <= 0) return true;
  std::uint32_t* pixels = shared_.pixels(frame.width, frame.height, frame.fresh);
  if (pixels == nullptr) {
    shared_.release();
    wholeFrameDue_ = true;
    return false;
  }
  frame.target = {pixels, shared_.pitch()};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    frame.colours[i] = shared_.colour(palette[i].red, palette[i].green, palette[i].blue);
  }
  frame.black = shared_.colour(0, 0, 0);
  frame.ink = shared_.colour(kNoticeInk.red, kNoticeInk.green, kNoticeInk.blue);
  frame.paper = shared_.colour(kNoticePaper.red, kNoticePaper.green, kNoticePaper.blue);
  if (draw(frame, picture, palette, changed, notice)) shared_.show(shown_);
  return true;
}

void FramebufferPresenter::presentSurface(SDL_Window* window, const IndexedSource& picture,
                                          const Palette& palette, const ChangesSince& changed,
                                          const std::string& notice, ProblemLog& problems) {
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
  if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) {
    problems.note("cannot write the window's framebuffer");
    wholeFrameDue_ = true;
    return;
  }
  Frame frame;
  frame.target = {static_cast<std::uint32_t*>(screen->pixels), screen->pitch / 4};
  frame.width = screen->w;
  frame.height = screen->h;
  frame.fresh = screen != shownScreen_;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    frame.colours[i] =
        SDL_MapRGB(screen->format, palette[i].red, palette[i].green, palette[i].blue);
  }
  frame.black = SDL_MapRGB(screen->format, 0, 0, 0);
  frame.ink = SDL_MapRGB(screen->format, kNoticeInk.red, kNoticeInk.green, kNoticeInk.blue);
  frame.paper = SDL_MapRGB(screen->format, kNoticePaper.red, kNoticePaper.green, kNoticePaper.blue);
  bool drawn = draw(frame, picture, palette, changed, notice);
  if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
  shownScreen_ = screen;
  if (!drawn) return;
  shownSdl_.clear();
  for (const PixelRect& area : shown_) shownSdl_.push_back(ToSdl(area));
  if (SDL_UpdateWindowSurfaceRects(window, shownSdl_.data(), static_cast<int>(shownSdl_.size())) !=
      0) {
    problems.note("cannot show the window's framebuffer");
  }
}

// Writing memory that the window system has just read is the dearest part
// of a present, and the show changes a few lines of the picture at a time:
// only what changed is redone. A new palette, framebuffer or size redoes
// everything. The notice goes over the picture last, wherever the picture
// was drawn under it.
bool FramebufferPresenter::draw(const Frame& frame, const IndexedSource& picture,
                                const Palette& palette, const ChangesSince& changed,
                                const std::string& notice) {
  PixelRect box = PictureBox(frame.width, frame.height, picture.width, picture.height, mode_);
  if (box.empty() || picture.width <= 0 || picture.height <= 0) return false;
  bool laidOut = scaler_.laidOutFor(picture.width, picture.height, box, mode_);
  bool whole =
      wholeFrameDue_ || frame.fresh || palette != shownPalette_ || changed.whole() || !laidOut;
  PixelRect noticeLeft = notice_.place();
  bool noticeMoved = notice_.update(notice, box, frame.ink, frame.paper);
  if (!whole && changed.empty() && !noticeMoved) return false;
  if (!laidOut) scaler_.layout(picture.width, picture.height, box, mode_);
  shown_.clear();
  const PixelRect& noticePlace = notice_.place();
  if (whole) {
    scaler_.draw(picture, frame.colours, box, frame.target);
    FillBorders(frame.target, frame.width, frame.height, box, frame.black);
    notice_.drawInto(frame.target);
    shown_.push_back({0, 0, frame.width, frame.height});
  } else {
    for (const PixelRect& rect : changed.rectangles()) {
      PixelRect area = scaler_.shownArea(rect);
      if (area.empty()) continue;
      scaler_.draw(picture, frame.colours, area, frame.target);
      shown_.push_back(area);
    }
    // A box never changes without a whole redraw: the place left is inside it.
    if (noticeMoved && !noticeLeft.empty()) {
      scaler_.draw(picture, frame.colours, noticeLeft, frame.target);
      shown_.push_back(noticeLeft);
    }
    bool drawnUnder = std::ranges::any_of(
        shown_, [&noticePlace](const PixelRect& area) { return Overlap(area, noticePlace); });
    if (!noticePlace.empty() && (noticeMoved || drawnUnder)) {
      notice_.drawInto(frame.target);
      shown_.push_back(noticePlace);
    }
  }
  shownPalette_ = palette;
  wholeFrameDue_ = false;
  return !shown_.empty();
}

void FramebufferPresenter::release() {
  shared_.release();
  sharedTried_ = false;
  shownScreen_ = nullptr;
  wholeFrameDue_ = true;
}

}  // namespace orbivane::platform::window
