#include "surfaces/window/Scaling.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "capture/picture/Shape.h"

namespace orbivane::platform::window {
namespace {

constexpr int kWhole = 256;

// a × weight/256 + b × (256 − weight)/256 in each 8-bit channel.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  std::uint32_t rest = kWhole - weight;
  std::uint32_t evens =
      (((a & 0x00FF00FFu) * weight + (b & 0x00FF00FFu) * rest) >> 8) & 0x00FF00FFu;
  std::uint32_t odds =
      (((a >> 8) & 0x00FF00FFu) * weight + ((b >> 8) & 0x00FF00FFu) * rest) & 0xFF00FF00u;
  return evens | odds;
}

// Mix() over whole lines, channel byte by channel byte: in 16-bit lanes,
// which the compiler turns into vector instructions.
void MixLines(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out, int count,
              std::uint32_t weight) {
  const auto* first = reinterpret_cast<const std::uint8_t*>(a);
  const auto* second = reinterpret_cast<const std::uint8_t*>(b);
  auto* mixed = reinterpret_cast<std::uint8_t*>(out);
  auto w = static_cast<std::uint16_t>(weight);
  auto rest = static_cast<std::uint16_t>(kWhole - weight);
  for (std::size_t i = 0; i < static_cast<std::size_t>(count) * 4; ++i) {
    mixed[i] = static_cast<std::uint8_t>((first[i] * w + second[i] * rest) >> 8);
  }
}

}  // namespace

std::vector<Tap> AxisTaps(int source, int destination, ScaleMode mode) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(destination, 0)));
  if (source <= 0) return taps;
  auto n = static_cast<std::int64_t>(source);
  auto m = static_cast<std::int64_t>(destination);
  if (mode != ScaleMode::Sharp || m < n) {
    for (int x = 0; x < destination; ++x) {
      taps[static_cast<std::size_t>(x)] = {NearestSource(x, destination, source), kWhole};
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
    if (end <= edge || (repeated + 1) / k == repeated / k) continue;
    std::int64_t weight = ((edge - begin) * 2 * kWhole + whole) / (2 * whole);
    if (weight <= 0) {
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
  if (mode != ScaleMode::Integer || pictureWidth <= 0 || pictureHeight <= 0 ||
      box.width() < pictureWidth || box.height() < pictureHeight) {
    return box;
  }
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
    if (tap.weight < kWhole) use(tap.source + 1, d);
  }
  // A source pixel that no destination pixel takes (the picture shrunk)
  // reaches from the next one taken to the last one taken before it, so that
  // a run of source pixels starting or ending on it still shows all it holds.
  for (int s = source - 2; s >= 0; --s) {
    auto at = static_cast<std::size_t>(s);
    if (axis.endUse[at] == 0) axis.firstUse[at] = axis.firstUse[at + 1];
  }
  for (int s = 1; s < source; ++s) {
    auto at = static_cast<std::size_t>(s);
    if (axis.endUse[at] == 0) axis.endUse[at] = axis.endUse[at - 1];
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
  weights_.clear();
  columnPlan_.clear();
  for (const Tap& tap : columns_.taps) {
    auto weight = static_cast<std::uint32_t>(tap.weight);
    auto known = std::ranges::find(weights_, weight);
    if (known == weights_.end()) known = weights_.insert(weights_.end(), weight);
    columnPlan_.push_back({tap.source, static_cast<int>(known - weights_.begin()) * 256});
  }
  pairsReady_ = false;
  pairIndex_.assign(static_cast<std::size_t>(std::max(pictureWidth, 0)), 0);
  for (std::vector<std::uint32_t>& line : lines_) {
    line.assign(static_cast<std::size_t>(std::max(box.width(), 0)), 0);
  }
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

void PictureScaler::preparePairs(const WindowColours& colours) {
  if (pairsReady_ && colours == pairColours_) return;
  pairs_.resize(weights_.size() * 256);
  for (std::size_t w = 0; w < weights_.size(); ++w) {
    for (std::size_t pair = 0; pair < 256; ++pair) {
      pairs_[w * 256 + pair] = Mix(colours[pair >> 4], colours[pair & 0x0Fu], weights_[w]);
    }
  }
  pairColours_ = colours;
  pairsReady_ = true;
}

// One table look-up a pixel: the blends of every pair of colours are made
// beforehand for each share that occurs, and each source pixel's pair with
// its right neighbour is found once however many window pixels take it.
void PictureScaler::drawRow(const std::uint8_t* sourceRow, int left, int right,
                            std::uint32_t* out) {
  const Column* columns = columnPlan_.data();
  int first = columns[left].first;
  int last = columns[right - 1].first;
  std::uint8_t* pairOf = pairIndex_.data();
  for (int s = first; s < last; ++s) {
    pairOf[s] = static_cast<std::uint8_t>((sourceRow[s] & 0x0Fu) << 4 | (sourceRow[s + 1] & 0x0Fu));
  }
  // The last source pixel may have no right neighbour; a share of 256
  // takes nothing of it.
  int next = std::min(last + 1, pictureWidth_ - 1);
  pairOf[last] =
      static_cast<std::uint8_t>((sourceRow[last] & 0x0Fu) << 4 | (sourceRow[next] & 0x0Fu));
  const std::uint32_t* pairs = pairs_.data();
  for (int x = left; x < right; ++x) {
    const Column& column = columns[x];
    out[x] = pairs[static_cast<unsigned>(column.pairs) + pairOf[column.first]];
  }
}

// Row by row. Each source row the area needs is converted and stretched
// across once, into one of two lines; a window row is then a copy of one
// line or a blend of both.
void PictureScaler::draw(const IndexedSource& picture, const WindowColours& colours,
                         const PixelRect& area, PixelTarget target) {
  assert(picture.width == pictureWidth_ && picture.height == pictureHeight_);
  preparePairs(colours);
  int left = area.left - box_.left;
  int right = area.right - box_.left;
  auto rowBytes = static_cast<std::size_t>(right - left) * sizeof(std::uint32_t);
  int lineSource[2] = {-1, -1};
  std::uint32_t* lines[2] = {lines_[0].data(), lines_[1].data()};
  // The line holding source row s, converted now if neither does.
  auto line = [&](int s) -> const std::uint32_t* {
    if (lineSource[0] == s) return lines[0];
    if (lineSource[1] == s) return lines[1];
    // Rows come in order: the line of the lower source row is free.
    int free = lineSource[0] < lineSource[1] ? 0 : 1;
    drawRow(picture.pixels + static_cast<std::ptrdiff_t>(s) * picture.pitch, left, right,
            lines[free]);
    lineSource[free] = s;
    return lines[free];
  };
  for (int y = area.top - box_.top; y < area.bottom - box_.top; ++y) {
    const Tap& tap = rows_.taps[static_cast<std::size_t>(y)];
    std::uint32_t* out =
        target.pixels + static_cast<std::ptrdiff_t>(box_.top + y) * target.pitch + box_.left;
    const std::uint32_t* upper = line(tap.source);
    if (tap.weight == kWhole) {
      std::memcpy(out + left, upper + left, rowBytes);
      continue;
    }
    const std::uint32_t* lower = line(tap.source + 1);
    upper = line(tap.source);
    MixLines(upper + left, lower + left, out + left, right - left,
             static_cast<std::uint32_t>(tap.weight));
  }
}

}  // namespace orbivane::platform::window
