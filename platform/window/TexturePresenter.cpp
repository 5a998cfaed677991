/*
 * Converts the indexed picture into a streaming texture and has the renderer scale that into the
 * 4:3 box. The texture is kept between calls and remade only when the picture's size changes or it
 * was released or forgotten. present() reads the surface at once, so IndexedPicture::view() must
 * have succeeded before it.
 */
#include "platform/window/TexturePresenter.h"

namespace orbivane::platform::window {

bool TexturePresenter::prepareTexture(SDL_Renderer* renderer, int width, int height,
                                      ProblemLog& problems) {
  int textureWidth = 0;
  int textureHeight = 0;
  if (texture_ != nullptr)
    SDL_QueryTexture(texture_, nullptr, nullptr, &textureWidth, &textureHeight);
  if (texture_ != nullptr && textureWidth == width && textureHeight == height) return true;
  release();
  texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  if (texture_ == nullptr) {
    problems.note("cannot make the picture's texture");
    return false;
  }
  // Nearest scaling keeps the picture's pixels hard-edged instead of smoothing them.
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  return true;
}

void TexturePresenter::present(SDL_Renderer* renderer, const IndexedPicture& picture,
                               ProblemLog& problems) {
  SDL_Surface* indexed = picture.surface();
  if (!prepareTexture(renderer, indexed->w, indexed->h, problems)) return;
  SDL_Surface* target = nullptr;
  if (SDL_LockTextureToSurface(texture_, nullptr, &target) != 0) {
    problems.note("cannot fill the picture's texture");
    return;
  }
  // SDL converts through the palette.
  if (SDL_BlitSurface(indexed, nullptr, target, nullptr) != 0) problems.note("cannot convert");
  // Unlocking also ends the life of target, and it has to happen even when the blit failed.
  SDL_UnlockTexture(texture_);

  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
    problems.note("cannot measure the window");
    return;
  }
  SDL_Rect box = Letterbox(width, height);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
  // Paints the bars beside the box, which the copy does not cover.
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture_, nullptr, &box);
  SDL_RenderPresent(renderer);
}

void TexturePresenter::release() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  // Lets a later release(), such as the destructor's, find nothing to destroy.
  texture_ = nullptr;
}

}  // namespace orbivane::platform::window
