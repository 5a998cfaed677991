/*
 * Writes frames as an animated GIF, with giflib laying out the file and LzwCoder compressing the
 * pixels. The first add also runs start, which writes the header. Each add clips the changed
 * rectangle, has putFrame and putCodes write it, then calls remember to bring previous_ up to date
 * for the next comparison. After close gif_ is null, so no add may follow.
 */
#include "capture/recording/GifEncoder.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "capture/recording/Lzw.h"
#include "platform/ChangedArea.h"

namespace orbivane::platform::recording {
namespace {

// Colours 0..15 are the picture's; 16 marks a pixel left as it was.
constexpr int kColourBits = 5;
// Sixteen colours and the transparent number make 17 values, one too many for four bits, so the
// table has 32 entries.
constexpr int kTableSize = 1 << kColourBits;
constexpr std::uint8_t kUnchanged = 16;
constexpr int kLongestDelay = 65535;  // hundredths

// Rows are compared eight bytes at a time: most of a frame is what it was.
std::uint64_t Eight(const std::uint8_t* bytes) {
  // memcpy allows any alignment, and byte order does not matter because the values are only tested
  // for equality.
  std::uint64_t value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

std::string GifProblem(int code) {
  const char* text = GifErrorString(code);
  return text != nullptr ? text : "the GIF encoder failed";
}

class GifEncoder final : public Encoder {
 public:
  GifEncoder(GifFileType* gif, ProgramTime step) : gif_(gif), step_(step) {}
  // Covers an encoder dropped without close(), where an error can no longer be reported.
  ~GifEncoder() override {
    if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
  }

  std::string add(const Picture& frame, const PixelRect& changed, int steps) override;
  std::string close() override;

 private:
  std::string start(const Picture& frame);
  std::string putFrame(const Picture& frame, const PixelRect& area, int delay, bool whole);
  std::string putCodes();
  // What the viewer now shows: only the rectangle written changed.
  void remember(const Picture& frame, const PixelRect& area, bool whole);
  std::string fail() { return GifProblem(gif_->Error); }
  // Whether pixel x of a row shows another colour than the previous frame did.
  bool differs(const Picture& frame, const std::uint8_t* now, const std::uint8_t* before,
               int x) const {
    // Under one palette equal numbers mean equal colours. Otherwise the same number may show
    // another colour, or another number the same one, so the colours themselves are compared.
    return samePalette_ ? now[x] != before[x]
                        : frame.palette[now[x]] != previous_.palette[before[x]];
  }

  GifFileType* gif_;
  ProgramTime step_;
  bool started_ = false;
  Palette globalPalette_{};
  bool samePalette_ = true;  // the frame being added has the previous frame's palette
  Picture previous_;
  std::vector<GifByteType> row_;
  // Must use the same bit count as the colour table and putCodes, since a decoder derives its
  // first code width from it.
  LzwCoder coder_{kColourBits};
  std::vector<std::uint8_t> codes_;
};

ColorMapObject* MakeColourMap(const Palette& palette) {
  // Entries past the picture's palette stay zero, that is black; no pixel shows them.
  std::array<GifColorType, kTableSize> colours{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    colours[i] = {palette[i].red, palette[i].green, palette[i].blue};
  }
  return GifMakeMapObject(kTableSize, colours.data());
}

std::string GifEncoder::start(const Picture& frame) {
  globalPalette_ = frame.palette;
  ColorMapObject* map = MakeColourMap(globalPalette_);
  if (map == nullptr) return "out of memory";
  // Extensions for looping, delay and transparency belong to GIF89a, and the version has to be set
  // before the screen description writes the header.
  EGifSetGifVersion(gif_, true);
  int status = EGifPutScreenDesc(gif_, frame.width, frame.height, 8, 0, map);
  GifFreeMapObject(map);
  if (status == GIF_ERROR) return fail();
  // Played in a loop, for ever.
  static const GifByteType kLooping[] = {1, 0, 0};
  // The block is the 11-byte application name, then a 1 and a 16-bit loop count, where 0 means
  // endless.
  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 3, kLooping) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
    return fail();
  }
  started_ = true;
  // One full row is enough for any rectangle, because add clips each to the frame.
  row_.resize(static_cast<std::size_t>(frame.width));
  return {};
}

std::string GifEncoder::putFrame(const Picture& frame, const PixelRect& area, int delay,
                                 bool whole) {
  GraphicsControlBlock control{};
  // Leaves the earlier picture standing, which is what shows through the transparent pixels.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delay;
  // The first frame has nothing beneath it, so it is written without transparency.
  control.TransparentColor = whole ? NO_TRANSPARENT_COLOR : kUnchanged;
  GifByteType extension[4];
  std::size_t length = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
      GIF_ERROR) {
    return fail();
  }
  ColorMapObject* local = nullptr;
  // Frames with the first frame's palette use the global table; others carry their own.
  if (frame.palette != globalPalette_) {
    local = MakeColourMap(frame.palette);
    if (local == nullptr) return "out of memory";
  }
  int status =
      EGifPutImageDesc(gif_, area.left, area.top, area.width(), area.height(), false, local);
  if (local != nullptr) GifFreeMapObject(local);
  if (status == GIF_ERROR) return fail();
  auto width = static_cast<std::size_t>(frame.width);
  // Each image is decoded on its own, so the code table starts afresh and codes_ is emptied.
  coder_.begin(codes_);
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint8_t* now = frame.pixels.data() + static_cast<std::size_t>(y) * width;
    const std::uint8_t* before =
        whole ? nullptr : previous_.pixels.data() + static_cast<std::size_t>(y) * width;
    GifByteType* out = row_.data();
    const std::uint8_t* in = now + area.left;
    const std::uint8_t* was = whole ? nullptr : before + area.left;
    int count = area.width();
    if (whole) {
      std::memcpy(out, in, static_cast<std::size_t>(count));
    } else if (samePalette_) {
      for (int x = 0; x < count;) {
        // After a mismatch only one pixel is handled before the next try. In a row of 16 with
        // pixel 3 changed, 0 to 3 go singly, 4 to 11 as a block, and 12 to 15 singly because fewer
        // than eight remain.
        if (x + 8 <= count && Eight(in + x) == Eight(was + x)) {
          std::memset(out + x, kUnchanged, 8);
          x += 8;
        } else {
          out[x] = in[x] == was[x] ? kUnchanged : in[x];
          ++x;
        }
      }
    } else {
      for (int x = 0; x < count; ++x) out[x] = differs(frame, in, was, x) ? in[x] : kUnchanged;
    }
    coder_.add({row_.data(), static_cast<std::size_t>(count)});
  }
  coder_.end();
  return putCodes();
}

