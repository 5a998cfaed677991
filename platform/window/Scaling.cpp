/*
 * Scales a picture of palette indices into a rectangle of 32-bit pixels. AxisTaps() works out for
 * one axis which source pixel, or which two neighbours and in what proportion, a destination pixel
 * takes; PictureScaler keeps such a list for columns and one for rows. layout() has to run before
 * draw(), and again whenever the picture's size, the box or the mode changes.
 */
#include "platform/window/Scaling.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace orbivane::platform::window {
namespace {

// A tap of this weight takes its source pixel alone; a smaller one gives the rest to the next
// source pixel.
constexpr int kWhole = 256;

// a × weight/256 + b × (256 − weight)/256 in each 8-bit channel.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  // Two channels are mixed per multiplication, with 8 free bits above each. As the weights add up
  // to 256, a channel reaches at most 255 × 256 = 65280, which fits in 16 bits and cannot carry
  // into its neighbour.
  std::uint32_t rest = kWhole - weight;
  std::uint32_t evens =
      (((a & 0x00FF00FFu) * weight + (b & 0x00FF00FFu) * rest) >> 8) & 0x00FF00FFu;
  std::uint32_t odds =
      (((a >> 8) & 0x00FF00FFu) * weight + ((b >> 8) & 0x00FF00FFu) * rest) & 0xFF00FF00u;
  return evens | odds;
}

}  // namespace

std::vector<Tap> AxisTaps(int source, int destination, ScaleMode mode) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(destination, 0)));
  if (source <= 0) return taps;
  auto n = static_cast<std::int64_t>(source);
  auto m = static_cast<std::int64_t>(destination);
  if (mode != ScaleMode::Sharp || m < n) {
    for (std::int64_t x = 0; x < m; ++x) {
      // Takes the source pixel under the centre of destination pixel x. From 2 pixels to 5 the
      // sources are 0, 0, 1, 1, 1.
      taps[static_cast<std::size_t>(x)] = {static_cast<int>((2 * x + 1) * n / (2 * m)), kWhole};
    }
    return taps;
  }
  // Destination pixel x covers [x·N/m, (x+1)·N/m) of the picture repeated
  // k times (N = k·n pixels): less than one of them, so at most one edge.
  std::int64_t k = m / n;
  std::int64_t whole = k * n;
  for (std::int64_t x = 0; x < m; ++x) {
    std::int64_t begin = x * whole;  // in m-ths of a repeated pixel
    std::int64_t end = begin + whole;
    std::int64_t repeated = begin / m;
    std::int64_t edge = (repeated + 1) * m;
    Tap& tap = taps[static_cast<std::size_t>(x)];
    tap.source = static_cast<int>(repeated / k);
    // An edge between two repeats of one source pixel needs no blend. The last repeated pixel ends
    // where the last destination pixel does, so a blend never asks for a source pixel beyond the
    // picture.
    if (end <= edge || (repeated + 1) / k == repeated / k) continue;
    // The share before the edge, rounded to the nearest 256th. From 2 to 5, x = 2 spans 8 to 12
    // with the edge at 10, so the weight is (2 × 512 + 4) / 8 = 128, half of each pixel.
    std::int64_t weight = ((edge - begin) * 2 * kWhole + whole) / (2 * whole);
    if (weight <= 0) {
      // The share rounded to nothing, so the next pixel is taken whole and blended weights stay
      // within 1 to 255.
      tap.source += 1;
    } else if (weight < kWhole) {
      tap.weight = static_cast<int>(weight);
    }
  }
  return taps;
}

PixelRect Letterbox(int width, int height) {
  PixelRect box{0, 0, width, height};
  if (width * 3 > height * 4) {
    int shown = height * 4 / 3;
    box.left = (width - shown) / 2;
    box.right = box.left + shown;
  } else {
    int shown = width * 3 / 4;
    box.top = (height - shown) / 2;
    box.bottom = box.top + shown;
  }
  return box;
}

PixelRect PictureBox(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight,
                     ScaleMode mode) {
  PixelRect box = Letterbox(outputWidth, outputHeight);
  // A picture that does not fit the box even once cannot be shown at a whole multiple, so it gets
  // the plain letterbox.
  if (mode != ScaleMode::Integer || pictureWidth <= 0 || pictureHeight <= 0 ||
      box.width() < pictureWidth || box.height() < pictureHeight) {
    return box;
  }
  // For 640 by 350 in 1920 by 1080 the box is 1440 by 1080 and across is 2. The exact factor down
  // is 2.74, which rounds to 3, so the picture takes 1280 by 1050 at 320, 15.
  int across = box.width() / pictureWidth;
  // A picture pixel shown at 4:3 is 3·width / (4·height) times as tall as wide.
  int down = (across * 6 * pictureWidth + 4 * pictureHeight) / (8 * pictureHeight);
  down = std::clamp(down, 1, box.height() / pictureHeight);
  int width = across * pictureWidth;
  int height = down * pictureHeight;
  int left = (outputWidth - width) / 2;
  int top = (outputHeight - height) / 2;
  return {left, top, left + width, top + height};
}

