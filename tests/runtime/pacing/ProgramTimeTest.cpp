/*
 * Checks the program time that the pacing adds up and reports to an observer, one stretch for each
 * frame. Each test hands a small show to RunMainRoutine and then compares the exit status with the
 * stretches the observer kept. The observer's answer steers the run: while it is following it
 * hears of each frame, once complete it hears no more, and a failure ends the program.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/pacing/Pacing.h"
#include "runtime/screen/Screen.h"
#include "tests/RunTimeFixture.h"

namespace orbivane {
namespace {

using platform::ProgramTime;

struct Held {
  ProgramTime from;
  ProgramTime to;
  std::uint64_t generation;
};

class KeptTimes final : public platform::ProgramTimeObserver {
 public:
  platform::ObserverState screenHeld(const platform::DisplayMemory& memory, ProgramTime from,
                                     ProgramTime to) override {
    // The generation is copied as a number because the memory is only a reference to a screen that
    // later drawing changes.
    held.push_back({from, to, memory.generation});
    // The size is taken after the push, so stretches count from one. With answerFrom at 3 the
    // first two get Following and the third gets the answer.
    return held.size() < answerFrom ? platform::ObserverState::Following : answer;
  }
  void programEnds(const platform::DisplayMemory&, ProgramTime at) override { endedAt = at; }

  std::vector<Held> held;
  // What it says from the answerFrom-th stretch on.
  platform::ObserverState answer = platform::ObserverState::Following;
  std::size_t answerFrom = 1;
  // Stays empty unless programEnds was called, which lets a test show that it was not.
  std::optional<ProgramTime> endedAt;
};

class ProgramTimeTest : public testing::RunTimeTest {
 protected:
  ProgramTimeTest() {
    run().pacing.observer = &observer;
    run().pacing.unpaced = true;
  }
  KeptTimes observer;
};

// The line is drawn between the first and second frames, so it belongs to the second stretch. The
// negative delay costs as much as a delay of zero.
void ThreeFramesAtDifferentSpeeds() {
  SetScreenMode(9, 0);
  PacingLoop(500);
  DrawLine(0, 0, 9, 9, 1);
  PacingLoop(2);
  PacingLoop(-7);
  EndProgram();
}

TEST_F(ProgramTimeTest, EachFrameAddsItsPacingAndDrawingTimeWithTheScreenAsItStood) {
  std::uint16_t status = RunMainRoutine(run(), ThreeFramesAtDifferentSpeeds);
  EXPECT_EQ(status, 0);
  // A frame costs 333 microseconds and 7 more for each count: 333 + 7 * 500 = 3833 and 333 + 7 * 2
  // = 347. The delay of -7 adds nothing to the 333.
  const std::vector<ProgramTime> ends{ProgramTime(3833), ProgramTime(3833 + 347),
                                      ProgramTime(3833 + 347 + 333)};
  ASSERT_EQ(observer.held.size(), ends.size());
  ProgramTime from{0};
  for (std::size_t i = 0; i < ends.size(); ++i) {
    EXPECT_EQ(observer.held[i].from, from) << "frame " << i << ": program time runs on unbroken";
    EXPECT_EQ(observer.held[i].to, ends[i]) << "frame " << i;
    from = ends[i];
  }
  EXPECT_NE(observer.held[0].generation, observer.held[1].generation)
      << "the second frame holds the line drawn after the first";
  EXPECT_EQ(observer.endedAt, ends.back());
}

// Never returns by itself, so a test that gets a status back shows that the observer's answer
// ended the run.
void FramesForEver() {
  SetScreenMode(9, 0);
  for (;;) PacingLoop(500);
}

TEST_F(ProgramTimeTest, AFailingRecordingEndsTheProgramWithStatusOneAndGivesTheDisplayBack) {
  observer.answer = platform::ObserverState::Failed;
  std::uint16_t status = RunMainRoutine(run(), FramesForEver);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(observer.held.size(), 1u);
  EXPECT_FALSE(observer.endedAt) << "a failed recording is not ended again";
  EXPECT_TRUE(display().givenBack());
}

// The first two stretches are answered with Following, and the third completes the recording and
// ends the endless show.
TEST_F(ProgramTimeTest, ACompleteRecordingEndsTheRunThatEndsWithItWithStatusZero) {
  run().pacing.endWithObserver = true;
  observer.answer = platform::ObserverState::Complete;
  observer.answerFrom = 3;
  std::uint16_t status = RunMainRoutine(run(), FramesForEver);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(observer.held.size(), 3u);
  EXPECT_FALSE(observer.endedAt) << "a complete recording is not ended again";
  EXPECT_TRUE(display().givenBack());
}

void ThreeFramesThenEnd() {
  SetScreenMode(9, 0);
  for (int frame = 0; frame < 3; ++frame) PacingLoop(500);
  EndProgram();
}

// Here endWithObserver is not set, so the same answer lets the remaining two frames run to
// EndProgram.
TEST_F(ProgramTimeTest, AfterACompleteRecordingTheShowGoesOnUnobserved) {
  observer.answer = platform::ObserverState::Complete;
  std::uint16_t status = RunMainRoutine(run(), ThreeFramesThenEnd);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(observer.held.size(), 1u) << "the observer hears of no time after it was complete";
  EXPECT_FALSE(observer.endedAt);
}

}  // namespace
}  // namespace orbivane
