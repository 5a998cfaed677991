#pragma once

// The settings of each screen mode and the display setting it stands for.

#include <cstdint>

#include "platform/DisplayMemory.h"
#include "runtime/screen/ScreenState.h"

namespace orbivane {

struct ModeSettings {
  platform::VideoMode video;
  std::uint8_t highestColour = 0;  // graphics modes
  std::uint8_t textColour = 0;     // colour of characters drawn into pixels
  int cellHeight = 0;              // pixel rows of a character cell in graphics modes
};

// textColumns and textRows are the size a text mode takes (see
// TextModeSize); graphics modes have fixed grids.
ModeSettings SettingsFor(DisplayMode mode, std::uint8_t colourFlag, int textColumns, int textRows,
                         bool monochrome);

// The width and height a text mode takes from a display of columns × rows:
// 80 or 40 columns (always 80 on a monochrome display); 25 rows, or 43 or
// 50 where the display offers them.
struct GridSize {
  int columns;
  int rows;
};
GridSize TextModeSize(int columns, int rows, bool monochrome, bool allows43, bool allows50);

inline Point CentreOf(const platform::VideoMode& video) {
  return {static_cast<std::int16_t>(video.width / 2), static_cast<std::int16_t>(video.height / 2)};
}
inline ClipRect WholeScreen(const platform::VideoMode& video) {
  return {0, 0, video.width - 1, video.height - 1};
}

}  // namespace orbivane
