/*
 * Drives a sampler with holds of a made-up display memory and looks at the frames, rectangles and
 * step counts it hands to an encoder that merely keeps them. A hold says that the screen stood
 * unchanged from one time up to another; a frame is taken for each 20 ms step starting in it, and
 * equal pictures in a row become one longer frame. The newest frame is held back until its length
 * is known, so it reaches the encoder after a different picture, end() or close(). Of these two,
 * end() adds a last frame of the final screen and close() adds none.
 */
#include <gtest/gtest.h>

#include <vector>

#include "capture/recording/FrameSampler.h"

namespace orbivane::platform::recording {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// One call of add(), with the picture copied so that it can be looked at after the sampler has
// moved on.
struct Added {
  Picture frame;
  PixelRect changed;
  int steps;
};

// Takes the place of a file encoder: it notes its calls and answers with an empty string, which
// means that there was no problem.
class KeptFrames final : public Encoder {
 public:
  std::string add(const Picture& frame, const PixelRect& changed, int steps) override {
    added.push_back({frame, changed, steps});
    return {};
  }
  std::string close() override {
    closed = true;
    return {};
  }
  std::vector<Added> added;
  bool closed = false;
};

// A 640 x 350 screen of colour 0. The plane and the record of changes need the same size, as
// Draw() marks in one what it writes in the other.
DisplayMemory Graphics() {
  DisplayMemory memory;
  memory.mode = {ibm::kGraphics640x350, 80, 25, 640, 350};
  memory.plane.resize(640, 350);
  memory.changed.resize(640, 350);
  return memory;
}

// As the drawing services write: the pixel, its mark, a new generation.
void Draw(DisplayMemory& memory, int x, int y, std::uint8_t colour) {
  memory.plane.at(x, y) = colour;
  memory.changed.mark(x, y);
  ++memory.generation;
}

// The steps of all frames together are the length of the recording: 3 steps of 20 ms are 60 ms.
int TotalSteps(const KeptFrames& kept) {
  int total = 0;
  for (const Added& added : kept.added) total += added.steps;
  return total;
}

TEST(FrameSamplerTest, AFrameIsTakenAtEveryStepThatFallsInsideAHold) {
  KeptFrames kept;
  FrameSampler sampler(PictureShape::Native, kept);
  DisplayMemory memory = Graphics();
  // Holds of 3.833 ms, as frames of the show at the start speed: 10 of
  // them run to 38.33 ms, which holds the steps at 0 and 20 ms.
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(sampler.hold(memory, microseconds(3833 * i), microseconds(3833 * (i + 1))), "");
    // Drawn after the hold, so hold i shows pixels 0 to i - 1 set. The step at 20 ms falls in hold
    // 5, from 19.165 to 22.998 ms, with pixels 0 to 4 set.
    Draw(memory, i, 0, 1);
  }
  EXPECT_EQ(sampler.steps(), 2);
  ASSERT_EQ(kept.added.size(), 1u) << "the frame at 20 ms waits for its length to be known";
  EXPECT_EQ(kept.added[0].frame.pixels[0], 0) << "the screen as it stood at 0 ms";
  EXPECT_EQ(kept.added[0].steps, 1);
  // The memory is passed once more because the tenth draw came after the last hold. Its frame
  // lasts one step, which makes 1 + 1 + 1 = 3.
  ASSERT_EQ(sampler.end(memory), "");
  EXPECT_TRUE(kept.closed);
  ASSERT_EQ(kept.added.size(), 3u);
  EXPECT_EQ(kept.added[1].frame.pixels[4], 1) << "the frame at 20 ms shows five draws";
  EXPECT_EQ(kept.added[1].frame.pixels[5], 0);
  EXPECT_EQ(kept.added[2].frame.pixels[9], 1) << "the last frame is the screen at the end";
  EXPECT_EQ(TotalSteps(kept), 3);
}

