/*
 * Decides which cells of a terminal grid belong to the screen and writes words around it or in its
 * place. SmallestTerminalFor supplies the size that both ShowsScreen and TextScreenArea measure
 * against. Notices and margin notes take the same path: LayOut breaks phrases into lines or
 * refuses, the caller checks the number of rows, and PutCentred writes the result into the grid.
 * MapSizeNotice fills the whole grid first; PlaceMarginNote writes only inside the side it chose.
 */
#include "surfaces/terminal/Layout.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/PauseKey.h"

namespace orbivane::platform::terminal {
namespace {

constexpr GridSize kSmallestForGraphics{8, 20};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGrey{0xAA, 0xAA, 0xAA};
constexpr std::u32string_view kLeaveHint = U"Esc ends ORBIVANE";

using Lines = std::vector<std::u32string>;

std::u32string Wide(std::string_view text) {
  return {text.begin(), text.end()};
}

// Columns come first here, though GridSize holds rows first: {8, 20} reads 20×8.
std::u32string SizeText(GridSize size) {
  return Wide(std::to_string(size.columns)) + U"\u00D7" + Wide(std::to_string(size.rows));
}

// Lines of at most width characters: a phrase goes on the line before it
// where it fits there, else it starts a line, and it is broken between
// words only where it is longer than a line. None when a word is.
std::optional<Lines> LayOut(const std::vector<std::u32string>& phrases, int width) {
  auto limit = static_cast<std::size_t>(std::max(width, 0));
  Lines lines;
  std::u32string line;
  // Joins piece to the current line with one space if the sum stays within limit, else closes that
  // line. The leave hint at width 10 becomes "Esc ends" and "ORBIVANE", as 8 + 1 + 8 is too long;
  // at width 7 its last word is refused.
  auto add = [&](const std::u32string& piece) {
    if (!line.empty() && line.size() + 1 + piece.size() <= limit) {
      line += U' ' + piece;
      return;
    }
    if (!line.empty()) lines.push_back(line);
    line = piece;
  };
  for (const std::u32string& phrase : phrases) {
    if (phrase.size() <= limit) {
      add(phrase);
      continue;
    }
    std::size_t at = 0;
    while (at < phrase.size()) {
      std::size_t end = std::min(phrase.find(U' ', at), phrase.size());
      std::u32string word = phrase.substr(at, end - at);
      if (word.size() > limit) return std::nullopt;
      add(word);
      // Steps over the space; after the last word this passes the end and stops the loop.
      at = end + 1;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The notice's wordings, longest first.
std::vector<std::vector<std::u32string>> NoticeWordings(GridSize needed, GridSize terminal) {
  std::u32string need = SizeText(needed);
  std::u32string have = SizeText(terminal);
  std::u32string leave(kLeaveHint);
  return {
      {U"ORBIVANE needs a terminal of at least " + need + U";", U"this one is " + have + U".",
       leave},
      {U"ORBIVANE needs " + need + U";", U"this is " + have + U".", leave},
      {U"Needs " + need, leave},
      {leave},
  };
}

// Cuts every line to width, for a grid too small for any wording.
Lines CutLines(std::u32string_view text, int width) {
  Lines lines;
  // At least 1, or the loop would not advance.
  auto limit = static_cast<std::size_t>(std::max(width, 1));
  for (std::size_t at = 0; at < text.size(); at += limit) {
    lines.emplace_back(text.substr(at, limit));
  }
  return lines;
}

CellStyle GreyOn(CellStyle margin) {
  if (!margin.plain) margin.foreground = kGrey;
  return margin;
}

// The lines centred in area, as many as it has rows for.
void PutCentred(const Lines& lines, PictureArea area, CellGrid& grid, CellStyle style) {
  // Lines beyond the area's rows are dropped from the end, and an odd spare row or column falls
  // below or to the right: 2 lines in 5 rows start at row 1.
  int shown = std::min(static_cast<int>(lines.size()), area.rows);
  int top = area.top + (area.rows - shown) / 2;
  for (int k = 0; k < shown; ++k) {
    const std::u32string& line = lines[static_cast<std::size_t>(k)];
    int length = std::min(static_cast<int>(line.size()), area.columns);
    int left = area.left + (area.columns - length) / 2;
    for (int i = 0; i < length; ++i) {
      grid.at(top + k, left + i) = {line[static_cast<std::size_t>(i)], style};
    }
  }
}

int LastRowWithCharacters(const DisplayMemory& memory) {
  // Bounded by the cells really held, so a short cell array is not read past its end; max keeps
  // zero columns out of the division.
  int rows = std::min(memory.mode.rows,
                      static_cast<int>(memory.cells.size()) / std::max(memory.mode.columns, 1));
  for (int row = rows - 1; row >= 0; --row) {
    for (int column = 0; column < memory.mode.columns; ++column) {
      std::uint8_t character = memory.cell(row, column).character;
      // These three count as blank whatever their colours, so a row of coloured spaces is still
      // empty.
      if (character != 0 && character != ' ' && character != 255) return row;
    }
  }
  return -1;
}

}  // namespace

GridSize SmallestTerminalFor(const DisplayMemory& memory) {
  if (memory.mode.isGraphics()) return kSmallestForGraphics;
  // Turns a row index into a row count; an empty screen gives -1 and still asks for one row.
  return {std::max(LastRowWithCharacters(memory) + 1, 1), memory.mode.columns};
}

bool ShowsScreen(const DisplayMemory& memory, GridSize size) {
  GridSize needed = SmallestTerminalFor(memory);
  bool tallEnough = !memory.mode.isGraphics() || size.rows >= needed.rows;
  return size.columns >= needed.columns && tallEnough;
}

PictureArea TextScreenArea(const DisplayMemory& memory, GridSize size) {
  PictureArea area;
  area.columns = std::min(memory.mode.columns, size.columns);
  area.left = (size.columns - area.columns) / 2;
  if (size.rows >= memory.mode.rows) {
    area.rows = memory.mode.rows;
    area.top = (size.rows - area.rows) / 2;
  } else {
    // With 25 rows in a grid of 20, the screen gets 19 if its used rows number at most 19, else
    // all 20.
    bool marginRow = size.rows - 1 >= SmallestTerminalFor(memory).rows;
    area.rows = marginRow ? size.rows - 1 : size.rows;
  }
  return area;
}

CellStyle MarginStyle(ColourDepth depth) {
  if (depth == ColourDepth::Monochrome) return {};
  return {kBlack, kBlack, false, false};
}

void MapSizeNotice(GridSize needed, CellGrid& grid, ColourDepth depth) {
  CellStyle margin = MarginStyle(depth);
  grid.fill({U' ', margin});
  // Stays in use only if no wording below fits.
  Lines lines = CutLines(kLeaveHint, grid.columns());
  for (const auto& wording : NoticeWordings(needed, {grid.rows(), grid.columns()})) {
    std::optional<Lines> laidOut = LayOut(wording, grid.columns());
    if (laidOut && static_cast<int>(laidOut->size()) <= grid.rows()) {
      lines = *laidOut;
      break;
    }
  }
  PutCentred(lines, {0, 0, grid.rows(), grid.columns()}, grid, GreyOn(margin));
}

void PlaceMarginNote(MarginNote note, PictureArea screen, CellGrid& grid, ColourDepth depth) {
  if (note == MarginNote::None) return;
  std::u32string text = note == MarginNote::Paused ? Wide(kPausedText) : std::u32string(kLeaveHint);
  int below = screen.top + screen.rows;
  int right = screen.left + screen.columns;
  // The order is the preference: the first side that holds the text wins.
  std::vector<PictureArea> sides = {{below, 0, grid.rows() - below, grid.columns()}};
  if (note == MarginNote::Paused) {
    sides.push_back({0, 0, screen.top, grid.columns()});
    sides.push_back({0, right, grid.rows(), grid.columns() - right});
    sides.push_back({0, 0, grid.rows(), screen.left});
  }
  for (const PictureArea& side : sides) {
    // A screen that fills the grid leaves sides of zero size.
    if (side.rows <= 0 || side.columns <= 0) continue;
    std::optional<Lines> lines = LayOut({text}, side.columns);
    if (!lines || static_cast<int>(lines->size()) > side.rows) continue;
    PutCentred(*lines, side, grid, GreyOn(MarginStyle(depth)));
    return;
  }
}

}  // namespace orbivane::platform::terminal
