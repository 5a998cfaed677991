#pragma once

// Where the screen stands in a terminal of any size: centred, with a black
// margin around it as a monitor's border, or, in a terminal too small to
// show it whole, a short notice in its place until the terminal is resized.

#include <string>

#include "platform/DisplayMemory.h"
#include "surfaces/terminal/CellGrid.h"
#include "surfaces/terminal/TerminalOutput.h"

namespace orbivane::platform::terminal {

struct GridSize {
  int rows = 0;
  int columns = 0;
  friend bool operator==(const GridSize&, const GridSize&) = default;
};

// The smallest terminal that shows the memory's screen whole: the text
// mode's grid, or 40 × 25 cells for a graphics mode.
GridSize SmallestTerminalFor(const DisplayMemory& memory);

// The margin around the screen: black, or the terminal's own colours on a
// terminal without colour.
CellStyle MarginStyle(ColourDepth depth);

// "ORBIVANE needs a terminal of at least 40×25; this one is W×H".
std::u32string SizeNotice(GridSize needed, GridSize terminal);

// The notice centred in the grid, in grey on the margin, broken between
// words where the grid is narrower than it; the rest of the grid is margin.
void MapSizeNotice(GridSize needed, CellGrid& grid, ColourDepth depth);

}  // namespace orbivane::platform::terminal