void GifEncoder::remember(const Picture& frame, const PixelRect& area, bool whole) {
  // With another palette, a pixel outside the rectangle may show the same
  // colour through another number.
  if (whole || !samePalette_) {
    previous_ = frame;
    return;
  }
  auto width = static_cast<std::size_t>(frame.width);
  // Pixels outside area already equal the frame's, as add's caller promises through changed; a
  // rectangle too small would leave previous_ wrong for later frames.
  for (int y = area.top; y < area.bottom; ++y) {
    std::size_t start = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(area.left);
    std::memcpy(previous_.pixels.data() + start, frame.pixels.data() + start,
                static_cast<std::size_t>(area.width()));
  }
}

// The code bytes in blocks of at most 255, each led by its length.
std::string GifEncoder::putCodes() {
  GifByteType block[256];
  // codes_ holds at least the clear and end codes, so the first block is always sent.
  for (std::size_t at = 0; at < codes_.size();) {
    std::size_t length = std::min<std::size_t>(255, codes_.size() - at);
    block[0] = static_cast<GifByteType>(length);
    std::memcpy(block + 1, codes_.data() + at, length);
    int status = at == 0 ? EGifPutCode(gif_, kColourBits, block) : EGifPutCodeNext(gif_, block);
    if (status == GIF_ERROR) return fail();
    at += length;
  }
  // A null block writes the empty block that ends the image data.
  if (EGifPutCodeNext(gif_, nullptr) == GIF_ERROR) return fail();
  return {};
}

std::string GifEncoder::add(const Picture& frame, const PixelRect& changed, int steps) {
  bool whole = !started_;
  if (whole) {
    if (std::string problem = start(frame); !problem.empty()) return problem;
  }
  // Set before putFrame and remember, which both read it, and while previous_ still holds the
  // earlier frame.
  samePalette_ = frame.palette == previous_.palette;
  PixelRect area{0, 0, frame.width, frame.height};
  if (!whole) {
    area = {std::max(changed.left, 0), std::max(changed.top, 0),
            std::min(changed.right, frame.width), std::min(changed.bottom, frame.height)};
  }
  // A frame that changes nothing the eye sees still keeps its time: one
  // transparent pixel.
  if (area.empty()) area = {0, 0, 1, 1};
  // One hundredth is 10,000 units, so a step of 20,000 gives 2 and 100 steps give 200. The
  // division drops any fraction of a hundredth in the step.
  long long hundredths = steps * (step_.count() / 10'000);
  int delay = static_cast<int>(std::min<long long>(hundredths, kLongestDelay));
  if (std::string problem = putFrame(frame, area, delay, whole); !problem.empty()) return problem;
  // Comes after putFrame, which compares with the old previous_, and before the loop, whose single
  // pixel must match the new one to come out transparent.
  remember(frame, area, whole);
  // Holds longer than one delay can say go on in transparent frames.
  for (hundredths -= delay; hundredths > 0; hundredths -= delay) {
    // A hold of 80,000 hundredths becomes a frame of 65,535 and a transparent one of 14,465.
    delay = static_cast<int>(std::min<long long>(hundredths, kLongestDelay));
    if (std::string problem = putFrame(frame, {0, 0, 1, 1}, delay, false); !problem.empty()) {
      return problem;
    }
  }
  return {};
}

std::string GifEncoder::close() {
  int error = 0;
  // Cleared first so that the destructor does not close the file again.
  GifFileType* gif = std::exchange(gif_, nullptr);
  if (EGifCloseFile(gif, &error) == GIF_ERROR) return GifProblem(error);
  return {};
}

}  // namespace

std::unique_ptr<Encoder> OpenGifEncoder(int file, ProgramTime step, std::string& problem) {
  int error = 0;
  GifFileType* gif = EGifOpenFileHandle(file, &error);
  // The caller has given up file, so a failed start must close it here; after a successful one
  // EGifCloseFile does.
  if (gif == nullptr) {
    ::close(file);
    problem = GifProblem(error);
    return nullptr;
  }
  return std::make_unique<GifEncoder>(gif, step);
}

}  // namespace orbivane::platform::recording
