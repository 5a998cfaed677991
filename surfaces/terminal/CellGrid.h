#pragma once

// What a terminal shows, cell by cell: the grid of the terminal's size that
// a refresh fills, and the bytes that turn the grid shown before into it.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/DisplayMemory.h"
#include "surfaces/terminal/TerminalOutput.h"

namespace orbivane::platform::terminal {

// Cells of a grid, counted from 0 at the top left.
struct PictureArea {
  int top = 0;
  int left = 0;
  int rows = 0;
  int columns = 0;
  bool contains(int row, int column) const {
    return row >= top && row < top + rows && column >= left && column < left + columns;
  }
  friend bool operator==(const PictureArea&, const PictureArea&) = default;
};

class CellGrid {
 public:
  // Every cell plain and blank.
  void resize(int rows, int columns);
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  TerminalCell& at(int row, int column) { return cells_[index(row, column)]; }
  const TerminalCell& at(int row, int column) const { return cells_[index(row, column)]; }
  void fill(const TerminalCell& cell) { cells_.assign(cells_.size(), cell); }
  friend bool operator==(const CellGrid&, const CellGrid&) = default;

 private:
  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
  }
  int rows_ = 0;
  int columns_ = 0;
  std::vector<TerminalCell> cells_;
};

// The cells of next that differ from shown, written to output; shown
// becomes next. Both grids have the same size.
void DrawChanges(CellGrid& shown, const CellGrid& next, TerminalOutput& output);
// The same for a next that differs from shown only in cells, given as
// row * columns + column in ascending order: only those are compared.
void DrawChangesAt(CellGrid& shown, const CellGrid& next, std::span<const int> cells,
                   TerminalOutput& output);

// A text attribute's colours and blink in a palette of sixteen.
CellStyle StyleOfAttribute(std::uint8_t attribute, const Palette& palette);

// The cells of a text mode where TextScreenArea() puts them, each
// character as its Unicode form, the rest of the grid in margin's style. A
// grid smaller than the text screen shows it from its top left, and what
// lies beyond the grid's edges is left out.
void MapText(const DisplayMemory& memory, CellGrid& grid, const CellStyle& margin = {});

}  // namespace orbivane::platform::terminal
