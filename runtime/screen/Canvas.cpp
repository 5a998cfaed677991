#include "runtime/screen/Canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/font/Font.h"

namespace orbivane {
namespace {

const platform::GlyphSet& GlyphsFor(int cellHeight) {
  return cellHeight == 14 ? platform::Glyphs8x14() : platform::Glyphs8x8();
}

// The pixel rows of text rows first..last, as a byte range of the plane.
std::span<std::uint8_t> PixelRows(RunTime& run, int first, int last) {
  platform::IndexedPlane& plane = run.memory.plane;
  int cell = run.screen.cellHeight;
  auto begin = static_cast<std::size_t>((first - 1) * cell * plane.pitch());
  auto end = static_cast<std::size_t>(last * cell * plane.pitch());
  return plane.bytes().subspan(begin, end - begin);
}

}  // namespace

void BlankRows(RunTime& run, int first, int last, std::uint8_t attribute) {
  if (first > last) return;
  platform::DisplayMemory& memory = run.memory;
  if (memory.mode.isGraphics()) {
    auto rows = PixelRows(run, first, last);
    std::fill(rows.begin(), rows.end(), std::uint8_t{0});
    int cell = run.screen.cellHeight;
    memory.changed.markRect({0, (first - 1) * cell, memory.plane.width(), last * cell});
  } else {
    auto begin = memory.cells.begin() + (first - 1) * memory.mode.columns;
    auto end = memory.cells.begin() + last * memory.mode.columns;
    std::fill(begin, end, platform::TextCell{' ', attribute});
  }
  ++memory.generation;
}

void ScrollTextView(RunTime& run) {
  int bottom = run.screen.rows - 1;
  platform::DisplayMemory& memory = run.memory;
  if (bottom >= 2) {
    if (memory.mode.isGraphics()) {
      std::span<std::uint8_t> band = PixelRows(run, 1, bottom);
      std::span<std::uint8_t> below = PixelRows(run, 2, bottom);
      std::memmove(band.data(), below.data(), below.size());
      memory.changed.markRect({0, 0, memory.plane.width(), (bottom - 1) * run.screen.cellHeight});
    } else {
      auto columns = memory.mode.columns;
      std::copy(memory.cells.begin() + columns, memory.cells.begin() + bottom * columns,
                memory.cells.begin());
    }
  }
  BlankRows(run, bottom, bottom, run.screen.fillAttribute);
}

void PutCharacter(RunTime& run, int row, int column, std::uint8_t code) {
  platform::DisplayMemory& memory = run.memory;
  if (!memory.mode.isGraphics()) {
    memory.cell(row - 1, column - 1) = {code, run.screen.textAttribute};
    ++memory.generation;
    return;
  }
  int cell = run.screen.cellHeight;
  std::span<const std::uint8_t> glyph = GlyphsFor(cell).glyph(code);
  const std::uint8_t ink = run.screen.textColour;
  int top = (row - 1) * cell;
  int left = (column - 1) * platform::kGlyphWidth;
  for (int y = 0; y < cell; ++y) {
    platform::SpreadGlyphRow(glyph[static_cast<std::size_t>(y)], ink, 0,
                             memory.plane.row(top + y).subspan(static_cast<std::size_t>(left),
                                                               std::size_t{platform::kGlyphWidth}));
  }
  memory.changed.markRect({left, top, left + platform::kGlyphWidth, top + cell});
  ++memory.generation;
}

void ClearWholeScreen(RunTime& run, std::uint8_t attribute) {
  platform::DisplayMemory& memory = run.memory;
  if (memory.mode.isGraphics()) {
    std::fill(memory.plane.bytes().begin(), memory.plane.bytes().end(), std::uint8_t{0});
    memory.changed.markAll();
  } else {
    std::fill(memory.cells.begin(), memory.cells.end(), platform::TextCell{' ', attribute});
  }
  ++memory.generation;
}

}  // namespace orbivane
