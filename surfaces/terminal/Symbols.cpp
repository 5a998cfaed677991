/*
 * Shows a plane of palette indices as block symbols in character cells, with one background and
 * one foreground colour a cell. layout() divides the plane among the parts of the cells and builds
 * the lookup tables; map() then draws the whole area and keeps a copy of the plane. mapChanged()
 * compares the recorded tiles with that copy, flags the cells over pixels that differ and maps
 * those again, so map() has to run after layout() before it does anything. Both draw through
 * mapCell(), which collects the colours in each part and sets the parts that hold more than
 * background.
 */
#include "surfaces/terminal/Symbols.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

namespace orbivane::platform::terminal {
namespace {

constexpr char32_t kFullBlock = U'\u2588';

// Whether the pixels [begin, end) of a row of width pixels are told all of
// colour 0 by one word: a run of at most eight, as a thin line leaves most
// of a cell's rows.
bool SurelyBlank(const std::uint8_t* pixels, int begin, int end, int width) {
  int length = end - begin;
  // False means not told, not that another colour was found. The mask below needs the first pixel
  // in the lowest byte, hence little-endian, and the eight bytes copied must end within the row.
  if (std::endian::native != std::endian::little || length <= 0 || length > 8 ||
      begin + 8 > width) {
    return false;
  }
  std::uint64_t word = 0;
  std::memcpy(&word, pixels + begin, 8);
  std::uint64_t mask = 0x0F0F0F0F0F0F0F0F;
  // Three pixels keep the low 24 bits of the mask. Eight keep it whole, and are left out here
  // because shifting a 64-bit value by 64 is undefined.
  if (length < 8) mask &= (std::uint64_t{1} << (length * 8)) - 1;
  return (word & mask) == 0;
}

// The colours of the pixels [begin, end) of a row of width pixels, as bits.
unsigned RunColours(const std::uint8_t* pixels, int begin, int end, int width) {
  if (SurelyBlank(pixels, begin, end, width)) return 1u;
  unsigned colours = 0;
  for (int x = begin; x < end; ++x) colours |= 1u << (pixels[x] & 0x0Fu);
  return colours;
}

}  // namespace

PictureArea FitPicture(int rows, int columns, double cellAspect) {
  PictureArea area;
  if (rows <= 0 || columns <= 0) return area;
  double heightUnits = rows * cellAspect;
  // The picture is 4:3, measured in cell widths. With 24 rows, 80 columns and cells twice as tall
  // as wide, the height is 48, 240 >= 192 holds, and the picture takes all 24 rows and 64 columns,
  // starting at column 8. With 40 columns it takes 15 rows, starting at row 4.
  if (columns * 3.0 >= heightUnits * 4.0) {
    area.rows = rows;
    area.columns = static_cast<int>(std::lround(heightUnits * 4.0 / 3.0));
  } else {
    area.columns = columns;
    area.rows = static_cast<int>(std::lround(columns * 3.0 / (4.0 * cellAspect)));
  }
  // Rounding can give 0, as for a single column of cells twice as tall as wide (3 / 8 of a row).
  area.rows = std::clamp(area.rows, 1, rows);
  area.columns = std::clamp(area.columns, 1, columns);
  area.top = (rows - area.rows) / 2;
  area.left = (columns - area.columns) / 2;
  return area;
}

char32_t SextantSymbol(unsigned pattern) {
  pattern &= 63u;
  // The sextant block leaves out the four patterns that older blocks have.
  if (pattern == 0) return U' ';
  if (pattern == 63) return kFullBlock;
  if (pattern == 21) return U'\u258C';  // left half
  if (pattern == 42) return U'\u2590';  // right half
  // The code points run on without a gap, so a pattern drops by one for each older pattern below
  // it: 20 is U+1FB13, 22 is U+1FB14 and 43 is U+1FB28.
  unsigned skipped = pattern < 21 ? 1 : pattern < 42 ? 2 : 3;
  return static_cast<char32_t>(0x1FB00 + pattern - skipped);
}

char32_t QuadrantSymbol(unsigned pattern) {
  // Indexed by the pattern: bit 0 is the upper left quarter, bit 1 the upper right, bit 2 the
  // lower left, bit 3 the lower right. So 6 gives U+259E, upper right and lower left.
  static constexpr std::array<char32_t, 16> kQuadrants = {
      U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
      U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588',
  };
  return kQuadrants[pattern & 15u];
}

char32_t HalfBlockSymbol(unsigned pattern) {
  static constexpr std::array<char32_t, 4> kHalves = {U' ', U'\u2580', U'\u2584', kFullBlock};
  return kHalves[pattern & 3u];
}

std::vector<SymbolMapper::Span> SymbolMapper::Spans(int pixels, int parts) {
  std::vector<Span> spans(static_cast<std::size_t>(std::max(parts, 0)));
  for (int k = 0; k < parts; ++k) {
    // Every part covers at least one pixel, also where parts outnumber pixels.
    int begin = std::min(static_cast<int>(std::int64_t{k} * pixels / parts), pixels - 1);
    // Ten pixels in four parts give [0, 2), [2, 5), [5, 7) and [7, 10). Three pixels in four parts
    // give [0, 1) twice, then [1, 2) and [2, 3). The product is taken in 64 bits so that it cannot
    // overflow an int.
    int end = static_cast<int>(std::int64_t{k + 1} * pixels / parts);
    spans[static_cast<std::size_t>(k)] = {begin, std::max(end, begin + 1)};
  }
  return spans;
}

void SymbolMapper::layout(int planeWidth, int planeHeight, PictureArea area, SymbolSet set) {
  area_ = area;
  planeWidth_ = planeWidth;
  planeHeight_ = planeHeight;
  set_ = set;
  partRows_ = set == SymbolSet::Sextants ? 3 : 2;
  partColumns_ = set == SymbolSet::HalfBlocks ? 1 : 2;
  if (planeWidth <= 0 || planeHeight <= 0) {
    area_ = {};
    columnSpans_.clear();
    rowSpans_.clear();
    return;
  }
  columnSpans_ = Spans(planeWidth, area.columns * partColumns_);
  rowSpans_ = Spans(planeHeight, area.rows * partRows_);
  columnCells_.clear();
  for (int x = 0; x < planeWidth; ++x) {
    columnCells_.push_back(CellsOver(columnSpans_, partColumns_, x, x + 1));
  }
  rowCells_.clear();
  for (int y = 0; y < planeHeight; ++y)
    rowCells_.push_back(CellsOver(rowSpans_, partRows_, y, y + 1));
  // With no more parts than pixels the spans adjoin without overlap, which colourParts() relies on
  // to visit each pixel once.
  partitioned_ = area.columns * partColumns_ <= planeWidth && area.rows * partRows_ <= planeHeight;
  partRowOf_.assign(static_cast<std::size_t>(planeHeight), 0);
  for (std::size_t part = 0; part < rowSpans_.size(); ++part) {
    for (int y = rowSpans_[part].begin; y < rowSpans_[part].end; ++y) {
      partRowOf_[static_cast<std::size_t>(y)] = static_cast<int>(part) % partRows_;
    }
  }
  mapped_.clear();
  isCandidate_.assign(static_cast<std::size_t>(area.rows) * static_cast<std::size_t>(area.columns),
                      0);
  rowHasCandidates_.assign(static_cast<std::size_t>(area.rows), 0);
}

// Parts are numbered row by row from the left; that number is the part's bit in the pattern the
// symbol functions take.
template <typename Visit>
void SymbolMapper::forEachPart(int row, int column, Visit visit) const {
  for (int partRow = 0; partRow < partRows_; ++partRow) {
    const Span& rows = rowSpans_[static_cast<std::size_t>(row * partRows_ + partRow)];
    for (int partColumn = 0; partColumn < partColumns_; ++partColumn) {
      const Span& columns =
          columnSpans_[static_cast<std::size_t>(column * partColumns_ + partColumn)];
      visit(partRow * partColumns_ + partColumn, rows, columns);
    }
  }
}

// parts must arrive zeroed: one path sets its entries, the other only ORs into them.
unsigned SymbolMapper::colourParts(const IndexedPlane& plane, int row, int column,
                                   std::array<unsigned, 6>& parts) const {
  unsigned present = 0;
  if (!partitioned_) {
    forEachPart(row, column, [&](int part, const Span& rows, const Span& columns) {
      unsigned colours = 0;
      for (int y = rows.begin; y < rows.end; ++y) {
        colours |= RunColours(plane.row(y).data(), columns.begin, columns.end, planeWidth_);
      }
      parts[static_cast<std::size_t>(part)] = colours;
      present |= colours;
    });
    return present;
  }
  // Each pixel in one part: the cell's rows, each split where its second
  // part column starts.
  int left = columnSpans_[static_cast<std::size_t>(column * partColumns_)].begin;
  int split = columnSpans_[static_cast<std::size_t>(column * partColumns_)].end;
  // With half blocks the cell has one part column, so split equals right: the second run is empty
  // and adds nothing to the same entry.
  int right = columnSpans_[static_cast<std::size_t>((column + 1) * partColumns_ - 1)].end;
  int top = rowSpans_[static_cast<std::size_t>(row * partRows_)].begin;
  int bottom = rowSpans_[static_cast<std::size_t>((row + 1) * partRows_ - 1)].end;
  auto second = static_cast<std::size_t>(partColumns_ - 1);
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* pixel = plane.row(y).data();
    unsigned* rowParts = parts.data() + partRowOf_[static_cast<std::size_t>(y)] * partColumns_;
    rowParts[0] |= RunColours(pixel, left, split, planeWidth_);
    rowParts[second] |= RunColours(pixel, split, right, planeWidth_);
  }
  for (unsigned colours : parts) present |= colours;
  return present;
}

