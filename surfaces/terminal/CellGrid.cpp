#include "surfaces/terminal/CellGrid.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/font/Font.h"
#include "surfaces/terminal/Layout.h"

namespace orbivane::platform::terminal {

void CellGrid::resize(int rows, int columns) {
  rows_ = std::max(rows, 0);
  columns_ = std::max(columns, 0);
  cells_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), {});
}

namespace {

void DrawCell(CellGrid& shown, const CellGrid& next, int row, int column, TerminalOutput& output) {
  const TerminalCell& wanted = next.at(row, column);
  TerminalCell& current = shown.at(row, column);
  if (current == wanted) return;
  output.moveTo(row, column);
  output.cell(wanted);
  current = wanted;
}

}  // namespace

void DrawChanges(CellGrid& shown, const CellGrid& next, TerminalOutput& output) {
  static_assert(std::has_unique_object_representations_v<TerminalCell>,
                "equal cells are equal bytes");
  auto rowBytes = static_cast<std::size_t>(next.columns()) * sizeof(TerminalCell);
  for (int row = 0; row < next.rows(); ++row) {
    // Most rows did not change: one comparison of their bytes tells.
    if (std::memcmp(&shown.at(row, 0), &next.at(row, 0), rowBytes) == 0) continue;
    for (int column = 0; column < next.columns(); ++column) {
      DrawCell(shown, next, row, column, output);
    }
  }
}

void DrawChangesAt(CellGrid& shown, const CellGrid& next, std::span<const int> cells,
                   TerminalOutput& output) {
  for (int cell : cells) {
    DrawCell(shown, next, cell / next.columns(), cell % next.columns(), output);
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
  PictureArea area = TextScreenArea(memory, {grid.rows(), grid.columns()});
  for (int row = 0; row < area.rows; ++row) {
    for (int column = 0; column < area.columns; ++column) {
      const TextCell& cell = memory.cell(row, column);
      grid.at(area.top + row, area.left + column) = {
          Cp437ToUnicode(cell.character),
          StyleOfAttribute(ShownAttribute(memory.mode, cell.attribute), palette)};
    }
  }
}

}  // namespace orbivane::platform::terminal
