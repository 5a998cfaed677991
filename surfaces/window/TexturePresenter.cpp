/*
 * Keeps a texture of the picture in window colours and has the renderer scale it. A present first
 * makes sure the texture fits the picture, then converts the changed rectangles, or everything
 * when the texture is new or the palette differs, and then draws picture and notice into a cleared
 * window. Textures are made on first need and again when their size changes. They belong to the
 * renderer, so release() has to come before the renderer is destroyed.
 */
#include "surfaces/window/TexturePresenter.h"

#include <algorithm>

namespace orbivane::platform::window {
namespace {

// Red 0xAA, green 0x55 and blue 0 give 0xFFAA5500.
std::uint32_t Xrgb(const Rgb& colour) {
  return 0xFF000000u | static_cast<std::uint32_t>(colour.red) << 16 |
         static_cast<std::uint32_t>(colour.green) << 8 | colour.blue;
}

}  // namespace

// Works on the caller's own pointer: a texture of the right size is kept with its contents, any
// other is replaced. After a failure the pointer is null, so the next call tries again. Made tells
// the caller that the texture has no contents yet.
TexturePresenter::Prepared TexturePresenter::prepare(SDL_Renderer* renderer, SDL_Texture*& texture,
                                                     int access, int width, int height,
                                                     SDL_ScaleMode scale, ProblemLog& problems) {
  int shownWidth = 0;
  int shownHeight = 0;
  if (texture != nullptr) SDL_QueryTexture(texture, nullptr, nullptr, &shownWidth, &shownHeight);
  if (texture != nullptr && shownWidth == width && shownHeight == height) return Prepared::Kept;
  if (texture != nullptr) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, access, width, height);
  if (texture == nullptr) {
    problems.note("cannot make the picture's texture");
    return Prepared::Missing;
  }
  SDL_SetTextureScaleMode(texture, scale);
  return Prepared::Made;
}

void TexturePresenter::convert(const IndexedSource& picture, const PixelRect& rect,
                               ProblemLog& problems) {
  // The rectangle must lie inside the picture, since it is used unclipped for both the lock and
  // the source reads.
  SDL_Rect area{rect.left, rect.top, rect.width(), rect.height()};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, &area, &pixels, &pitch) != 0) {
    problems.note("cannot fill the picture's texture");
    return;
  }
  for (int y = rect.top; y < rect.bottom; ++y) {
    const std::uint8_t* from =
        picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.pitch + rect.left;
    // The locked memory starts at the rectangle's corner, not the texture's, so rows count from
    // rect.top. SDL's pitch is in bytes, hence the step through a byte pointer.
    auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                static_cast<std::ptrdiff_t>(y - rect.top) * pitch);
    // The mask keeps the index within the sixteen colours.
    for (int x = 0; x < rect.width(); ++x) to[x] = colours_[from[x] & 0x0Fu];
  }
  SDL_UnlockTexture(texture_);
}

void TexturePresenter::present(SDL_Renderer* renderer, const IndexedSource& picture,
                               const Palette& palette, const ChangesSince& changed,
                               const std::string& notice, ProblemLog& problems) {
  Prepared prepared = prepare(renderer, texture_, SDL_TEXTUREACCESS_STREAMING, picture.width,
                              picture.height, SDL_ScaleModeNearest, problems);
  // An empty picture ends here too, as SDL makes no texture without width or height; show() can
  // therefore divide by the picture's size.
  if (prepared == Prepared::Missing) return;
  if (prepared == Prepared::Made) fresh_ = true;
  // The texture holds converted colours, not indices, so a new palette makes every pixel stale.
  // This has to be worked out before shownPalette_ is updated below.
  bool whole = fresh_ || palette != shownPalette_ || changed.whole();
  if (palette != shownPalette_) {
    for (std::size_t i = 0; i < palette.size(); ++i) colours_[i] = Xrgb(palette[i]);
    shownPalette_ = palette;
  }
  if (whole) {
    convert(picture, {0, 0, picture.width, picture.height}, problems);
  } else {
    for (const PixelRect& rect : changed.rectangles()) convert(picture, rect, problems);
  }
  fresh_ = false;

  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
    problems.note("cannot measure the window");
    return;
  }
  show(renderer, PictureBox(width, height, picture.width, picture.height, mode_), picture.width,
       picture.height, notice, problems);
}

void TexturePresenter::show(SDL_Renderer* renderer, const PixelRect& box, int pictureWidth,
                            int pictureHeight, const std::string& notice, ProblemLog& problems) {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer);
  SDL_Rect to{box.left, box.top, box.width(), box.height()};
  SDL_Texture* shown = texture_;
  if (mode_ == ScaleMode::Sharp && SDL_RenderTargetSupported(renderer)) {
    // A 320x200 picture in a 1440x1080 box repeats 4 times across and 5 down, giving a 1280x1000
    // texture that is then filtered up to the box. A box smaller than the picture would give 0, so
    // at least 1 is used.
    int across = std::max(1, box.width() / pictureWidth);
    int down = std::max(1, box.height() / pictureHeight);
    // If either step fails, shown stays the plain texture, which is scaled with nearest sampling
    // instead.
    if (prepare(renderer, repeated_, SDL_TEXTUREACCESS_TARGET, across * pictureWidth,
                down * pictureHeight, SDL_ScaleModeLinear, problems) != Prepared::Missing &&
        SDL_SetRenderTarget(renderer, repeated_) == 0) {
      SDL_RenderCopy(renderer, texture_, nullptr, nullptr);
      // Back to the window before the final copy, which would otherwise land in the texture.
      SDL_SetRenderTarget(renderer, nullptr);
      shown = repeated_;
    }
  }
  SDL_RenderCopy(renderer, shown, nullptr, &to);
  showNotice(renderer, box, notice, problems);
  SDL_RenderPresent(renderer);
}

void TexturePresenter::showNotice(SDL_Renderer* renderer, const PixelRect& box,
                                  const std::string& notice, ProblemLog& problems) {
  bool changed = notice_.update(notice, box, Xrgb(kNoticeInk), Xrgb(kNoticePaper));
  const PixelRect& place = notice_.place();
  if (place.empty()) return;
  Prepared prepared = prepare(renderer, noticeTexture_, SDL_TEXTUREACCESS_STATIC, place.width(),
                              place.height(), SDL_ScaleModeNearest, problems);
  if (prepared == Prepared::Missing) return;
  // An unchanged notice in a kept texture needs no new upload.
  if ((changed || prepared == Prepared::Made) &&
      SDL_UpdateTexture(noticeTexture_, nullptr, notice_.pixels().data(),
                        place.width() * static_cast<int>(sizeof(std::uint32_t))) != 0) {
    problems.note("cannot fill the notice's texture");
    return;
  }
  SDL_Rect to{place.left, place.top, place.width(), place.height()};
  SDL_RenderCopy(renderer, noticeTexture_, nullptr, &to);
}

// Drops the pointers without destroying anything, and makes the next present convert the whole
// picture.
void TexturePresenter::forgetTexture() {
  texture_ = nullptr;
  repeated_ = nullptr;
  noticeTexture_ = nullptr;
  fresh_ = true;
}

void TexturePresenter::release() {
  for (SDL_Texture* texture : {texture_, repeated_, noticeTexture_}) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
  }
  // With the pointers null, a second release, such as the destructor's, does nothing.
  forgetTexture();
}

}  // namespace orbivane::platform::window