TEST(FrameSamplerTest, AnUnchangedScreenLengthensTheFrameBefore) {
  KeptFrames kept;
  FrameSampler sampler(PictureShape::Native, kept);
  DisplayMemory memory = Graphics();
  // The steps from 0 to 980 ms are 50. The next hold gives 50 more and end() one, which makes the
  // 101 below.
  ASSERT_EQ(sampler.hold(memory, milliseconds(0), milliseconds(1000)), "");
  ++memory.generation;  // a change of nothing the plane shows
  ASSERT_EQ(sampler.hold(memory, milliseconds(1000), milliseconds(2000)), "");
  ASSERT_EQ(sampler.end(memory), "");
  ASSERT_EQ(kept.added.size(), 1u);
  EXPECT_EQ(kept.added[0].steps, 101);
}

// In the old monitor's shape the record's tile at (96, 96) of 16 x 8 pixels
// is the frame's rows 132 to 142: those whose centres lie over plane rows
// 96 to 103.
TEST(FrameSamplerTest, EachFrameSaysWhereItChangedFromTheRecordInTheFramesShape) {
  KeptFrames kept;
  FrameSampler sampler(PictureShape::Monitor, kept);
  DisplayMemory memory = Graphics();
  ASSERT_EQ(sampler.hold(memory, milliseconds(0), milliseconds(20)), "");
  // The pixel lies in the tile from (96, 96) up to (112, 104), and the whole tile counts as
  // changed.
  Draw(memory, 100, 100, 4);
  ASSERT_EQ(sampler.hold(memory, milliseconds(20), milliseconds(40)), "");
  memory.background = 3;  // colour 0 shows another colour
  // No pixel changes and no mark is set, yet the whole frame has to count as changed, since a
  // pixel of colour 0 may be anywhere in it.
  ++memory.generation;
  ASSERT_EQ(sampler.end(memory), "");
  ASSERT_EQ(kept.added.size(), 3u);
  EXPECT_EQ(kept.added[0].changed, (PixelRect{0, 0, 640, 480})) << "the first frame";
  // The right and bottom edges are exclusive: rows 132 to 142 are written as 132 and 143.
  EXPECT_EQ(kept.added[1].changed, (PixelRect{96, 132, 112, 143}));
  // Frame row 137 shows plane row 100: its centre lies at 137.5 × 350 / 480 = 100.3.
  EXPECT_EQ(kept.added[1].frame.pixels[static_cast<std::size_t>(137 * 640 + 100)], 4);
  EXPECT_EQ(kept.added[2].changed, (PixelRect{0, 0, 640, 480})) << "a new palette";
}

// Two recordings of one screen, taking their frames at different times:
// each frame says what changed since that recording's own frame before.
TEST(FrameSamplerTest, TwoRecordingsEachFindWhatChangedSinceTheirOwnLastFrame) {
  KeptFrames often;
  KeptFrames seldom;
  // Both samplers read the same record of changes, so neither may use up the marks that the other
  // has yet to see.
  FrameSampler everyStep(PictureShape::Native, often);
  FrameSampler later(PictureShape::Native, seldom);
  DisplayMemory memory = Graphics();
  ASSERT_EQ(everyStep.hold(memory, milliseconds(0), milliseconds(20)), "");
  ASSERT_EQ(later.hold(memory, milliseconds(0), milliseconds(20)), "");
  Draw(memory, 10, 0, 1);
  ASSERT_EQ(everyStep.hold(memory, milliseconds(20), milliseconds(40)), "");
  Draw(memory, 300, 200, 2);
  ASSERT_EQ(everyStep.hold(memory, milliseconds(40), milliseconds(60)), "");
  // Given after both draws, this hold covers the steps at 20 and 40 ms, so one frame of two steps
  // carries both changes. Its rectangle is the smallest around the tiles at (0, 0) and (288, 200).
  ASSERT_EQ(later.hold(memory, milliseconds(20), milliseconds(60)), "");
  ASSERT_EQ(everyStep.close(), "");
  ASSERT_EQ(later.close(), "");
  ASSERT_EQ(often.added.size(), 3u);
  EXPECT_EQ(often.added[1].changed, (PixelRect{0, 0, 16, 8}));
  EXPECT_EQ(often.added[2].changed, (PixelRect{288, 200, 304, 208}));
  ASSERT_EQ(seldom.added.size(), 2u);
  EXPECT_EQ(seldom.added[1].changed, (PixelRect{0, 0, 304, 208})) << "both draws";
  EXPECT_EQ(seldom.added[1].steps, 2);
}

