#pragma once

// The LZW code stream of a GIF image, as the format defines it: variable
// codes of up to 12 bits, least significant bit first, a clear code first
// and whenever the table is full, an end code last; the same codes as
// giflib's own coder gives. A recording's frames are mostly long runs of
// transparent pixels, and a run of one pixel value is matched in one step
// from the codes of that value's runs, instead of a table look-up per
// pixel: several times faster. giflib writes the blocks.

#include <cstdint>
#include <span>
#include <vector>

namespace orbivane::platform::recording {

class LzwCoder {
 public:
  // Pixels have colourBits bits (2..8).
  explicit LzwCoder(int colourBits);

  // Starts an image: out is emptied and receives the image's code bytes.
  void begin(std::vector<std::uint8_t>& out);
  void add(std::span<const std::uint8_t> pixels);
  void end();

 private:
  void put(int code);
  void clearTable();
  // The string being matched is runLength_ pixels of runPixel_ and the
  // next pixels are count more of them.
  void extendRun(std::size_t count);
  void addCode(std::size_t slot);

  int colourBits_;
  int clearCode_;
  int endCode_;
  // Per pixel and code: the code of that string extended by the pixel,
  // valid when the bits above 12 hold the current table's stamp.
  std::vector<std::uint32_t> next_;
  std::uint32_t stamp_ = 0;
  int nextCode_ = 0;
  int codeBits_ = 0;
  int widerAt_ = 0;
  int current_ = -1;  // the string being matched; -1 before the first pixel
  // When that string is one pixel value repeated: the value and the length.
  std::uint8_t runPixel_ = 0;
  std::size_t runLength_ = 0;
  // Per pixel value: the codes of its runs of length 1, 2, … in the table.
  std::vector<std::vector<int>> runCodes_;
  std::uint64_t bits_ = 0;
  int bitCount_ = 0;
  std::vector<std::uint8_t>* out_ = nullptr;
};

}  // namespace orbivane::platform::recording
