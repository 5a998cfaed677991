#include "surfaces/terminal/Layout.h"

#include <algorithm>
#include <vector>

namespace orbivane::platform::terminal {
namespace {

constexpr GridSize kSmallestForGraphics{25, 40};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGrey{0xAA, 0xAA, 0xAA};

std::u32string Digits(int value) {
  std::string text = std::to_string(value);
  return {text.begin(), text.end()};
}

std::u32string SizeText(GridSize size) {
  return Digits(size.columns) + U"\u00D7" + Digits(size.rows);
}

// Greedy breaks between words; a word longer than width is cut into pieces.
std::vector<std::u32string> BreakLines(const std::u32string& text, int width) {
  std::vector<std::u32string> lines;
  auto limit = static_cast<std::size_t>(std::max(width, 1));
  std::u32string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(U' ', at);
    if (end == std::u32string::npos) end = text.size();
    std::u32string word = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() <= limit) {
      line += U' ' + word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    while (word.size() > limit) {
      lines.push_back(word.substr(0, limit));
      word.erase(0, limit);
    }
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

GridSize SmallestTerminalFor(const DisplayMemory& memory) {
  if (memory.mode.isGraphics()) return kSmallestForGraphics;
  return {memory.mode.rows, memory.mode.columns};
}

CellStyle MarginStyle(ColourDepth depth) {
  if (depth == ColourDepth::Monochrome) return {};
  return {kBlack, kBlack, false, false};
}

std::u32string SizeNotice(GridSize needed, GridSize terminal) {
  return U"ORBIVANE needs a terminal of at least " + SizeText(needed) + U"; this one is " +
         SizeText(terminal);
}

void MapSizeNotice(GridSize needed, CellGrid& grid, ColourDepth depth) {
  CellStyle margin = MarginStyle(depth);
  grid.fill({U' ', margin});
  CellStyle text = margin;
  if (!text.plain) text.foreground = kGrey;
  std::vector<std::u32string> lines =
      BreakLines(SizeNotice(needed, {grid.rows(), grid.columns()}), grid.columns());
  int shown = std::min(static_cast<int>(lines.size()), grid.rows());
  int top = (grid.rows() - shown) / 2;
  for (int k = 0; k < shown; ++k) {
    const std::u32string& line = lines[static_cast<std::size_t>(k)];
    int left = (grid.columns() - static_cast<int>(line.size())) / 2;
    for (std::size_t i = 0; i < line.size(); ++i) {
      grid.at(top + k, left + static_cast<int>(i)) = {line[i], text};
    }
  }
}

}  // namespace orbivane::platform::terminal
