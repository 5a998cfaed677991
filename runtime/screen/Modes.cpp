/*
 * Turns a screen mode into its settings: mode number, text grid, pixel size, colours and cell
 * height. TextModeSize first reduces a display's size to one a text mode can take; SettingsFor
 * uses that size for text only, since graphics modes bring their own grids. Both depend on their
 * arguments alone.
 */
#include "runtime/screen/Modes.h"

namespace orbivane {

namespace ibm = platform::ibm;

ModeSettings SettingsFor(DisplayMode mode, std::uint8_t colourFlag, int textColumns, int textRows,
                         bool monochrome) {
  ModeSettings settings;
  platform::VideoMode& video = settings.video;
  switch (mode) {
    case DisplayMode::Text:
      video.columns = textColumns;
      video.rows = textRows;
      if (monochrome) {
        video.number = ibm::kTextMonochrome;
      } else if (textColumns == 80) {
        video.number = colourFlag ? ibm::kText80 : ibm::kText80Grey;
      } else {
        video.number = colourFlag ? ibm::kText40 : ibm::kText40Grey;
      }
      break;
    case DisplayMode::FourColour320x200:
      // The flag's sense is the reverse of text: 1 selects the grey setting here, the colour one
      // there.
      video = {colourFlag ? ibm::kGraphics320Grey : ibm::kGraphics320, 40, 25, 320, 200};
      settings.highestColour = 3;
      settings.textColour = 3;
      settings.cellHeight = 8;
      break;
    case DisplayMode::TwoColour640x200:
      video = {ibm::kGraphics640x200, 80, 25, 640, 200};
      settings.highestColour = 1;
      settings.textColour = 1;
      settings.cellHeight = 8;
      break;
    case DisplayMode::Sixteen640x350:
      // 80 × 25 cells of 8 × 14 pixels, text in bright white.
      video = {ibm::kGraphics640x350, 80, 25, 640, 350};
      settings.highestColour = 15;
      settings.textColour = 15;
      settings.cellHeight = 14;
      break;
  }
  return settings;
}

GridSize TextModeSize(int columns, int rows, bool monochrome, bool allows43, bool allows50) {
  int width = (monochrome || columns == 80) ? 80 : 40;
  int height = 25;
  // A row count the display does not offer falls back to 25: 50 rows with allows50 false gives 25.
  if ((rows == 43 && allows43) || (rows == 50 && allows50)) height = rows;
  return {width, height};
}

}  // namespace orbivane
