#include "surfaces/terminal/Symbols.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orbivane::platform::terminal {
namespace {

constexpr char32_t kFullBlock = U'\u2588';

}  // namespace

PictureArea FitPicture(int rows, int columns, double cellAspect) {
  PictureArea area;
  if (rows <= 0 || columns <= 0) return area;
  double heightUnits = rows * cellAspect;
  if (columns * 3.0 >= heightUnits * 4.0) {
    area.rows = rows;
    area.columns = static_cast<int>(std::lround(heightUnits * 4.0 / 3.0));
  } else {
    area.columns = columns;
    area.rows = static_cast<int>(std::lround(columns * 3.0 / (4.0 * cellAspect)));
  }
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
  unsigned skipped = pattern < 21 ? 1 : pattern < 42 ? 2 : 3;
  return static_cast<char32_t>(0x1FB00 + pattern - skipped);
}

char32_t QuadrantSymbol(unsigned pattern) {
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
}

TerminalCell SymbolMapper::mapCell(const IndexedPlane& plane, const Palette& palette, int row,
                                   int column) const {
  std::array<int, 16> counts{};
  std::array<unsigned, 6> partColours{};
  unsigned present = 0;
  for (int partRow = 0; partRow < partRows_; ++partRow) {
    const Span& rows = rowSpans_[static_cast<std::size_t>(row * partRows_ + partRow)];
    for (int partColumn = 0; partColumn < partColumns_; ++partColumn) {
      const Span& columns =
          columnSpans_[static_cast<std::size_t>(column * partColumns_ + partColumn)];
      unsigned colours = 0;
      for (int y = rows.begin; y < rows.end; ++y) {
        const std::uint8_t* pixel = plane.row(y).data();
        for (int x = columns.begin; x < columns.end; ++x) {
          unsigned colour = pixel[x] & 0x0Fu;
          ++counts[colour];
          colours |= 1u << colour;
        }
      }
      partColours[static_cast<std::size_t>(partRow * partColumns_ + partColumn)] = colours;
      present |= colours;
    }
  }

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
  unsigned background = (present & 1u) ? 0u : mostFrequent(16);
  unsigned foreground = mostFrequent(background);

  unsigned pattern = 0;
  unsigned backgroundBit = 1u << background;
  for (int part = 0; part < partRows_ * partColumns_; ++part) {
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
  auto first =
      std::ranges::partition_point(spans, [begin](const Span& s) { return s.end <= begin; });
  auto last = std::ranges::partition_point(spans, [end](const Span& s) { return s.begin < end; });
  if (first >= last) return {0, -1};
  return {static_cast<int>(first - spans.begin()) / partsPerCell,
          static_cast<int>(last - spans.begin() - 1) / partsPerCell};
}

void SymbolMapper::mapChanged(const IndexedPlane& plane, const Palette& palette,
                              const std::vector<PixelRect>& changed, CellGrid& grid) const {
  if (columnSpans_.empty() || plane.width() != planeWidth_ || plane.height() != planeHeight_)
    return;
  int rows = std::min(area_.rows, grid.rows() - area_.top);
  int columns = std::min(area_.columns, grid.columns() - area_.left);
  for (const PixelRect& rect : changed) {
    auto [firstColumn, lastColumn] =
        CellsOver(columnSpans_, partColumns_, rect.left, rect.right);
    auto [firstRow, lastRow] = CellsOver(rowSpans_, partRows_, rect.top, rect.bottom);
    for (int row = firstRow; row <= std::min(lastRow, rows - 1); ++row) {
      for (int column = firstColumn; column <= std::min(lastColumn, columns - 1); ++column) {
        grid.at(area_.top + row, area_.left + column) = mapCell(plane, palette, row, column);
      }
    }
  }
}

void SymbolMapper::map(const IndexedPlane& plane, const Palette& palette, CellGrid& grid,
                       const CellStyle& margin) const {
  grid.fill({U' ', margin});
  if (columnSpans_.empty() || plane.width() != planeWidth_ || plane.height() != planeHeight_)
    return;
  int rows = std::min(area_.rows, grid.rows() - area_.top);
  int columns = std::min(area_.columns, grid.columns() - area_.left);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      grid.at(area_.top + row, area_.left + column) = mapCell(plane, palette, row, column);
    }
  }
}

}  // namespace orbivane::platform::terminal
