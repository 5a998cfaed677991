#pragma once

// screen/: the screen services (modes, colours, clearing, line drawing)
// and the screen's life from the first use to the hand-back.

#include <cstdint>

#include "runtime/Types.h"

namespace orbivane {

void SetScreenMode(Optional16 mode = {}, Optional16 colourSwitch = {});
void SetColours(Optional16 first = {}, Optional16 second = {});
void ClearScreen();
void DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
              std::int16_t colour);

}  // namespace orbivane
