#pragma once

// font/: the code page 437 character set: glyph bitmaps for drawing text into
// pixels, and the Unicode character of each code for showing it in a
// terminal. The bitmaps are compiled into the program; nothing is read at
// run time.

#include <cstdint>
#include <optional>
#include <span>

namespace orbivane::platform {

// Every glyph is this many pixels wide.
inline constexpr int kGlyphWidth = 8;

// 256 glyphs kGlyphWidth pixels wide; each glyph row is one byte, bit 7 the leftmost pixel.
class GlyphSet {
 public:
  constexpr GlyphSet(int height, std::span<const std::uint8_t> rows)
      : height_(height), rows_(rows) {}
  int height() const { return height_; }
  // The rows of one glyph, from the top.
  std::span<const std::uint8_t> glyph(std::uint8_t code) const {
    return rows_.subspan(static_cast<std::size_t>(code) * static_cast<std::size_t>(height_),
                         static_cast<std::size_t>(height_));
  }

 private:
  int height_;
  std::span<const std::uint8_t> rows_;
};

// One glyph row as eight pixels: ink where the row has a dot, paper elsewhere.
inline void SpreadGlyphRow(std::uint8_t bits, std::uint8_t ink, std::uint8_t paper,
                           std::span<std::uint8_t> pixels) {
  for (std::size_t x = 0; x < std::size_t{kGlyphWidth}; ++x)
    pixels[x] = (bits & (0x80u >> x)) ? ink : paper;
}

const GlyphSet& Glyphs8x8();
const GlyphSet& Glyphs8x14();
const GlyphSet& Glyphs8x16();

// The Unicode character of a code page 437 code; codes 0 to 31 and 127 give
// their graphic forms (☺ for 1, ⌂ for 127), code 0 a space.
char32_t Cp437ToUnicode(std::uint8_t code);
// The code page 437 code of a Unicode character, if the set has it.
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

}  // namespace orbivane::platform
