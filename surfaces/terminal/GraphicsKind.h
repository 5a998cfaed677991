#pragma once

// How the terminal shows a graphics mode's pixels: block symbols in the
// cells, or a picture in an image protocol.

namespace orbivane::platform::terminal {

enum class GraphicsKind { Sextants, Quadrants, HalfBlocks, Sixels, Kitty };

}  // namespace orbivane::platform::terminal