void SymbolMapper::countColours(const IndexedPlane& plane, int row, int column,
                                std::array<int, 16>& counts) const {
  // Pixels in two parts, where parts outnumber pixels, count in both.
  forEachPart(row, column, [&](int, const Span& rows, const Span& columns) {
    for (int y = rows.begin; y < rows.end; ++y) {
      const std::uint8_t* pixel = plane.row(y).data();
      for (int x = columns.begin; x < columns.end; ++x) ++counts[pixel[x] & 0x0Fu];
    }
  });
}

TerminalCell SymbolMapper::mapCell(const IndexedPlane& plane, const Palette& palette, int row,
                                   int column) const {
  std::array<unsigned, 6> partColours{};
  unsigned present = colourParts(plane, row, column, partColours);

  // Most cells hold one colour, or colour 0 and one other: only the rest
  // need their colours counted.
  unsigned others = present & ~1u;
  unsigned background = 0;
  unsigned foreground = 0;
  if (std::has_single_bit(present)) {
    background = static_cast<unsigned>(std::countr_zero(present));
  } else if ((present & 1u) != 0 && std::has_single_bit(others)) {
    foreground = static_cast<unsigned>(std::countr_zero(others));
  } else {
    std::array<int, 16> counts{};
    countColours(plane, row, column, counts);
    auto mostFrequent = [&counts](unsigned except) {
      unsigned best = 0;
      int bestCount = -1;
      for (unsigned colour = 0; colour < 16; ++colour) {
        if (colour == except) continue;
        if (counts[colour] > bestCount) {
          bestCount = counts[colour];
          best = colour;
        }
      }
      return best;
    };
    // Colour 0 is the background wherever it occurs, however few its pixels. Otherwise the
    // commonest colour is, with 16 excluding none.
    background = (present & 1u) ? 0u : mostFrequent(16);
    foreground = mostFrequent(background);
  }

  unsigned pattern = 0;
  unsigned backgroundBit = 1u << background;
  for (int part = 0; part < partRows_ * partColumns_; ++part) {
    // One pixel that is not background sets the part, so a thin line is not lost. A third colour
    // is drawn in the foreground: with 0, 4 and a little 2 in the cell, a part holding 0 and 2 is
    // set in colour 4.
    if (partColours[static_cast<std::size_t>(part)] & ~backgroundBit) pattern |= 1u << part;
  }

  TerminalCell cell;
  cell.style.plain = false;
  cell.style.background = palette[background];
  if (pattern == 0) {
    cell.style.foreground = palette[background];
    cell.symbol = U' ';
    return cell;
  }
  cell.style.foreground = palette[foreground];
  switch (set_) {
    case SymbolSet::Sextants:
      cell.symbol = SextantSymbol(pattern);
      break;
    case SymbolSet::Quadrants:
      cell.symbol = QuadrantSymbol(pattern);
      break;
    case SymbolSet::HalfBlocks:
      cell.symbol = HalfBlockSymbol(pattern);
      break;
  }
  return cell;
}

