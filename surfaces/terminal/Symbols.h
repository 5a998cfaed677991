#pragma once

// A graphics mode's pixels shown with the block symbols of a terminal font:
// each cell split into 2 × 3 (sextants), 2 × 2 (quadrants) or 1 × 2 (half
// blocks) parts, each part in one of the cell's two colours. Made for the pictures of the
// display memory: sixteen exact colours, colour 0 the background, and lines
// one pixel thin that must stay visible when a part covers several pixels.

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "capture/picture/Picture.h"
#include "platform/ChangedArea.h"
#include "platform/DisplayMemory.h"
#include "surfaces/terminal/CellGrid.h"

namespace orbivane::platform::terminal {

enum class SymbolSet { Sextants, Quadrants, HalfBlocks };

// The largest centred area of a grid that shows a 4:3 picture; cellAspect
// is a cell's height over its width.
PictureArea FitPicture(int rows, int columns, double cellAspect);

// The symbol whose parts are set where pattern's bits are: bit 0 the top
// left part, bit 1 the top right, then row by row.
char32_t SextantSymbol(unsigned pattern);
char32_t QuadrantSymbol(unsigned pattern);
char32_t HalfBlockSymbol(unsigned pattern);

class SymbolMapper {
 public:
  // Which pixels each part of each cell of area covers.
  void layout(int planeWidth, int planeHeight, PictureArea area, SymbolSet set);
  PictureArea area() const { return area_; }
  bool laidOutFor(int planeWidth, int planeHeight, PictureArea area, SymbolSet set) const {
    return planeWidth == planeWidth_ && planeHeight == planeHeight_ && area == area_ && set == set_;
  }

  // Fills the area's cells from the plane; the rest of the grid is in
  // margin's style. A plane of another size than the layout's leaves the
  // whole grid so.
  // A part shows the cell's second colour when any of its pixels has a
  // colour other than the cell's background: the background is colour 0
  // where the cell has any, else its most frequent colour.
  void map(const IndexedPlane& plane, const Palette& palette, CellGrid& grid,
           const CellStyle& margin = {});
  // Maps again only the cells holding pixels that differ from the plane as
  // last mapped, looking only in the tiles marked in changed; the rest of
  // the grid stays as the last map() of the same layout and palette left
  // it. Mapping is the dearest part of a refresh, and a tile marked for a
  // line crossing it covers several cells the line misses.
  void mapChanged(const IndexedPlane& plane, const Palette& palette, const ChangesSince& changed,
                  CellGrid& grid);
  // The cells of the grid the last mapChanged() mapped again, as row *
  // columns + column in ascending order: the only ones it may have changed.
  const std::vector<int>& remapped() const { return remapped_; }

 private:
  struct Span {
    int begin = 0;
    int end = 0;
  };
  static std::vector<Span> Spans(int pixels, int parts);
  // The cells [first, last] whose parts cover any pixel of [begin, end).
  static std::pair<int, int> CellsOver(const std::vector<Span>& spans, int partsPerCell, int begin,
                                       int end);
  // visit(part, rows, columns) for each part of the cell, numbered row by row.
  template <typename Visit>
  void forEachPart(int row, int column, Visit visit) const;
  // The colours in each part of the cell, and in the cell.
  unsigned colourParts(const IndexedPlane& plane, int row, int column,
                       std::array<unsigned, 6>& parts) const;
  void countColours(const IndexedPlane& plane, int row, int column,
                    std::array<int, 16>& counts) const;
  TerminalCell mapCell(const IndexedPlane& plane, const Palette& palette, int row,
                       int column) const;
  // The first and last pixel of [left, right) in row y that differ from
  // mapped_, which they are copied to; none when all are the same.
  std::optional<std::pair<int, int>> takeChanges(const IndexedPlane& plane, int y, int left,
                                                 int right);
  // Notes the cells of rows × columns (first and last of each) as candidates.
  void addCandidates(std::pair<int, int> rows, std::pair<int, int> columns);

  PictureArea area_{};
  int planeWidth_ = 0;
  int planeHeight_ = 0;
  SymbolSet set_ = SymbolSet::Sextants;
  int partRows_ = 3;
  int partColumns_ = 2;
  std::vector<Span> columnSpans_;  // one per part column of the area
  std::vector<Span> rowSpans_;     // one per part row of the area
  // Parts no more than pixels, so each pixel lies in one part; then the
  // part row within its cell of each pixel row.
  bool partitioned_ = false;
  std::vector<int> partRowOf_;
  // The cells [first, last] over each pixel column and row of the plane.
  std::vector<std::pair<int, int>> columnCells_;
  std::vector<std::pair<int, int>> rowCells_;
  // The plane's pixels as the grid shows them.
  std::vector<std::uint8_t> mapped_;
  // Which of the area's cells a mapChanged() is to map, and which rows hold any.
  std::vector<std::uint8_t> isCandidate_;
  std::vector<std::uint8_t> rowHasCandidates_;
  std::vector<int> remapped_;
};

}  // namespace orbivane::platform::terminal
