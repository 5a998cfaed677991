#pragma once

// Shows the picture through an SDL renderer: converted into a streaming
// texture, which the renderer scales into the letterbox.

#include <SDL_render.h>

#include "platform/window/IndexedPicture.h"
#include "platform/window/ProblemLog.h"

namespace orbivane::platform::window {

class TexturePresenter {
 public:
  TexturePresenter() = default;
  TexturePresenter(const TexturePresenter&) = delete;
  TexturePresenter& operator=(const TexturePresenter&) = delete;
  ~TexturePresenter() { release(); }

  void present(SDL_Renderer* renderer, const IndexedPicture& picture, ProblemLog& problems);
  // The renderer's device was reset and took the texture with it.
  void forgetTexture() { texture_ = nullptr; }
  void release();

 private:
  bool prepareTexture(SDL_Renderer* renderer, int width, int height, ProblemLog& problems);
  SDL_Texture* texture_ = nullptr;
};

}  // namespace orbivane::platform::window
