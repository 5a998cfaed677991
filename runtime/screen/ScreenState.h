#pragma once

// The run's one screen state.

#include <cstdint>

#include "platform/DisplayMemory.h"

namespace orbivane {

enum class DisplayMode : std::int16_t {
  Text = 0,
  FourColour320x200 = 1,
  TwoColour640x200 = 2,
  Sixteen640x350 = 9,
};

struct Point {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Inclusive on all four edges: right and bottom are the last pixels inside.
struct ClipRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  friend bool operator==(const ClipRect&, const ClipRect&) = default;
};

struct ScreenState {
  DisplayMode mode = DisplayMode::Text;
  // Text: 1 colour, 0 colour burst off. FourColour320x200: 0 colour, 1 colour burst off.
  std::uint8_t colourFlag = 1;
  // The text grid, W × H.
  int columns = 80;
  int rows = 25;
  std::int16_t foreground = 7;
  std::int16_t background = 0;
  std::uint8_t textAttribute = platform::attribute::kDefault;
  std::uint8_t fillAttribute = platform::attribute::kDefault;
  std::uint8_t drawingColour = 0;
  std::uint8_t textColour = 0;
  // Pixel rows of a character cell in a graphics mode.
  int cellHeight = 0;
  Point lastPoint;
  ClipRect clip;
};

}  // namespace orbivane
