#pragma once

// Where the screen stands in a terminal of any size: centred, with a black
// margin around it as a monitor's border, or, in a terminal too small to
// show it, a short notice in its place until the terminal is resized. The
// margin also carries the few words a window would put in its title.

#include <string>
#include <string_view>

#include "platform/DisplayMemory.h"
#include "surfaces/terminal/CellGrid.h"
#include "surfaces/terminal/TerminalOutput.h"

namespace orbivane::platform::terminal {

struct GridSize {
  int rows = 0;
  int columns = 0;
  friend bool operator==(const GridSize&, const GridSize&) = default;
};

// The smallest terminal that shows the memory's screen whole: a text
// mode's columns and its rows down to the last that holds a character (the
// rows below are empty and may be cut), or 20 × 8 cells for a graphics
// mode, where a scaled picture still shows the trail.
GridSize SmallestTerminalFor(const DisplayMemory& memory);

// Whether a grid of size shows the screen rather than the notice: a
// graphics mode from the smallest size on; a text mode wherever its
// columns fit, a grid shorter than its used rows showing the top of it.
bool ShowsScreen(const DisplayMemory& memory, GridSize size);

// The cells of a grid of size that show the text screen: centred where the
// grid is larger; from the top, with empty rows cut at the bottom, where it
// is shorter, leaving the grid's last row to the margin when the screen's
// used rows allow it.
PictureArea TextScreenArea(const DisplayMemory& memory, GridSize size);

// The margin around the screen: black, or the terminal's own colours on a
// terminal without colour.
CellStyle MarginStyle(ColourDepth depth);

// The notice that stands in for a screen the grid is too small for: the
// longest of its wordings that fits, broken between phrases and words,
// never inside a number, centred in grey on the margin. It always says how
// to leave; a grid too small for any wording shows the shortest, cut.
void MapSizeNotice(GridSize needed, CellGrid& grid, ColourDepth depth);

// What the margin says: how to leave on a text screen, or that the show is
// held. Bottom notes go only below the screen; the others below, above, to
// the right or to the left of it, wherever they first fit.
enum class MarginNote { None, LeaveHint, Paused };

// The note in grey, centred in the first side of the margin around screen
// that holds it with no word cut; nowhere when none does. The cells of
// screen are never written.
void PlaceMarginNote(MarginNote note, PictureArea screen, CellGrid& grid, ColourDepth depth);

}  // namespace orbivane::platform::terminal
