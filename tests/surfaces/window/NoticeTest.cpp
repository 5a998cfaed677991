/*
 * Checks the short notices shown over the picture, from the text to the pixels. A NoticeBoard
 * decides which line stands at a given time and when that will next change; the times are passed
 * in, so the tests never wait. A NoticeImage then lays the line out in the picture's box, reports
 * whether anything changed, and is copied into the window's pixels.
 */
#include <gtest/gtest.h>

#include "platform/font/Font.h"
#include "surfaces/window/Notice.h"

namespace orbivane::platform::window {
namespace {

using std::chrono::milliseconds;

// An hour past the clock's zero, so that the times used here stay clear of the value a default
// time point has.
const MonotonicClock::time_point kStart{std::chrono::hours(1)};

TEST(NoticeBoardTest, ALineStandsForTwoSecondsAndThePauseForAsLongAsItLasts) {
  NoticeBoard board;
  EXPECT_EQ(board.lineAt(kStart), "");
  // The largest time point means that no change is due, both with an empty board and during a
  // pause without a line.
  EXPECT_EQ(board.nextChange(kStart), MonotonicClock::time_point::max());

  board.post("Saved orbivane-1.png", kStart);
  EXPECT_EQ(board.lineAt(kStart + milliseconds(1999)), "Saved orbivane-1.png");
  EXPECT_EQ(board.nextChange(kStart), kStart + kNoticeTime);
  EXPECT_EQ(board.lineAt(kStart + kNoticeTime), "") << "gone after two seconds";

  board.post("Saved orbivane-2.png", kStart);
  board.setPaused(true);
  EXPECT_EQ(board.lineAt(kStart), kPausedNotice) << "the pause is newer than the line";
  EXPECT_EQ(board.nextChange(kStart), MonotonicClock::time_point::max());
  board.post("Saved orbivane-3.png", kStart + milliseconds(500));
  EXPECT_EQ(board.lineAt(kStart + milliseconds(600)), "Saved orbivane-3.png");
  // The third line was posted at 500 ms and stands for 2000, so 2500 is the first moment at which
  // it is gone.
  EXPECT_EQ(board.lineAt(kStart + milliseconds(2500)), kPausedNotice)
      << "the pause's line comes back while the pause lasts";
  board.setPaused(false);
  EXPECT_EQ(board.lineAt(kStart + milliseconds(2500)), "");
}

TEST(NoticeBoardTest, TextIsShownInCodePage437WithStandInsForTheRest) {
  NoticeBoard board;
  board.post("Saved /home/s\xC3\xA9verine/\xE2\x82\xAC\x1B.png", kStart);
  EXPECT_EQ(board.lineAt(kStart), "Saved /home/s\x82verine/??.png")
      << "é is 130; neither the euro sign nor a control character is in the set";
}

TEST(NoticeTest, TheScaleFollowsTheBoxsHeightInSteps) {
  struct Case {
    int boxHeight;
    int scale;
  };
  const Case cases[] = {{240, 1}, {682, 1}, {720, 2}, {1080, 2}, {1440, 3}, {2160, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(NoticeScale({0, 0, c.boxHeight * 4 / 3, c.boxHeight}), c.scale) << c.boxHeight;
  }
}

constexpr std::uint32_t kInk = 0x00FFFFFF;
constexpr std::uint32_t kPaper = 0x00303030;

TEST(NoticeTest, TheImageSitsInTheBoxsLowerLeftCornerAndHoldsTheGlyphs) {
  NoticeImage image;
  PixelRect box{100, 50, 1060, 770};  // 960 × 720: scale 2
  // The gap to the corner is scaled as well: 8 × 2 is 16, which puts the left edge at 100 + 16 and
  // the bottom at 770 - 16.
  ASSERT_TRUE(image.update("AB", box, kInk, kPaper));
  // Two glyphs of 8 × 16 with 4 and 2 glyph pixels around them, 8 from the corner.
  EXPECT_EQ(image.place(), (PixelRect{116, 754 - 40, 116 + 48, 754}));
  const GlyphSet& glyphs = Glyphs8x16();
  const PixelRect& place = image.place();
  for (int y = 0; y < place.height(); ++y) {
    for (int x = 0; x < place.width(); ++x) {
      // Undoes the scale and then the margin. Rows 0 to 3 of the image give -2 and -1, which is
      // paper, and row 4 gives glyph row 0.
      int row = y / 2 - 2;
      int column = x / 2 - 4;
      bool ink = false;
      if (row >= 0 && row < 16 && column >= 0 && column < 16) {
        std::uint8_t bits = glyphs.glyph(column < 8 ? 'A' : 'B')[static_cast<std::size_t>(row)];
        // The highest bit of a glyph's row is its leftmost pixel.
        ink = (bits & (0x80u >> (column % 8))) != 0;
      }
      ASSERT_EQ(image.pixels()[static_cast<std::size_t>(y * place.width() + x)],
                ink ? kInk : kPaper)
          << x << "," << y;
    }
  }
  EXPECT_FALSE(image.update("AB", box, kInk, kPaper)) << "nothing new to draw";
  EXPECT_TRUE(image.update("", box, kInk, kPaper));
  EXPECT_TRUE(image.place().empty());
}

TEST(NoticeTest, ALineTooLongForTheBoxIsCutAtItsEdge) {
  NoticeImage image;
  PixelRect box{0, 0, 320, 240};
  image.update(std::string(100, 'x'), box, kInk, kPaper);
  // A hundred glyphs of 8 pixels would need 800, but only 320 - 8 = 312 remain to the right edge.
  // The height is 16 + 2 × 2 = 20.
  EXPECT_EQ(image.place(), (PixelRect{8, 240 - 8 - 20, 320, 232}));
  EXPECT_EQ(image.pixels().size(), static_cast<std::size_t>(312 * 20));
}

TEST(NoticeTest, DrawingTouchesTheImagesPlaceAndNothingElse) {
  NoticeImage image;
  PixelRect box{0, 0, 320, 240};
  image.update("Hi", box, kInk, kPaper);
  // The fill differs from both ink and paper, so a pixel that still holds it was not drawn.
  std::vector<std::uint32_t> out(320 * 240, 0xDEADBEEF);
  image.drawInto({out.data(), 320});
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      bool inside = image.place().contains(x, y);
      ASSERT_EQ(out[static_cast<std::size_t>(y * 320 + x)] != 0xDEADBEEF, inside) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace orbivane::platform::window
