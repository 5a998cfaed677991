#pragma once

// Shows the picture in a framebuffer of the window's, which the window
// system takes from shared memory: on X an image of the presenter's own,
// handed over without waiting for the copy, elsewhere the framebuffer SDL
// keeps for the window. An X window that another program made is drawn
// into through the presenter's image the same way. The rectangles of the
// picture that changed are converted and scaled in one pass straight into
// the framebuffer, and only
// the window pixels they cover are handed to the window system. The
// notice line is drawn over the picture in the same pass: only its place,
// and the place a line leaves, are redrawn for it.

#include <SDL_video.h>

#include <cstdint>
#include <string>
#include <vector>

#include "capture/picture/Picture.h"
#include "platform/ChangedArea.h"
#include "surfaces/window/Notice.h"
#include "surfaces/window/ProblemLog.h"
#include "surfaces/window/Scaling.h"
#include "surfaces/window/SharedImage.h"

namespace orbivane::platform::window {

class FramebufferPresenter {
 public:
  explicit FramebufferPresenter(ScaleMode mode) : mode_(mode) {}
  FramebufferPresenter(const FramebufferPresenter&) = delete;
  FramebufferPresenter& operator=(const FramebufferPresenter&) = delete;

  // changed: what changed in the picture since the last present; notice:
  // the line over it (code page 437 codes), empty for none.
  void present(SDL_Window* window, const IndexedSource& picture, const Palette& palette,
               const ChangesSince& changed, const std::string& notice, ProblemLog& problems);
  // Draws into window, an X window of the display named that the program
  // did not make; false when it cannot take the presenter's pixels.
  bool attach(const char* displayName, std::uint32_t window);
  // Into the window attached, whose size is width × height, without a notice.
  void present(int width, int height, const IndexedSource& picture, const Palette& palette,
               const ChangesSince& changed);
  // The next present redraws the whole window: it was exposed or resized.
  void redrawAll() { wholeFrameDue_ = true; }
  // Whether presents leave the window's SDL connection alone.
  bool presentsApart() const { return shared_.attached(); }
  // Needed before the window goes.
  void release();

 private:
  // A framebuffer to draw into, and its colours.
  struct Frame {
    PixelTarget target;
    int width = 0;
    int height = 0;
    bool fresh = false;  // it holds nothing shown before
    WindowColours colours{};
    std::uint32_t black = 0;
    std::uint32_t ink = 0;  // the notice's
    std::uint32_t paper = 0;
  };
  // False when the shared image cannot be had.
  bool presentShared(int width, int height, const IndexedSource& picture, const Palette& palette,
                     const ChangesSince& changed, const std::string& notice);
  void presentSurface(SDL_Window* window, const IndexedSource& picture, const Palette& palette,
                      const ChangesSince& changed, const std::string& notice, ProblemLog& problems);
  // Draws what must be redrawn into frame and lists it in shown_; false
  // when nothing is to be shown.
  bool draw(const Frame& frame, const IndexedSource& picture, const Palette& palette,
            const ChangesSince& changed, const std::string& notice);

  ScaleMode mode_;
  PictureScaler scaler_;
  NoticeImage notice_;
  SharedImage shared_;
  bool sharedTried_ = false;
  Palette shownPalette_{};
  SDL_Surface* shownScreen_ = nullptr;
  bool wholeFrameDue_ = true;
  std::vector<PixelRect> shown_;
  std::vector<SDL_Rect> shownSdl_;
};

}  // namespace orbivane::platform::window
