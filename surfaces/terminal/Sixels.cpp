/*
 * Scales a plane of palette indices to a picture of whole cells and writes it as sixel strings.
 * layout() must come first: it fixes the sizes and builds the maps from picture pixels to plane
 * pixels that encode() and changedBands() read. refresh() turns recorded changes into bands,
 * encodes them one by one, and falls back to the whole area when they grow larger than the last
 * whole picture. A plane of another size than the one laid out yields no bytes.
 */
#include "surfaces/terminal/Sixels.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "capture/picture/Shape.h"

namespace orbivane::platform::terminal {
namespace {

constexpr int kSixel = 6;
constexpr int kColours = 16;

// For each of pixels picture pixels, the source pixel under its centre.
std::vector<int> SourceMap(int pixels, int sourcePixels) {
  std::vector<int> map(static_cast<std::size_t>(std::max(pixels, 0)));
  for (int at = 0; at < pixels; ++at) {
    map[static_cast<std::size_t>(at)] = NearestSource(at, pixels, sourcePixels);
  }
  return map;
}

// The picture pixels [first, last) whose source pixels lie in [begin, end)
// of a rising map.
std::pair<int, int> PixelsOver(const std::vector<int>& map, int begin, int end) {
  // Both searches need the map sorted. In {0, 0, 1, 1, 2, 2} the source range [1, 2) gives the
  // pixels [2, 4); where the picture is smaller than the plane, a source column may have no pixel
  // and the range comes out empty.
  auto first = std::ranges::lower_bound(map, begin);
  auto last = std::ranges::lower_bound(map, end);
  return {static_cast<int>(first - map.begin()), static_cast<int>(last - map.begin())};
}

void AppendNumber(std::string& out, int number) {
  char digits[12];
  int length = 0;
  do {
    digits[length++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  while (length > 0) out += digits[--length];
}

// A colour channel as the percentage a sixel colour is given in.
int Percent(std::uint8_t channel) {
  // Adding 127 rounds to the nearest percent: 2 gives 327 / 255 = 1, where plain division would
  // give 0.
  return (channel * 100 + 127) / 255;
}

// One colour's sixels along a row, runs of four or more as a repeat; the
// empty sixels at its end are left out.
void AppendRun(std::string& out, const std::uint8_t* sixels, int width) {
  while (width > 0 && sixels[width - 1] == 0) --width;
  int at = 0;
  while (at < width) {
    std::uint8_t bits = sixels[at];
    int run = 1;
    while (at + run < width && sixels[at + run] == bits) ++run;
    // '?' stands for no pixel set, so the bits 0 to 63 become the characters '?' to '~'.
    char symbol = static_cast<char>('?' + bits);
    if (run >= 4) {
      out += '!';
      AppendNumber(out, run);
      out += symbol;
    } else {
      out.append(static_cast<std::size_t>(run), symbol);
    }
    at += run;
  }
}

}  // namespace

int SixelBandRows(int cellHeight) {
  // For 16-pixel cells the gcd is 2, so three rows make 48 pixels, or eight whole sixels.
  return cellHeight > 0 ? kSixel / std::gcd(cellHeight, kSixel) : 0;
}

void SixelPicture::layout(int planeWidth, int planeHeight, PictureArea area, int cellWidth,
                          int cellHeight) {
  planeWidth_ = planeWidth;
  planeHeight_ = planeHeight;
  area_ = area;
  cellWidth_ = cellWidth;
  cellHeight_ = cellHeight;
  sourceColumns_ = SourceMap(area.columns * cellWidth, planeWidth);
  sourceRows_ = SourceMap(area.rows * cellHeight, planeHeight);
  // No whole picture has been sent for this layout, so the next refresh() cannot choose bands.
  wholeBytes_ = 0;
}

std::vector<SixelImage> SixelPicture::refresh(const IndexedPlane& plane, const Palette& palette,
                                              const ChangesSince& changed, bool whole) {
  std::vector<SixelImage> images;
  bool recorded = changed.width() == planeWidth_ && changed.height() == planeHeight_;
  if (!whole && wholeBytes_ > 0 && recorded && !changed.whole()) {
    std::size_t bytes = 0;
    for (const PictureArea& band : changedBands(changed)) {
      images.push_back({band, encode(plane, palette, band)});
      bytes += images.back().bytes.size();
      // Past the budget the rest need not be encoded: the check below fails too, and the bands are
      // dropped for the whole picture.
      if (bytes > wholeBytes_) break;
    }
    if (bytes <= wholeBytes_) return images;
  }
  images.assign(1, {area_, encode(plane, palette, area_)});
  // An empty encoding leaves 0 here, which makes the next refresh() try the whole picture again.
  wholeBytes_ = images.front().bytes.size();
  return images;
}

std::string SixelPicture::encode(const IndexedPlane& plane, const Palette& palette,
                                 PictureArea part) {
  if (plane.width() != planeWidth_ || plane.height() != planeHeight_ || planeWidth_ == 0 ||
      planeHeight_ == 0 || part.rows <= 0 || part.columns <= 0) {
    return {};
  }
  // part is in the same cell coordinates as area_; from here on pixels count from the picture's
  // top left, as the maps do. part must lie within area_, since the maps are indexed unchecked.
  int left = (part.left - area_.left) * cellWidth_;
  int top = (part.top - area_.top) * cellHeight_;
  int width = part.columns * cellWidth_;
  int height = part.rows * cellHeight_;
  sixels_.assign(static_cast<std::size_t>(kColours * width), 0);
  std::string body;
  unsigned used = 0;
  for (int sixelTop = top; sixelTop < top + height; sixelTop += kSixel) {
    std::array<int, kColours> counts{};
    int rows = std::min(kSixel, top + height - sixelTop);
    // Rows from the same plane row are set together.
    for (int row = 0; row < rows;) {
      // Where the plane is enlarged twofold, a sixel's rows may come from plane rows 0, 0, 1, 1,
      // 2, 2; they are set in three passes with the bits 3, 12 and 48, each of weight 2.
      const int* sourceRow = sourceRows_.data() + sixelTop;
      int planeRow = sourceRow[row];
      std::uint8_t bits = 0;
      int weight = 0;
      for (; row < rows && sourceRow[row] == planeRow; ++row, ++weight) {
        bits = static_cast<std::uint8_t>(bits | 1u << row);
      }
      const std::uint8_t* source = plane.row(planeRow).data();
      const int* columns = sourceColumns_.data() + left;
      for (int x = 0; x < width; ++x) {
        unsigned colour = source[columns[x]] & 0x0Fu;
        sixels_[colour * static_cast<unsigned>(width) + static_cast<unsigned>(x)] |= bits;
        counts[colour] += weight;
      }
    }
    // The commonest colour fills the whole row first, in one run; the
    // others are drawn over it. Its gaps would cost far more.
    auto base = static_cast<unsigned>(std::ranges::max_element(counts) - counts.begin());
    body += '#';
    AppendNumber(body, static_cast<int>(base));
    auto full = static_cast<std::uint8_t>((1u << rows) - 1);
    std::uint8_t* sixels = sixels_.data() + base * static_cast<unsigned>(width);
    std::fill(sixels, sixels + width, full);
    AppendRun(body, sixels, width);
    // The buffer is reused for the next sixel row, which ORs its bits in, so a colour's row has to
    // be cleared once it is written.
    std::fill(sixels, sixels + width, std::uint8_t{0});
    used |= 1u << base;
    for (unsigned colour = 0; colour < kColours; ++colour) {
      if (colour == base || counts[colour] == 0) continue;
      body += '$';
      body += '#';
      AppendNumber(body, static_cast<int>(colour));
      sixels = sixels_.data() + colour * static_cast<unsigned>(width);
      AppendRun(body, sixels, width);
      std::fill(sixels, sixels + width, std::uint8_t{0});
      used |= 1u << colour;
    }
    if (sixelTop + kSixel < top + height) body += '-';
  }
  // Pixels no sixel sets are left as they are (P2 = 1); the raster
  // attributes give the pixels' 1:1 shape and the image's size.
  std::string out = "\x1bP0;1;0q\"1;1;";
  AppendNumber(out, width);
  out += ';';
  AppendNumber(out, height);
  for (unsigned colour = 0; colour < kColours; ++colour) {
    // The definitions stand before the body but are written after it is built, since only then is
    // it known which colours it uses.
    if ((used & (1u << colour)) == 0) continue;
    const Rgb& rgb = palette[colour];
    out += '#';
    AppendNumber(out, static_cast<int>(colour));
    out += ";2;";
    AppendNumber(out, Percent(rgb.red));
    out += ';';
    AppendNumber(out, Percent(rgb.green));
    out += ';';
    AppendNumber(out, Percent(rgb.blue));
  }
  out += body;
  out += "\x1b\\";
  return out;
}

std::vector<PictureArea> SixelPicture::changedBands(const ChangesSince& changed) const {
  std::vector<PictureArea> bands;
  if (changed.width() != planeWidth_ || changed.height() != planeHeight_ || changed.empty() ||
      planeWidth_ == 0 || planeHeight_ == 0) {
    return bands;
  }
  int bandRows = SixelBandRows(cellHeight_);
  for (int bandTop = 0; bandTop < area_.rows; bandTop += bandRows) {
    int rows = std::min(bandRows, area_.rows - bandTop);
    int firstSource = sourceRows_[static_cast<std::size_t>(bandTop * cellHeight_)];
    int lastSource = sourceRows_[static_cast<std::size_t>((bandTop + rows) * cellHeight_ - 1)];
    // The band's changed plane columns [begin, end), at the tiles' grain.
    int begin = planeWidth_;
    int end = 0;
    // Stepping from a tile's top keeps the rows asked about aligned with the tiles, and takes in a
    // tile that starts above the band and reaches into it.
    int tileTop = firstSource - firstSource % ChangedArea::kTileHeight;
    for (int y = tileTop; y <= lastSource; y += ChangedArea::kTileHeight) {
      for (int x = 0; x < planeWidth_; x += ChangedArea::kTileWidth) {
        if (!changed.covers(x, y)) continue;
        begin = std::min(begin, x);
        end = std::max(end, std::min(x + ChangedArea::kTileWidth, planeWidth_));
      }
    }
    if (begin >= end) continue;
    auto [first, last] = PixelsOver(sourceColumns_, begin, end);
    if (first >= last) continue;
    // Pixels 10 to 29 over cells 8 wide touch the cells 1 to 3, so whole cells are sent even where
    // the change covers part of one.
    int firstColumn = first / cellWidth_;
    int lastColumn = (last - 1) / cellWidth_;
    bands.push_back(
        {area_.top + bandTop, area_.left + firstColumn, rows, lastColumn - firstColumn + 1});
  }
  return bands;
}

}  // namespace orbivane::platform::terminal
