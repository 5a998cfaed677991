#pragma once

// Shows the picture in the window's own framebuffer, which the window system
// takes from shared memory: stretched by SDL, converted through the palette,
// and only the rows that changed since the last present redone.

#include <SDL_video.h>

#include <cstdint>
#include <vector>

#include "platform/window/IndexedPicture.h"
#include "platform/window/ProblemLog.h"

namespace orbivane::platform::window {

// Picture rows [first, last).
struct RowBand {
  int first = 0;
  int last = 0;
};

// The rows of now that differ from before, both width × height pictures,
// joined into bands where they lie close together.
std::vector<RowBand> ChangedRows(const std::vector<std::uint8_t>& now,
                                 const std::vector<std::uint8_t>& before, int width, int height);

class FramebufferPresenter {
 public:
  FramebufferPresenter() = default;
  FramebufferPresenter(const FramebufferPresenter&) = delete;
  FramebufferPresenter& operator=(const FramebufferPresenter&) = delete;
  ~FramebufferPresenter() { release(); }

  void present(SDL_Window* window, const Picture& picture, const IndexedPicture& indexed,
               ProblemLog& problems);
  // The next present redraws the whole window: it was exposed or resized,
  // or the palette changed.
  void redrawAll() { wholeFrameDue_ = true; }
  void release();

 private:
  bool prepareSurfaces(const SDL_Rect& box, int pictureHeight, bool& remade);
  void fillBorders(SDL_Surface* screen, const SDL_Rect& box, const Palette& palette);
  bool redoBand(const RowBand& band, const SDL_Rect& box, SDL_Surface* indexed, int pictureWidth,
                int pictureHeight, SDL_Surface* screen, std::vector<SDL_Rect>& shown,
                ProblemLog& problems);

  // The picture's indices stretched to the width of the letterbox, then to
  // its height by repeating rows.
  SDL_Surface* widened_ = nullptr;
  SDL_Surface* stretched_ = nullptr;
  // What the framebuffer shows, to find the rows that changed.
  std::vector<std::uint8_t> shownPixels_;
  SDL_Surface* shownScreen_ = nullptr;
  bool wholeFrameDue_ = true;
};

}  // namespace orbivane::platform::window
