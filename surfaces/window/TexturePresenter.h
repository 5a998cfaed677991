#pragma once

// Shows the picture through an SDL renderer (a GPU's, as a rule): the
// rectangles that changed are converted into a streaming texture, and the
// renderer scales it into the window. Sharp scaling repeats pixels into a
// texture of a whole multiple of the picture's size, which the renderer
// then filters into the 4:3 rectangle. The notice line is a small texture
// of its own, copied over the picture.

#include <SDL_render.h>

#include <string>

#include "capture/picture/Picture.h"
#include "platform/ChangedArea.h"
#include "surfaces/window/Notice.h"
#include "surfaces/window/ProblemLog.h"
#include "surfaces/window/Scaling.h"

namespace orbivane::platform::window {

class TexturePresenter {
 public:
  explicit TexturePresenter(ScaleMode mode) : mode_(mode) {}
  TexturePresenter(const TexturePresenter&) = delete;
  TexturePresenter& operator=(const TexturePresenter&) = delete;
  ~TexturePresenter() { release(); }

  // notice: the line over the picture (code page 437 codes), empty for none.
  void present(SDL_Renderer* renderer, const IndexedSource& picture, const Palette& palette,
               const ChangesSince& changed, const std::string& notice, ProblemLog& problems);
  // The renderer's device was reset and took the textures with it.
  void forgetTexture();
  void release();

 private:
  enum class Prepared { Kept, Made, Missing };
  Prepared prepare(SDL_Renderer* renderer, SDL_Texture*& texture, int access, int width, int height,
                   SDL_ScaleMode scale, ProblemLog& problems);
  void convert(const IndexedSource& picture, const PixelRect& rect, ProblemLog& problems);
  void show(SDL_Renderer* renderer, const PixelRect& box, int pictureWidth, int pictureHeight,
            const std::string& notice, ProblemLog& problems);
  void showNotice(SDL_Renderer* renderer, const PixelRect& box, const std::string& notice,
                  ProblemLog& problems);

  ScaleMode mode_;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* repeated_ = nullptr;
  SDL_Texture* noticeTexture_ = nullptr;
  NoticeImage notice_;
  WindowColours colours_{};
  Palette shownPalette_{};
  bool fresh_ = true;
};

}  // namespace orbivane::platform::window
