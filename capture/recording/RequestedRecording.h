#pragma once

// The recording a run is asked for at its start (the --record option), if
// any. A problem is said on standard error: at the start, or once the
// surface has been given back.

#include <memory>
#include <optional>
#include <string>

#include "capture/recording/Recorder.h"

namespace orbivane::platform::recording {

// One line on standard error: why nothing could be recorded to path.
void SayCannotRecord(const std::string& path, const std::string& problem);

class RequestedRecording {
 public:
  // Nothing to record without a path; length as for Recorder::Start.
  // Returns whether all is well.
  bool start(const std::optional<std::string>& path, PictureShape shape,
             std::optional<ProgramTime> length);
  // What the run's program time goes to: nothing without a recording.
  ProgramTimeObserver* observer() { return recorder_.get(); }
  // After the run: whether the recording, if any, is complete under its name.
  bool finishedWell() const;

 private:
  std::unique_ptr<Recorder> recorder_;
};

}  // namespace orbivane::platform::recording
