#pragma once

// picture/: the display memory as a picture of palette indices: the text mode's
// cells drawn with the code page 437 glyphs, or the pixel plane as it is,
// with the palette the current video mode shows. Surfaces and screenshots
// turn it into what the user sees.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/DisplayMemory.h"

namespace orbivane::platform {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

using Palette = std::array<Rgb, 16>;

// The sixteen colours of IBM colour text modes and of the EGA's default
// palette (6 is brown, 8 dark grey).
const Palette& StandardColours();

// A colour of the EGA's 64-colour set: the number's bits read as rgbRGB,
// the capital letters the two-thirds-intensity primaries.
Rgb EgaColour(std::uint8_t number);

// Blinking characters show in the first phase and are hidden in the second.
enum class BlinkPhase { Shown, Hidden };

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width × height palette indices, row by row
  Palette palette{};
};

// The pixel size of a picture of a text mode: 8 × 14 cells for 80 × 25,
// 8 × 8 cells otherwise (40 columns, 43 and 50 rows).
int TextCellHeight(const VideoMode& mode);

// A text cell's attribute as the mode shows it, in the colours of the
// colour text modes. The monochrome text mode has three shades, black,
// normal and bright: reverse video (background 7, foreground 0 or 8) is
// black on normal, a foreground of 0 or 8 shows nothing, any other is
// normal or (with bit 3) bright on black; blinking stays as it is.
std::uint8_t ShownAttribute(const VideoMode& mode, std::uint8_t attribute);

// The palette the memory's current video mode shows.
Palette PaletteOf(const DisplayMemory& memory);

// Reuses picture's storage.
void RenderPicture(const DisplayMemory& memory, BlinkPhase phase, Picture& picture);

}  // namespace orbivane::platform
