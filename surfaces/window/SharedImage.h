#pragma once

// The window's pixels in memory shared with its X server, on a connection
// of their own. A frame is handed over without waiting for the server to
// copy it: the wait, if any is left, comes before the next frame is
// written, a display refresh later. A window given to draw into is served
// by a server without shared memory too, its pixels sent over the
// connection. Kept apart from the rest of the window: the X headers define
// names such as None and Status as macros.

#include <SDL_video.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ChangedArea.h"

namespace orbivane::platform::window {

class SharedImage {
 public:
  SharedImage();
  ~SharedImage();
  SharedImage(const SharedImage&) = delete;
  SharedImage& operator=(const SharedImage&) = delete;

  // Whether the window is an X window whose server takes pixels from shared
  // memory in 32-bit true colour; nothing else is done when it is not.
  bool attach(SDL_Window* window);
  // Whether window, an X window of the display named, takes pixels in
  // 32-bit true colour, from shared memory where its server offers it and
  // over the connection where not.
  bool attach(const char* displayName, std::uint32_t window);
  // Frees the image and the connection; needed before the window goes.
  void release();
  bool attached() const { return x_ != nullptr; }

  // The image at the window's size, once the server has finished with the
  // last frame: null when none can be made. fresh: the image is new (the
  // first, or the window's size changed) and holds no picture yet.
  std::uint32_t* pixels(int width, int height, bool& fresh);
  // Pixels a row, valid after pixels().
  int pitch() const;
  // The window pixel of a colour of 8-bit channels.
  std::uint32_t colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;
  // Hands the areas of the image to the server, which copies them into the
  // window in its own time.
  void show(const std::vector<PixelRect>& areas);

 private:
  struct X;
  bool attachTo(const char* displayName, unsigned long window, bool mayBeSent);
  std::unique_ptr<X> x_;
};

}  // namespace orbivane::platform::window