std::pair<int, int> SymbolMapper::CellsOver(const std::vector<Span>& spans, int partsPerCell,
                                            int begin, int end) {
  // Both searches rely on the spans' begins and ends rising. With the spans [0, 2), [2, 4), [4,
  // 6), [6, 8) and two parts a cell, pixel 3 gives first 1 and last 2, so the cells 0 to 0. Ranges
  // of cells include their end, and {0, -1} is the empty one.
  auto first =
      std::ranges::partition_point(spans, [begin](const Span& s) { return s.end <= begin; });
  auto last = std::ranges::partition_point(spans, [end](const Span& s) { return s.begin < end; });
  if (first >= last) return {0, -1};
  return {static_cast<int>(first - spans.begin()) / partsPerCell,
          static_cast<int>(last - spans.begin() - 1) / partsPerCell};
}

void SymbolMapper::addCandidates(std::pair<int, int> rows, std::pair<int, int> columns) {
  int lastRow = std::min(rows.second, area_.rows - 1);
  int lastColumn = std::min(columns.second, area_.columns - 1);
  if (columns.first > lastColumn) return;
  for (int row = rows.first; row <= lastRow; ++row) {
    rowHasCandidates_[static_cast<std::size_t>(row)] = 1;
    std::uint8_t* flags = isCandidate_.data() + static_cast<std::ptrdiff_t>(row) * area_.columns;
    std::fill(flags + columns.first, flags + lastColumn + 1, std::uint8_t{1});
  }
}

