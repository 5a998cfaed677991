#pragma once

// Takes a recording's frames at fixed steps of program time: each shows the
// screen as it stands at that instant, in one size for the whole recording
// (the first picture's, in the chosen shape). A frame in which nothing
// changed since the one before only makes that one last longer; what
// changed in a graphics mode comes from the display memory's record of it,
// as far as this sampler last read it. When the program ends, its last
// screen is one more frame, of one step. A recording of a given length
// takes the steps that start within it, and no more.

#include <cstdint>
#include <optional>
#include <string>

#include "capture/picture/Shape.h"
#include "capture/recording/Encoder.h"
#include "platform/ProgramTime.h"

namespace orbivane::platform::recording {

// 50 frames a second of program time.
inline constexpr ProgramTime kFrameStep{20'000};

class FrameSampler {
 public:
  // length: how much program time to record; none for as long as it runs.
  FrameSampler(PictureShape shape, Encoder& encoder, std::optional<ProgramTime> length = {})
      : shape_(shape), encoder_(encoder), length_(length) {}

  // See ProgramTimeObserver::screenHeld. The first call's from is the
  // recording's start. Returns an empty text, else what went wrong.
  std::string hold(const DisplayMemory& memory, ProgramTime from, ProgramTime to);
  // Whether every step of the recording's length has been taken.
  bool full() const { return length_ && ProgramTime(steps_ * kFrameStep.count()) >= *length_; }
  // The last frame, then the end of the file.
  std::string end(const DisplayMemory& memory);
  // The end of the file, after the frames taken.
  std::string close();

  // Steps taken so far, the last frame's included once end() has run.
  std::int64_t steps() const { return steps_; }

 private:
  // Adds count steps of memory's picture.
  std::string take(const DisplayMemory& memory, int count);
  void makeFrame(const DisplayMemory& memory);
  // The pixels of the plane in which the screen may differ from the
  // pending frame (empty when in none); none when all of it may, as in a
  // text mode, after a change of mode or palette, or with no frame yet.
  std::optional<PixelRect> planeChangedSincePending(const DisplayMemory& memory);
  std::string flushPending();

  PictureShape shape_;
  Encoder& encoder_;
  std::optional<ProgramTime> length_;
  std::optional<ProgramTime> origin_;
  // Index of the next step to take: its instant is origin + index × step.
  std::int64_t steps_ = 0;
  std::optional<PictureSize> size_;
  Picture rendered_;
  Picture frame_;
  // The frame waiting for its length, and where it differs from the frame
  // before it.
  Picture pending_;
  PixelRect pendingChanged_{};
  VideoMode pendingMode_{};
  int pendingSteps_ = 0;
  std::uint64_t pendingGeneration_ = 0;
  ChangedArea::Stamp planeTaken_ = 0;
};

}  // namespace orbivane::platform::recording
