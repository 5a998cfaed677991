#pragma once

// Shows the picture in the window's own framebuffer, which the window system
// takes from shared memory. The rectangles of the picture that changed are
// converted and scaled in one pass straight into the framebuffer, and only
// the window pixels they cover are handed to the window system.

#include <SDL_video.h>

#include <vector>

#include "platform/ChangedArea.h"
#include "platform/picture/Picture.h"
#include "platform/window/ProblemLog.h"
#include "platform/window/Scaling.h"

namespace orbivane::platform::window {

class FramebufferPresenter {
 public:
  explicit FramebufferPresenter(ScaleMode mode) : mode_(mode) {}
  FramebufferPresenter(const FramebufferPresenter&) = delete;
  FramebufferPresenter& operator=(const FramebufferPresenter&) = delete;

  // changed: what changed in the picture since the last present.
  void present(SDL_Window* window, const IndexedSource& picture, const Palette& palette,
               const ChangedArea& changed, ProblemLog& problems);
  // The next present redraws the whole window: it was exposed or resized.
  void redrawAll() { wholeFrameDue_ = true; }
  void release();

 private:
  void fillBorders(SDL_Surface* screen, const PixelRect& box);

  ScaleMode mode_;
  PictureScaler scaler_;
  Palette shownPalette_{};
  SDL_Surface* shownScreen_ = nullptr;
  bool wholeFrameDue_ = true;
  std::vector<SDL_Rect> shown_;
};

}  // namespace orbivane::platform::window