// Finds the first and last pixel of row y in [left, right) that differ from the copy, and brings
// the copy up to date, so a second call on the same plane finds nothing. Both ends of the range
// returned are included.
std::optional<std::pair<int, int>> SymbolMapper::takeChanges(const IndexedPlane& plane, int y,
                                                             int left, int right) {
  const std::uint8_t* now = plane.row(y).data() + left;
  std::uint8_t* before = mapped_.data() + static_cast<std::ptrdiff_t>(y) * planeWidth_ + left;
  int width = right - left;
  int first = 0;
  int last = 0;
  if constexpr (std::endian::native == std::endian::little) {
    if (width == 16) {
      // A tile's row in two words: the lowest byte of each is its first pixel.
      std::uint64_t words[2];
      std::uint64_t old[2];
      std::memcpy(words, now, 16);
      std::memcpy(old, before, 16);
      std::uint64_t low = words[0] ^ old[0];
      std::uint64_t high = words[1] ^ old[1];
      if ((low | high) == 0) return std::nullopt;
      std::memcpy(before, now, 16);
      // XOR leaves a nonzero byte where pixels differ, and the zero bits counted from either end,
      // divided by 8, give its place. If pixels 3 and 10 differ, low has 3 zero bytes below the
      // first and high has 5 above the last: 15 - 5 = 10.
      first = low != 0 ? std::countr_zero(low) / 8 : 8 + std::countr_zero(high) / 8;
      last = high != 0 ? 15 - std::countl_zero(high) / 8 : 7 - std::countl_zero(low) / 8;
      return std::pair{left + first, left + last};
    }
  }
  while (first < width && now[first] == before[first]) ++first;
  if (first == width) return std::nullopt;
  // The search backwards needs no lower bound, since the pixel at first is known to differ.
  last = width - 1;
  while (now[last] == before[last]) --last;
  std::memcpy(before + first, now + first, static_cast<std::size_t>(last + 1 - first));
  return std::pair{left + first, left + last};
}