PictureScaler::Axis PictureScaler::MakeAxis(int source, int destination, ScaleMode mode) {
  Axis axis;
  axis.taps = AxisTaps(source, destination, mode);
  // A source pixel that no tap uses keeps this start and the end 0, which is an empty range.
  axis.firstUse.assign(static_cast<std::size_t>(source), destination);
  axis.endUse.assign(static_cast<std::size_t>(source), 0);
  auto use = [&axis](int s, int d) {
    auto at = static_cast<std::size_t>(s);
    axis.firstUse[at] = std::min(axis.firstUse[at], d);
    axis.endUse[at] = std::max(axis.endUse[at], d + 1);
  };
  for (int d = 0; d < destination; ++d) {
    const Tap& tap = axis.taps[static_cast<std::size_t>(d)];
    use(tap.source, d);
    // A blended tap also shows the next source pixel, so a change there touches this destination
    // pixel too.
    if (tap.weight < kWhole) use(tap.source + 1, d);
  }
  return axis;
}

void PictureScaler::layout(int pictureWidth, int pictureHeight, PixelRect box, ScaleMode mode) {
  pictureWidth_ = pictureWidth;
  pictureHeight_ = pictureHeight;
  box_ = box;
  mode_ = mode;
  columns_ = MakeAxis(pictureWidth, box.width(), mode);
  rows_ = MakeAxis(pictureHeight, box.height(), mode);
  blendRow_.assign(static_cast<std::size_t>(std::max(box.width(), 0)), 0);
}

PixelRect PictureScaler::shownArea(const PixelRect& source) const {
  if (source.empty() || box_.empty()) return {};
  auto first = [](const Axis& axis, int s) { return axis.firstUse[static_cast<std::size_t>(s)]; };
  auto end = [](const Axis& axis, int s) { return axis.endUse[static_cast<std::size_t>(s)]; };
  PixelRect area{box_.left + first(columns_, source.left), box_.top + first(rows_, source.top),
                 box_.left + end(columns_, source.right - 1),
                 box_.top + end(rows_, source.bottom - 1)};
  return area.empty() ? PixelRect{} : area;
}

void PictureScaler::drawRow(const std::uint8_t* sourceRow, const WindowColours& colours, int left,
                            int right, std::uint32_t* out) const {
  // Here left, right and x count from the box's left edge, and out points at that edge.
  const Tap* taps = columns_.taps.data();
  for (int x = left; x < right; ++x) {
    const Tap& tap = taps[x];
    // The mask keeps the index within the sixteen colours.
    std::uint32_t colour = colours[sourceRow[tap.source] & 0x0Fu];
    if (tap.weight != kWhole) {
      colour = Mix(colour, colours[sourceRow[tap.source + 1] & 0x0Fu],
                   static_cast<std::uint32_t>(tap.weight));
    }
    out[x] = colour;
  }
}

// Row by row: a row that takes one source row whole, as the row above it
// did, is a copy of that row.
void PictureScaler::draw(const IndexedSource& picture, const WindowColours& colours,
                         const PixelRect& area, PixelTarget target) {
  assert(picture.width == pictureWidth_ && picture.height == pictureHeight_);
  int left = area.left - box_.left;
  int right = area.right - box_.left;
  auto rowBytes = static_cast<std::size_t>(right - left) * sizeof(std::uint32_t);
  const std::uint32_t* previous = nullptr;
  int previousSource = -1;
  for (int y = area.top - box_.top; y < area.bottom - box_.top; ++y) {
    const Tap& tap = rows_.taps[static_cast<std::size_t>(y)];
    std::uint32_t* out =
        target.pixels + static_cast<std::ptrdiff_t>(box_.top + y) * target.pitch + box_.left;
    const std::uint8_t* sourceRow =
        picture.pixels + static_cast<std::ptrdiff_t>(tap.source) * picture.pitch;
    if (tap.weight == kWhole) {
      if (previous != nullptr && previousSource == tap.source) {
        std::memcpy(out + left, previous + left, rowBytes);
      } else {
        drawRow(sourceRow, colours, left, right, out);
      }
      previous = out;
      previousSource = tap.source;
      continue;
    }
    drawRow(sourceRow, colours, left, right, out);
    // The second source row goes into the spare row, then is mixed into out by the row's weight.
    drawRow(sourceRow + picture.pitch, colours, left, right, blendRow_.data());
    auto weight = static_cast<std::uint32_t>(tap.weight);
    for (int x = left; x < right; ++x) {
      out[x] = Mix(out[x], blendRow_[static_cast<std::size_t>(x)], weight);
    }
    // This row is now a blend, so the next whole row must not be copied from it.
    previous = nullptr;
  }
}

}  // namespace orbivane::platform::window
