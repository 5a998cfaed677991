#include "capture/recording/Lzw.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace orbivane::platform::recording {
namespace {

constexpr int kLargestCode = 4095;
constexpr int kCodeBits = 12;
constexpr int kCodeMask = 0xFFF;
constexpr int kStampShift = 12;
constexpr std::uint32_t kLastStamp = (1u << (32 - kStampShift)) - 1;

// Entries of one pixel value lie together: nearly all look-ups are of the
// transparent pixel, and its 16 KB stay in the nearest cache.
std::size_t Slot(int code, std::uint8_t pixel) {
  return (static_cast<std::size_t>(pixel) << kCodeBits) | static_cast<std::size_t>(code);
}

}  // namespace

LzwCoder::LzwCoder(int colourBits)
    : colourBits_(colourBits),
      clearCode_(1 << colourBits),
      endCode_(clearCode_ + 1),
      next_(static_cast<std::size_t>(kLargestCode + 1) << colourBits, 0),
      runCodes_(static_cast<std::size_t>(clearCode_)) {
  assert(colourBits >= 2 && colourBits <= 8);
}

void LzwCoder::clearTable() {
  if (stamp_ == kLastStamp) {
    std::fill(next_.begin(), next_.end(), 0);
    stamp_ = 0;
  }
  ++stamp_;
  nextCode_ = endCode_ + 1;
  codeBits_ = colourBits_ + 1;
  widerAt_ = 1 << codeBits_;
  for (std::size_t pixel = 0; pixel < runCodes_.size(); ++pixel) {
    runCodes_[pixel].assign(1, static_cast<int>(pixel));
  }
}

void LzwCoder::begin(std::vector<std::uint8_t>& out) {
  out_ = &out;
  out.clear();
  bits_ = 0;
  bitCount_ = 0;
  current_ = -1;
  clearTable();
  put(clearCode_);
}

// The code goes out at the current width; the width grows once the table
// has a code that needs it, as decoders expect (they follow one code behind).
void LzwCoder::put(int code) {
  bits_ |= static_cast<std::uint64_t>(code) << bitCount_;
  bitCount_ += codeBits_;
  while (bitCount_ >= 8) {
    out_->push_back(static_cast<std::uint8_t>(bits_));
    bits_ >>= 8;
    bitCount_ -= 8;
  }
  if (nextCode_ >= widerAt_ && code <= kLargestCode) widerAt_ = 1 << ++codeBits_;
}

// The string so far has no entry followed by this pixel: its code goes
// out, and the string extended by the pixel gets the next code unless the
// table is full, which starts it afresh.
void LzwCoder::addCode(std::size_t slot) {
  put(current_);
  if (nextCode_ >= kLargestCode) {
    put(clearCode_);
    clearTable();
    return;
  }
  int code = nextCode_++;
  if (runLength_ > 0 && (slot >> kCodeBits) == runPixel_) {
    runCodes_[runPixel_].push_back(code);
  } else {
    next_[slot] = (stamp_ << kStampShift) | static_cast<std::uint32_t>(code);
  }
}

void LzwCoder::extendRun(std::size_t count) {
  while (count > 0) {
    const std::vector<int>& codes = runCodes_[runPixel_];
    std::size_t known = codes.size() - runLength_;
    if (count <= known) {
      runLength_ += count;
      current_ = codes[runLength_ - 1];
      return;
    }
    runLength_ = codes.size();
    current_ = codes.back();
    count -= known + 1;
    addCode(Slot(current_, runPixel_));
    current_ = runPixel_;
    runLength_ = 1;
  }
}

void LzwCoder::add(std::span<const std::uint8_t> pixels) {
  std::size_t i = 0;
  if (current_ < 0 && !pixels.empty()) {
    current_ = pixels[i++];
    runPixel_ = static_cast<std::uint8_t>(current_);
    runLength_ = 1;
  }
  while (i < pixels.size()) {
    if (runLength_ > 0 && pixels[i] == runPixel_) {
      std::size_t run = 1;
      // Eight at a time while they last.
      const std::uint64_t eight = 0x0101010101010101ull * runPixel_;
      for (std::uint64_t next = 0; i + run + 8 <= pixels.size(); run += 8) {
        std::memcpy(&next, pixels.data() + i + run, sizeof next);
        if (next != eight) break;
      }
      while (i + run < pixels.size() && pixels[i + run] == runPixel_) ++run;
      extendRun(run);
      i += run;
      continue;
    }
    std::uint8_t pixel = pixels[i++];
    std::size_t slot = Slot(current_, pixel);
    std::uint32_t entry = next_[slot];
    if ((entry >> kStampShift) == stamp_) {
      current_ = static_cast<int>(entry & kCodeMask);
      runLength_ = 0;
      continue;
    }
    addCode(slot);
    current_ = pixel;
    runPixel_ = pixel;
    runLength_ = 1;
  }
}

void LzwCoder::end() {
  if (current_ >= 0) put(current_);
  put(endCode_);
  if (bitCount_ > 0) out_->push_back(static_cast<std::uint8_t>(bits_));
  bits_ = 0;
  bitCount_ = 0;
}

}  // namespace orbivane::platform::recording
