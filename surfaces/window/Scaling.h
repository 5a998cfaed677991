#pragma once

// How the picture of palette indices is scaled into the window: where it
// goes, which source pixels each window pixel takes and in what shares,
// and the one pass that converts a rectangle of indices into window pixels
// through those maps. Nothing here knows SDL.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/ChangedArea.h"

namespace orbivane::platform::window {

enum class ScaleMode {
  // Whole multiples by repetition, then to the 4:3 rectangle with only the
  // window pixels that straddle two source pixels blended.
  Sharp,
  // Every window pixel takes the source pixel under its centre.
  Nearest,
  // Whole multiples only, centred: columns the largest multiple that fits,
  // rows the multiple nearest the monitor's 4:3 shape.
  Integer,
};

// One window pixel along an axis: it takes weight 256ths of source pixel
// `source` and the rest of source pixel source + 1.
struct Tap {
  int source = 0;
  int weight = 256;
  friend bool operator==(const Tap&, const Tap&) = default;
};

// How source pixels along an axis become destination pixels. Integer and
// Nearest take whole source pixels; Sharp blends at most two neighbours,
// and only where a destination pixel straddles the edge between them.
std::vector<Tap> AxisTaps(int source, int destination, ScaleMode mode);

// The largest 4:3 rectangle that fits the output, centred.
PixelRect Letterbox(int width, int height);

// Where the picture is shown in an output of the given size.
PixelRect PictureBox(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight,
                     ScaleMode mode);

// Palette indices, row by row.
struct IndexedSource {
  const std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
};

// 32-bit window pixels, row by row; pitch counted in pixels.
struct PixelTarget {
  std::uint32_t* pixels = nullptr;
  int pitch = 0;
};

// The sixteen colours as window pixels; any 32-bit format of 8-bit channels.
using WindowColours = std::array<std::uint32_t, 16>;

class PictureScaler {
 public:
  void layout(int pictureWidth, int pictureHeight, PixelRect box, ScaleMode mode);
  bool laidOutFor(int pictureWidth, int pictureHeight, PixelRect box, ScaleMode mode) const {
    return pictureWidth == pictureWidth_ && pictureHeight == pictureHeight_ && box == box_ &&
           mode == mode_;
  }
  PixelRect box() const { return box_; }

  // The output pixels that show anything of the picture's pixels in source.
  PixelRect shownArea(const PixelRect& source) const;
  // Writes the output pixels in area (inside the box) from the picture.
  void draw(const IndexedSource& picture, const WindowColours& colours, const PixelRect& area,
            PixelTarget target);

 private:
  struct Axis {
    std::vector<Tap> taps;
    // The destination pixels [firstUse[s], endUse[s]) take from source pixel s.
    std::vector<int> firstUse;
    std::vector<int> endUse;
  };
  static Axis MakeAxis(int source, int destination, ScaleMode mode);
  void preparePairs(const WindowColours& colours);
  void drawRow(const std::uint8_t* sourceRow, int left, int right, std::uint32_t* out);

  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  PixelRect box_{};
  ScaleMode mode_ = ScaleMode::Sharp;
  Axis columns_;
  Axis rows_;
  // Each window column: the first of the two source columns it blends, and
  // where its share's table of blended colour pairs starts in pairs_.
  struct Column {
    int first = 0;
    int pairs = 0;
  };
  std::vector<Column> columnPlan_;
  std::vector<std::uint32_t> weights_;  // the distinct shares of the columns
  std::vector<std::uint32_t> pairs_;    // 256 blended pairs for each share
  WindowColours pairColours_{};
  bool pairsReady_ = false;
  // Each source column's pair with its right neighbour, as an index into a
  // share's 256 blended pairs: for the row being drawn.
  std::vector<std::uint8_t> pairIndex_;
  // Two source rows converted and stretched across.
  std::vector<std::uint32_t> lines_[2];
};

}  // namespace orbivane::platform::window