TEST(FrameSamplerTest, StepsCountFromTheFirstHold) {
  KeptFrames kept;
  FrameSampler sampler(PictureShape::Native, kept);
  DisplayMemory memory = Graphics();
  ASSERT_EQ(sampler.hold(memory, milliseconds(5'000), milliseconds(5'001)), "");
  // The end of a hold is not part of it: the step at 5,020 ms, 20 ms after the first hold began,
  // is left to the next hold.
  ASSERT_EQ(sampler.hold(memory, milliseconds(5'001), milliseconds(5'020)), "");
  EXPECT_EQ(sampler.steps(), 1);
  ASSERT_EQ(sampler.hold(memory, milliseconds(5'020), milliseconds(5'021)), "");
  EXPECT_EQ(sampler.steps(), 2);
}

TEST(FrameSamplerTest, ARecordingOfAGivenLengthTakesTheStepsThatStartWithinIt) {
  struct Case {
    const char* name;
    microseconds length;
    std::int64_t steps;
  };
  // A step counts when it starts before the length is over. 100 ms holds the starts 0, 20, 40, 60
  // and 80; one microsecond more lets in the start at 100.
  const Case cases[] = {
      {"whole steps", milliseconds(100), 5},
      {"a part of a step takes all of it", microseconds(100'001), 6},
      {"less than a step", microseconds(1), 1},
  };
  for (const Case& c : cases) {
    KeptFrames kept;
    FrameSampler sampler(PictureShape::Native, kept, c.length);
    DisplayMemory memory = Graphics();
    // Frames of the show from 3 s on, past the length's end.
    for (int i = 0; i < 60 && !sampler.full(); ++i) {
      ASSERT_EQ(sampler.hold(memory, milliseconds(3000) + microseconds(3833 * i),
                             milliseconds(3000) + microseconds(3833 * (i + 1))),
                "");
      Draw(memory, i, 0, 1);
    }
    EXPECT_TRUE(sampler.full()) << c.name;
    EXPECT_EQ(sampler.steps(), c.steps) << c.name;
    // A hold given to a full recording is no error; it just adds nothing.
    ASSERT_EQ(sampler.hold(memory, milliseconds(4000), milliseconds(5000)), "");
    EXPECT_EQ(sampler.steps(), c.steps) << c.name << ": nothing after the length";
    ASSERT_EQ(sampler.close(), "");
    EXPECT_EQ(TotalSteps(kept), c.steps) << c.name << ": closing adds no last frame";
  }
}

TEST(FrameSamplerTest, TheRecordingKeepsTheFirstPicturesShapeAcrossModeChanges) {
  KeptFrames kept;
  FrameSampler sampler(PictureShape::Monitor, kept);
  DisplayMemory memory;  // the 80 × 25 text mode, shown with its glyphs
  // Character 0xDB with attribute 0x0E, whose low four bits give the foreground, colour 14.
  memory.cell(0, 0) = {0xDB, 0x0E};
  ASSERT_EQ(sampler.hold(memory, milliseconds(0), milliseconds(20)), "");
  memory.mode = {ibm::kGraphics320, 40, 25, 320, 200};
  memory.plane.resize(320, 200);
  ++memory.generation;
  ASSERT_EQ(sampler.end(memory), "");
  ASSERT_EQ(kept.added.size(), 2u);
  // The new mode changes the pixels and the palette of a frame but not its size, which the first
  // picture fixed.
  for (const Added& added : kept.added) {
    EXPECT_EQ(added.frame.width, 640);
    EXPECT_EQ(added.frame.height, 480);
  }
  EXPECT_EQ(kept.added[0].frame.pixels[0], 14) << "the full block in yellow";
  EXPECT_EQ(kept.added[1].frame.palette[1], (Rgb{0x00, 0xAA, 0xAA})) << "the 320 mode's cyan";
}

}  // namespace
}  // namespace orbivane::platform::recording
