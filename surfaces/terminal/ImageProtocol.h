#pragma once

// Pictures in a terminal's image protocol (sixels, the kitty graphics
// protocol), encoded by libchafa, and what the terminal database knows of
// the terminal the process runs in.

#include <memory>
#include <string>

#include "platform/DisplayMemory.h"
#include "capture/picture/Picture.h"
#include "surfaces/terminal/Capabilities.h"
#include "surfaces/terminal/Symbols.h"

namespace orbivane::platform::terminal {

struct KnownProtocols {
  bool sixels = false;
  bool kitty = false;
};

// From the process's environment.
KnownProtocols DetectImageProtocols();

class ImageEncoder {
 public:
  // kind is Sixels or Kitty.
  explicit ImageEncoder(GraphicsKind kind);
  ~ImageEncoder();
  ImageEncoder(const ImageEncoder&) = delete;
  ImageEncoder& operator=(const ImageEncoder&) = delete;

  // The plane scaled to the area's cells of cellWidth × cellHeight pixels,
  // as the protocol's bytes, to be written with the cursor at the area's
  // top left.
  std::string encode(const IndexedPlane& plane, const Palette& palette, PictureArea area,
                     int cellWidth, int cellHeight);

 private:
  struct Chafa;
  std::unique_ptr<Chafa> chafa_;
};

}  // namespace orbivane::platform::terminal
