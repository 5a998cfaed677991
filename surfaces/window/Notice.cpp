/*
 * Turns a notice's text into code page 437 codes, decides which line stands at a given time and
 * paints it as a box of window pixels. NoticeBoard keeps the text and the deadline and draws
 * nothing; what its lineAt() returns is in the form NoticeImage::update() takes. update() paints
 * only when its inputs differ from the last ones, and drawInto() copies whatever update() last
 * made.
 */
#include "surfaces/window/Notice.h"

#include <algorithm>

#include "platform/font/Font.h"
#include "platform/keys/Utf8.h"

namespace orbivane::platform::window {
namespace {

constexpr int kRowsPerScale = 480;
// In glyph pixels: the box's edge around the text, and the gap between the
// box and the picture's corner.
constexpr int kPaddingAcross = 4;
constexpr int kPaddingDown = 2;
constexpr int kMargin = 8;

std::string Cp437Line(std::string_view text) {
  std::vector<std::uint8_t> codes = keys::TextToCp437(text, '?');
  return {codes.begin(), codes.end()};
}

}  // namespace

NoticeBoard::NoticeBoard() : pausedLine_(Cp437Line(kPausedNotice)) {}

void NoticeBoard::post(std::string_view text, MonotonicClock::time_point now) {
  posted_ = Cp437Line(text);
  until_ = now + kNoticeTime;
}

void NoticeBoard::setPaused(bool paused) {
  // Only the step into a pause clears the line: a repeated setPaused(true) leaves a notice posted
  // during the pause standing.
  if (paused && !paused_) posted_.clear();
  paused_ = paused;
}

const std::string& NoticeBoard::lineAt(MonotonicClock::time_point now) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string kNone;
  if (!posted_.empty() && now < until_) return posted_;
  return paused_ ? pausedLine_ : kNone;
}

MonotonicClock::time_point NoticeBoard::nextChange(MonotonicClock::time_point now) const {
  if (!posted_.empty() && now < until_) return until_;
  return MonotonicClock::time_point::max();
}

int NoticeScale(const PixelRect& box) {
  // Rounds to the nearest multiple of 480 rows: 719 rows give 1, 720 give 2. The floor of 1 keeps
  // a box under 240 rows from getting scale 0, by which update() divides.
  return std::max(1, (box.height() + kRowsPerScale / 2) / kRowsPerScale);
}

bool NoticeImage::update(const std::string& line, const PixelRect& box, std::uint32_t ink,
                         std::uint32_t paper) {
  if (line == line_ && box == box_ && ink == ink_ && paper == paper_) return false;
  line_ = line;
  box_ = box;
  ink_ = ink;
  paper_ = paper;
  place_ = {};
  pixels_.clear();
  if (line.empty() || box.empty()) return true;

  const GlyphSet& glyphs = Glyphs8x16();
  int scale = NoticeScale(box);
  int width = (static_cast<int>(line.size()) * kGlyphWidth + 2 * kPaddingAcross) * scale;
  int height = (glyphs.height() + 2 * kPaddingDown) * scale;
  int left = box.left + kMargin * scale;
  int bottom = box.bottom - kMargin * scale;
  // Only the top and right edges are clamped. A box lower than the margin puts bottom above its
  // top, which the empty check below catches.
  place_ = {left, std::max(box.top, bottom - height), std::min(box.right, left + width), bottom};
  if (place_.empty()) {
    place_ = {};
    return true;
  }
  // Rows cut off at the top are the box's upper edge: the glyphs keep their
  // place above the lower edge.
  int cutRows = height - place_.height();
  pixels_.assign(
      static_cast<std::size_t>(place_.width()) * static_cast<std::size_t>(place_.height()), paper);
  for (int y = 0; y < place_.height(); ++y) {
    // At scale 2 with nothing cut, y 0 to 3 give rows -2 and -1, the padding, and y 4 begins glyph
    // row 0.
    int glyphRow = (y + cutRows) / scale - kPaddingDown;
    if (glyphRow < 0 || glyphRow >= glyphs.height()) continue;
    std::uint32_t* out = pixels_.data() + static_cast<std::ptrdiff_t>(y) * place_.width();
    for (int x = 0; x < place_.width(); ++x) {
      int column = x / scale - kPaddingAcross;
      if (column < 0) continue;
      auto character = static_cast<std::size_t>(column / kGlyphWidth);
      // Past the last character only the right padding is left, already filled with paper.
      if (character >= line.size()) break;
      std::uint8_t bits = glyphs.glyph(
          static_cast<std::uint8_t>(line[character]))[static_cast<std::size_t>(glyphRow)];
      // The highest bit is the glyph's leftmost pixel.
      if (bits & (0x80u >> (column % kGlyphWidth))) out[x] = ink;
    }
  }
  return true;
}

// Does no clipping, so target must cover all of place_. Its pitch counts pixels, not bytes.
void NoticeImage::drawInto(PixelTarget target) const {
  auto width = static_cast<std::size_t>(place_.width());
  for (int y = 0; y < place_.height(); ++y) {
    const std::uint32_t* from = pixels_.data() + static_cast<std::ptrdiff_t>(y) * place_.width();
    std::uint32_t* to =
        target.pixels + static_cast<std::ptrdiff_t>(place_.top + y) * target.pitch + place_.left;
    std::copy(from, from + width, to);
  }
}

}  // namespace orbivane::platform::window
