#include "surfaces/terminal/CellGrid.h"

#include <algorithm>

#include "platform/font/Font.h"

namespace orbivane::platform::terminal {

void CellGrid::resize(int rows, int columns) {
  rows_ = std::max(rows, 0);
  columns_ = std::max(columns, 0);
  cells_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), {});
}

void DrawChanges(CellGrid& shown, const CellGrid& next, TerminalOutput& output) {
  for (int row = 0; row < next.rows(); ++row) {
    for (int column = 0; column < next.columns(); ++column) {
      const TerminalCell& wanted = next.at(row, column);
      TerminalCell& current = shown.at(row, column);
      if (current == wanted) continue;
      output.moveTo(row, column);
      output.cell(wanted);
      current = wanted;
    }
  }
}

CellStyle StyleOfAttribute(std::uint8_t attribute, const Palette& palette) {
  CellStyle style;
  style.plain = false;
  style.foreground = palette[attribute::Foreground(attribute)];
  style.background = palette[attribute::Background(attribute)];
  style.blink = attribute::Blinks(attribute);
  return style;
}

void MapText(const DisplayMemory& memory, CellGrid& grid, const CellStyle& margin) {
  grid.fill({U' ', margin});
  Palette palette = PaletteOf(memory);
  int rows = std::min(memory.mode.rows, grid.rows());
  int columns = std::min(memory.mode.columns, grid.columns());
  int top = (grid.rows() - rows) / 2;
  int left = (grid.columns() - columns) / 2;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const TextCell& cell = memory.cell(row, column);
      grid.at(top + row, left + column) = {
          Cp437ToUnicode(cell.character),
          StyleOfAttribute(ShownAttribute(memory.mode, cell.attribute), palette)};
    }
  }
}

}  // namespace orbivane::platform::terminal
