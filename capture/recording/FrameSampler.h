#pragma once

// Takes a recording's frames at fixed steps of program time: each shows the
// screen as it stands at that instant, in one size for the whole recording
// (the first picture's, in the chosen shape). A frame equal to the one
// before only makes that one last longer. When the program ends, its last
// screen is one more frame, of one step.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ProgramTime.h"
#include "capture/picture/Shape.h"
#include "capture/recording/Encoder.h"

namespace orbivane::platform::recording {

// 50 frames a second of program time.
inline constexpr ProgramTime kFrameStep{20'000};

class FrameSampler {
 public:
  FrameSampler(PictureShape shape, Encoder& encoder) : shape_(shape), encoder_(encoder) {}

  // See ProgramTimeObserver::screenHeld. The first call's from is the
  // recording's start. Returns an empty text, else what went wrong.
  std::string hold(const DisplayMemory& memory, ProgramTime from, ProgramTime to);
  // The last frame, then the end of the file.
  std::string end(const DisplayMemory& memory);

  // Steps taken so far, the last frame's included once end() has run.
  std::int64_t steps() const { return steps_; }

 private:
  // Adds count steps of memory's picture.
  std::string take(const DisplayMemory& memory, int count);
  void makeFrame(const DisplayMemory& memory);
  std::string flushPending();

  PictureShape shape_;
  Encoder& encoder_;
  std::optional<ProgramTime> origin_;
  // Index of the next step to take: its instant is origin + index × step.
  std::int64_t steps_ = 0;
  std::optional<PictureSize> size_;
  Picture rendered_;
  Picture frame_;
  Picture pending_;
  int pendingSteps_ = 0;
  std::uint64_t pendingGeneration_ = 0;
};

}  // namespace orbivane::platform::recording
