/*
 * Turns display memory into palette indices plus the palette to read them with. RenderPicture sets
 * the palette first, then copies the pixel plane of a graphics mode or has RenderText draw a text
 * mode cell by cell, each attribute passing through ShownAttribute before it is split into ink and
 * paper.
 */
#include "capture/picture/Picture.h"

#include <algorithm>

#include "platform/font/Font.h"

namespace orbivane::platform {
namespace {

constexpr Rgb kBlack{0, 0, 0};

void RenderText(const DisplayMemory& memory, BlinkPhase phase, Picture& picture) {
  const VideoMode& mode = memory.mode;
  int cellHeight = TextCellHeight(mode);
  // The glyph set has to match the cell height, because y below indexes the glyph's rows.
  const GlyphSet& glyphs = cellHeight == 14 ? Glyphs8x14() : Glyphs8x8();
  picture.width = mode.columns * kGlyphWidth;
  picture.height = mode.rows * cellHeight;
  picture.pixels.resize(static_cast<std::size_t>(picture.width) *
                        static_cast<std::size_t>(picture.height));
  for (int row = 0; row < mode.rows; ++row) {
    for (int column = 0; column < mode.columns; ++column) {
      TextCell cell = memory.cell(row, column);
      std::uint8_t shown = ShownAttribute(mode, cell.attribute);
      std::uint8_t ink = attribute::Foreground(shown);
      std::uint8_t paper = attribute::Background(shown);
      bool hidden = attribute::Blinks(shown) && phase == BlinkPhase::Hidden;
      std::span<const std::uint8_t> glyph = glyphs.glyph(cell.character);
      for (int y = 0; y < cellHeight; ++y) {
        // A hidden character is drawn as an empty glyph row, so the cell still gets its
        // background.
        std::uint8_t bits = hidden ? 0 : glyph[static_cast<std::size_t>(y)];
        // With 14-line cells and 80 columns, row 1, y 3, column 2 starts at (14 + 3) * 640 + 16 =
        // 10896.
        auto start =
            static_cast<std::size_t>((row * cellHeight + y) * picture.width + column * kGlyphWidth);
        SpreadGlyphRow(bits, ink, paper,
                       std::span(picture.pixels).subspan(start, std::size_t{kGlyphWidth}));
      }
    }
  }
}

}  // namespace

const Palette& StandardColours() {
  static const Palette colours{{
      {0x00, 0x00, 0x00},
      {0x00, 0x00, 0xAA},
      {0x00, 0xAA, 0x00},
      {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00},
      {0xAA, 0x00, 0xAA},
      {0xAA, 0x55, 0x00},
      {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55},
      {0x55, 0x55, 0xFF},
      {0x55, 0xFF, 0x55},
      {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55},
      {0xFF, 0x55, 0xFF},
      {0xFF, 0xFF, 0x55},
      {0xFF, 0xFF, 0xFF},
  }};
  return colours;
}

// A primary bit adds 0xAA and a secondary bit 0x55, so a channel can't exceed 0xFF. Number 20 sets
// bits 2 and 4, giving red 0xAA and green 0x55: brown.
Rgb EgaColour(std::uint8_t number) {
  auto channel = [number](int primary, int secondary) {
    return static_cast<std::uint8_t>(((number >> primary) & 1) * 0xAA +
                                     ((number >> secondary) & 1) * 0x55);
  };
  return {channel(2, 5), channel(1, 4), channel(0, 3)};
}

std::uint8_t ShownAttribute(const VideoMode& mode, std::uint8_t attribute) {
  if (mode.number != ibm::kTextMonochrome) return attribute;
  constexpr std::uint8_t kBlink = 0x80;
  constexpr std::uint8_t kBright = 0x08;
  std::uint8_t blink = attribute & kBlink;
  // The mask ignores blink and bright, so 0xF8 becomes 0xF0. This test must precede the next,
  // which would blank reverse video too, as its low foreground bits are also 0.
  if ((attribute & 0x77) == 0x70) return static_cast<std::uint8_t>(0x70 | blink);
  if ((attribute & 0x07) == 0) return blink;
  // The background is dropped here: 0x1E becomes 0x0F.
  return static_cast<std::uint8_t>(((attribute & kBright) != 0 ? 0x0F : 0x07) | blink);
}

int TextCellHeight(const VideoMode& mode) {
  // 25 rows of 14 lines make 350; 25 rows of 8 make 200.
  return mode.columns == 80 && mode.rows == 25 ? 14 : 8;
}

Palette PaletteOf(const DisplayMemory& memory) {
  Palette palette = StandardColours();
  switch (memory.mode.number) {
    case ibm::kGraphics320:
      // The mode's default palette: cyan, magenta and white over black.
      palette = {kBlack, {0x00, 0xAA, 0xAA}, {0xAA, 0x00, 0xAA}, {0xAA, 0xAA, 0xAA}};
      break;
    case ibm::kGraphics320Grey:
      palette = {kBlack, {0x55, 0x55, 0x55}, {0xAA, 0xAA, 0xAA}, {0xFF, 0xFF, 0xFF}};
      break;
    case ibm::kGraphics640x200:
      palette = {kBlack, {0xFF, 0xFF, 0xFF}};
      break;
    case ibm::kGraphics640x350:
      // Entry 0 alone follows the background, a number in the 64-colour set: 1 makes it 0x0000AA.
      palette[0] = EgaColour(memory.background);
      break;
    default:
      break;
  }
  return palette;
}

void RenderPicture(const DisplayMemory& memory, BlinkPhase phase, Picture& picture) {
  picture.palette = PaletteOf(memory);
  if (!memory.mode.isGraphics()) {
    RenderText(memory, phase, picture);
    return;
  }
  picture.width = memory.plane.width();
  picture.height = memory.plane.height();
  picture.pixels.assign(memory.plane.bytes().begin(), memory.plane.bytes().end());
}

}  // namespace orbivane::platform
