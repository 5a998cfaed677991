#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "capture/picture/Picture.h"
#include "platform/font/Font.h"
#include "surfaces/terminal/ImageProtocol.h"
#include "surfaces/terminal/Layout.h"
#include "surfaces/terminal/Sixels.h"
#include "surfaces/terminal/TerminalSurface.h"

// The terminal display's presents: cells of symbols or text, pictures of an
// image protocol, and plain lines once a text screen stands still.

namespace orbivane::platform::terminal {
namespace {

constexpr auto kCellInterval = std::chrono::microseconds(33'000);
// An image protocol costs a whole picture per refresh: at most ten a
// second, and no more bytes than about 800 KB a second carry.
constexpr auto kImageInterval = std::chrono::microseconds(100'000);
constexpr std::int64_t kImageBytesPerSecond = 800'000;
// Where the terminal does not tell its cells' size in pixels.
constexpr int kAssumedCellWidth = 10;
constexpr int kAssumedCellHeight = 20;

// A monochrome display shows no background but the reverse one.
bool BlankCell(TextCell cell, bool monochrome) {
  bool blankCharacter = cell.character == 0 || cell.character == ' ' || cell.character == 255;
  std::uint8_t background = attribute::Background(cell.attribute);
  // Only the reverse attribute's light background shows on a monochrome display.
  return blankCharacter && (monochrome ? background != 7 : background == 0);
}

SymbolSet SymbolSetOf(GraphicsKind kind) {
  switch (kind) {
    case GraphicsKind::Quadrants:
      return SymbolSet::Quadrants;
    case GraphicsKind::HalfBlocks:
      return SymbolSet::HalfBlocks;
    default:
      return SymbolSet::Sextants;
  }
}

}  // namespace

MarginNote TerminalSurface::note() const {
  if (pause_.held()) return MarginNote::Paused;
  if (!memory_->mode.isGraphics()) return MarginNote::LeaveHint;
  return MarginNote::None;
}

std::chrono::microseconds TerminalSurface::presentInterval() const {
  bool image = pictures() && memory_ != nullptr && memory_->mode.isGraphics();
  if (!image) return kCellInterval;
  auto sending = std::chrono::microseconds(imageBytes_ * 1'000'000 / kImageBytesPerSecond);
  return std::max<std::chrono::microseconds>(kImageInterval, sending);
}

void TerminalSurface::redrawAll() {
  if (capabilities_.graphics == GraphicsKind::Kitty) output_.deleteImages();
  output_.clearScreen();
  output_.setWidth(size_.columns);
  shown_.resize(size_.rows, size_.columns);
  next_.resize(size_.rows, size_.columns);
  symbolsMapped_ = false;
  sixelsComplete_ = false;
}

void TerminalSurface::present() {
  if (memory_ == nullptr || restored_) return;
  const ChangesSince changed = memory_->changed.take(planeShown_);
  pauseNoted_ = pause_.held();
  if (capabilities_.linesOnly) {
    presentLines(MonotonicClock::now());
    return;
  }
  if (pictures() && memory_->mode.isGraphics() && fitsScreen()) {
    presentImage(changed);
    imageBytes_ = static_cast<std::int64_t>(output_.bytes().size());
  } else {
    presentCells(changed);
  }
  write(output_.bytes());
  output_.clearBytes();
}

bool TerminalSurface::fitsScreen() const {
  return ShowsScreen(*memory_, {size_.rows, size_.columns});
}

void TerminalSurface::presentCells(const ChangesSince& changed) {
  // Cells written over a picture would leave the rest of it standing.
  if (imageShown_) {
    redrawAll();
    imageShown_ = false;
  }
  const DisplayMemory& memory = *memory_;
  CellStyle margin = MarginStyle(capabilities_.depth);
  MarginNote wanted = note();
  // Where the grid may differ from the terminal's, when not anywhere.
  const std::vector<int>* changedCells = nullptr;
  if (!fitsScreen()) {
    MapSizeNotice(SmallestTerminalFor(memory), next_, capabilities_.depth);
    symbolsMapped_ = false;
  } else if (memory.mode.isGraphics()) {
    double aspect =
        size_.cellWidth > 0 ? static_cast<double>(size_.cellHeight) / size_.cellWidth : 2.0;
    PictureArea area = FitPicture(size_.rows, size_.columns, aspect);
    SymbolSet set = SymbolSetOf(capabilities_.graphics);
    int width = memory.plane.width();
    int height = memory.plane.height();
    Palette palette = PaletteOf(memory);
    bool mapAll =
        !symbolsMapped_ || palette != mappedPalette_ || changed.whole() || wanted != mappedNote_;
    if (!symbols_.laidOutFor(width, height, area, set)) {
      symbols_.layout(width, height, area, set);
      mapAll = true;
    }
    // Only the cells over changed pixels are mapped again, and only they
    // compared with what the terminal shows: mapping is the dearest part
    // of a refresh, and comparing every cell the next.
    if (mapAll) {
      symbols_.map(memory.plane, palette, next_, margin);
      PlaceMarginNote(wanted, area, next_, capabilities_.depth);
    } else {
      symbols_.mapChanged(memory.plane, palette, changed, next_);
      changedCells = &symbols_.remapped();
    }
    symbolsMapped_ = true;
    mappedPalette_ = palette;
    mappedNote_ = wanted;
  } else {
    MapText(memory, next_, margin);
    PlaceMarginNote(wanted, TextScreenArea(memory, {size_.rows, size_.columns}), next_,
                    capabilities_.depth);
    symbolsMapped_ = false;
  }
  if (changedCells != nullptr) {
    DrawChangesAt(shown_, next_, *changedCells, output_);
  } else {
    DrawChanges(shown_, next_, output_);
  }
}

void TerminalSurface::presentImage(const ChangesSince& changed) {
  int cellWidth = size_.cellWidth > 0 ? size_.cellWidth : kAssumedCellWidth;
  int cellHeight = size_.cellHeight > 0 ? size_.cellHeight : kAssumedCellHeight;
  // The bottom row stays free: a picture that reached it would scroll the screen.
  PictureArea area = FitPicture(std::max(size_.rows - 1, 1), size_.columns,
                                static_cast<double>(cellHeight) / cellWidth);
  MarginNote wanted = note();
  if (!imageShown_ || wanted != mappedNote_) {
    if (!imageShown_) redrawAll();
    next_.fill({U' ', MarginStyle(capabilities_.depth)});
    PlaceMarginNote(wanted, area, next_, capabilities_.depth);
    DrawChanges(shown_, next_, output_);
    imageShown_ = true;
    mappedNote_ = wanted;
  }
  if (sixels_) {
    presentSixels(area, cellWidth, cellHeight, changed);
    return;
  }
  std::string encoded =
      images_->encode(memory_->plane, PaletteOf(*memory_), area, cellWidth, cellHeight);
  output_.deleteImages();
  output_.image(area.top, area.left, encoded);
}

void TerminalSurface::presentSixels(PictureArea area, int cellWidth, int cellHeight,
                                    const ChangesSince& changed) {
  const DisplayMemory& memory = *memory_;
  int width = memory.plane.width();
  int height = memory.plane.height();
  if (!sixels_->laidOutFor(width, height, area, cellWidth, cellHeight)) {
    sixels_->layout(width, height, area, cellWidth, cellHeight);
    sixelsComplete_ = false;
  }
  Palette palette = PaletteOf(memory);
  // Bands placed at cells line up with the rest only where the terminal
  // said how big its cells are.
  bool whole =
      !sixelsComplete_ || size_.cellWidth <= 0 || size_.cellHeight <= 0 || palette != sixelPalette_;
  sixelPalette_ = palette;
  sixelsComplete_ = true;
  for (const SixelImage& image : sixels_->refresh(memory.plane, palette, changed, whole)) {
    output_.image(image.part.top, image.part.left, image.bytes);
  }
}

void TerminalSurface::presentLines(MonotonicClock::time_point now) {
  if (memory_->mode.isGraphics()) return;
  linesPending_ = memory_->cells != printedCells_;
  if (linesPending_) lastChange_ = now;
}

void TerminalSurface::printLinesIfSettled(MonotonicClock::time_point now) {
  if (!linesPending_ || now - lastChange_ < kSettleTime) return;
  linesPending_ = false;
  TerminalOutput lines(ColourDepth::Monochrome);
  printTextScreen(lines);
  write(lines.bytes());
  printedCells_ = memory_->cells;
}

void TerminalSurface::printTextScreen(TerminalOutput& output) const {
  const DisplayMemory& memory = *memory_;
  if (memory.mode.isGraphics()) return;
  int rows = std::min(memory.mode.rows,
                      static_cast<int>(memory.cells.size()) / std::max(memory.mode.columns, 1));
  int columns = std::min(memory.mode.columns, size_.columns);
  bool monochrome = capabilities_.depth == ColourDepth::Monochrome;
  auto usedColumns = [&](int row) {
    int used = columns;
    auto blank = [&](TextCell cell) {
      return BlankCell({cell.character, ShownAttribute(memory.mode, cell.attribute)}, monochrome);
    };
    while (used > 0 && blank(memory.cell(row, used - 1))) --used;
    return used;
  };
  int lastRow = rows - 1;
  while (lastRow >= 0 && usedColumns(lastRow) == 0) --lastRow;
  if (lastRow < 0) return;
  Palette palette = PaletteOf(memory);
  output.lineStart();
  for (int row = 0; row <= lastRow; ++row) {
    int used = usedColumns(row);
    for (int column = 0; column < used; ++column) {
      TextCell cell = memory.cell(row, column);
      char32_t symbol = Cp437ToUnicode(cell.character);
      if (capabilities_.linesOnly) {
        output.symbol(symbol);
        continue;
      }
      // The usual grey on black is the terminal's own colours; blinking
      // stops with the program.
      CellStyle style;
      if (cell.attribute != attribute::kDefault) {
        style = StyleOfAttribute(ShownAttribute(memory.mode, cell.attribute), palette);
        style.blink = false;
      }
      output.cell({symbol, style});
    }
    if (!capabilities_.linesOnly) output.resetStyle();
    output.newLine();
  }
}

}  // namespace orbivane::platform::terminal
