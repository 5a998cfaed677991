#pragma once

// Painting into the display memory in cell terms, for every mode: blank
// rows, scroll the text view, put one character. Rows and columns count
// from 1. The caller has checked the positions; each operation raises the
// memory's generation once.

#include <cstdint>

#include "runtime/RunTime.h"

namespace orbivane {

// Rows first..last become spaces in attribute (text modes) or colour 0.
void BlankRows(RunTime& run, int first, int last, std::uint8_t attribute);

// Rows 2..H − 1 move up one row and row H − 1 becomes blank. Row H lies
// outside the text view: scrolling never touches it.
void ScrollTextView(RunTime& run);

// One character at (row, column): in a text mode the cell takes the text
// attribute; in a graphics mode every pixel of the cell is set, to the
// text colour where the glyph has a dot and to colour 0 elsewhere.
void PutCharacter(RunTime& run, int row, int column, std::uint8_t code);

// Every pixel becomes colour 0, or every cell a space in attribute.
void ClearWholeScreen(RunTime& run, std::uint8_t attribute);

}  // namespace orbivane