// A palette change alone flags nothing, as pixels are what is compared; map() is what redraws for
// it.
void SymbolMapper::mapChanged(const IndexedPlane& plane, const Palette& palette,
                              const ChangesSince& changed, CellGrid& grid) {
  remapped_.clear();
  if (columnSpans_.empty() || plane.width() != planeWidth_ || plane.height() != planeHeight_ ||
      mapped_.size() != plane.bytes().size() || changed.width() != planeWidth_ ||
      changed.height() != planeHeight_) {
    return;
  }
  changed.forEachTile([&](int tileColumn, int tileRow) {
    int left = tileColumn * ChangedArea::kTileWidth;
    int right = std::min(left + ChangedArea::kTileWidth, planeWidth_);
    int top = tileRow * ChangedArea::kTileHeight;
    int bottom = std::min(top + ChangedArea::kTileHeight, planeHeight_);
    // The changed pixel columns of the tile's rows over the same cells, joined.
    std::pair<int, int> rows{0, -1};
    std::pair<int, int> pixels{planeWidth_, -1};
    // Rows are joined while they lie over the same cell rows. The joined range may include
    // unchanged columns between two changes, which costs extra mapping but gives no wrong cell.
    auto flush = [&] {
      if (pixels.second < 0) return;
      addCandidates(rows, {columnCells_[static_cast<std::size_t>(pixels.first)].first,
                           columnCells_[static_cast<std::size_t>(pixels.second)].second});
      pixels = {planeWidth_, -1};
    };
    for (int y = top; y < bottom; ++y) {
      std::optional<std::pair<int, int>> span = takeChanges(plane, y, left, right);
      if (!span) continue;
      if (rowCells_[static_cast<std::size_t>(y)] != rows) {
        flush();
        rows = rowCells_[static_cast<std::size_t>(y)];
      }
      pixels = {std::min(pixels.first, span->first), std::max(pixels.second, span->second)};
    }
    flush();
  });
  // The candidates in the grid's order, each flag cleared as it is taken.
  int rows = std::min(area_.rows, grid.rows() - area_.top);
  int columns = std::min(area_.columns, grid.columns() - area_.left);
  for (int row = 0; row < area_.rows; ++row) {
    if (rowHasCandidates_[static_cast<std::size_t>(row)] == 0) continue;
    rowHasCandidates_[static_cast<std::size_t>(row)] = 0;
    std::uint8_t* flags = isCandidate_.data() + static_cast<std::ptrdiff_t>(row) * area_.columns;
    for (int column = 0; column < area_.columns; ++column) {
      if (flags[column] == 0) continue;
      // Cleared before the bounds check, so a cell beyond a smaller grid does not stay flagged for
      // a later call. A cell flagged by several tiles is still mapped once.
      flags[column] = 0;
      if (row >= rows || column >= columns) continue;
      grid.at(area_.top + row, area_.left + column) = mapCell(plane, palette, row, column);
      remapped_.push_back((area_.top + row) * grid.columns() + area_.left + column);
    }
  }
}

void SymbolMapper::map(const IndexedPlane& plane, const Palette& palette, CellGrid& grid,
                       const CellStyle& margin) {
  // The cells around the area, and the whole grid when the plane has another size than the one
  // laid out, stay blank in this style.
  grid.fill({U' ', margin});
  if (columnSpans_.empty() || plane.width() != planeWidth_ || plane.height() != planeHeight_)
    return;
  mapped_.assign(plane.bytes().begin(), plane.bytes().end());
  int rows = std::min(area_.rows, grid.rows() - area_.top);
  int columns = std::min(area_.columns, grid.columns() - area_.left);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      grid.at(area_.top + row, area_.left + column) = mapCell(plane, palette, row, column);
    }
  }
}

}  // namespace orbivane::platform::terminal
