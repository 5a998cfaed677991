#pragma once

// The display memory that the run time writes and a surface shows: a text
// cell buffer, an indexed pixel plane and the few registers that change how
// they look. The run time owns the one instance of a run; surfaces only read it.

#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/ChangedArea.h"

namespace orbivane::platform {

// The attribute byte of a text cell: bits 0-3 the foreground colour, bits
// 4-6 the background colour, bit 7 blinking.
namespace attribute {
// Light grey on black, not blinking.
inline constexpr std::uint8_t kDefault = 0x07;
// Foreground 16..31 blinks in colour foreground - 16; the background takes
// only its low three bits.
constexpr std::uint8_t Of(int foreground, int background) {
  return static_cast<std::uint8_t>((background % 8) * 16 + foreground % 16 +
                                   (foreground >= 16 ? 0x80 : 0));
}
constexpr std::uint8_t Foreground(std::uint8_t attribute) {
  return attribute & 0x0Fu;
}
constexpr std::uint8_t Background(std::uint8_t attribute) {
  return (attribute >> 4) & 0x07u;
}
constexpr bool Blinks(std::uint8_t attribute) {
  return (attribute & 0x80u) != 0;
}
}  // namespace attribute

// A cell of a text mode: a code page 437 character and its attribute byte.
struct TextCell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = attribute::kDefault;
  friend bool operator==(const TextCell&, const TextCell&) = default;
};

// IBM video mode numbers of the settings the display can be switched to.
namespace ibm {
inline constexpr std::uint8_t kText40Grey = 0;
inline constexpr std::uint8_t kText40 = 1;
inline constexpr std::uint8_t kText80Grey = 2;
inline constexpr std::uint8_t kText80 = 3;
inline constexpr std::uint8_t kGraphics320 = 4;
inline constexpr std::uint8_t kGraphics320Grey = 5;
inline constexpr std::uint8_t kGraphics640x200 = 6;
inline constexpr std::uint8_t kTextMonochrome = 7;
inline constexpr std::uint8_t kGraphics640x350 = 16;
}  // namespace ibm

// The display setting now shown. Text modes have a cell grid and no pixels;
// graphics modes have pixels (and a text grid drawn into them by the run time).
struct VideoMode {
  std::uint8_t number = ibm::kText80;
  int columns = 80;
  int rows = 25;
  int width = 0;  // pixels; 0 in a text mode
  int height = 0;

  bool isGraphics() const { return width != 0; }
  friend bool operator==(const VideoMode&, const VideoMode&) = default;
};

// Pixels of a graphics mode, one byte per pixel holding a colour number.
// Stores only; the drawing services of the run time do the painting.
class IndexedPlane {
 public:
  void resize(int width, int height) {
    width_ = width;
    height_ = height;
    bytes_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  }
  int width() const { return width_; }
  int height() const { return height_; }
  // Bytes from one row to the next.
  int pitch() const { return width_; }

  std::uint8_t at(int x, int y) const { return bytes_[index(x, y)]; }
  std::uint8_t& at(int x, int y) { return bytes_[index(x, y)]; }
  std::span<std::uint8_t> row(int y) {
    assert(y >= 0 && y < height_);
    return {bytes_.data() + index(0, y), static_cast<std::size_t>(width_)};
  }
  std::span<const std::uint8_t> row(int y) const {
    assert(y >= 0 && y < height_);
    return {bytes_.data() + index(0, y), static_cast<std::size_t>(width_)};
  }
  std::span<std::uint8_t> bytes() { return bytes_; }
  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  std::size_t index(int x, int y) const {
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> bytes_;
};

struct DisplayMemory {
  VideoMode mode;
  // rows × columns cells, row by row from the top; meaningful in text modes.
  std::vector<TextCell> cells = std::vector<TextCell>(80 * 25);
  // Meaningful in graphics modes.
  IndexedPlane plane;
  // The parts of the plane written since the last present; whoever writes
  // the plane marks what it wrote.
  ChangedArea changed;
  // In the 640×350 mode: the EGA colour number (rgbRGB, 0..63) that colour 0 shows.
  std::uint8_t background = 0;
  // The display cursor, counted from 0 at the top left; hidden while the
  // program runs.
  int cursorRow = 0;
  int cursorColumn = 0;
  bool cursorVisible = false;
  // Raised by every change of what is shown, so a surface can tell that it
  // has something new to present.
  std::uint64_t generation = 0;

  TextCell& cell(int row, int column) {
    assert(row >= 0 && row < mode.rows && column >= 0 && column < mode.columns);
    return cells[static_cast<std::size_t>(row * mode.columns + column)];
  }
  const TextCell& cell(int row, int column) const {
    assert(row >= 0 && row < mode.rows && column >= 0 && column < mode.columns);
    return cells[static_cast<std::size_t>(row * mode.columns + column)];
  }
};

}  // namespace orbivane::platform
