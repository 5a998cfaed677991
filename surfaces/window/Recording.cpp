#include "surfaces/window/Recording.h"

#include <cstdio>

#include "surfaces/window/Snapshots.h"

namespace orbivane::platform::window {

void RecordingSwitch::toggle(const DisplayMemory& memory) {
  if (running()) {
    stop(memory);
    return;
  }
  std::string problem;
  recorder_ = recording::Recorder::Start(NumberedFile(".gif"), shape_, problem);
  if (!recorder_) {
    std::fprintf(stderr, "orbivane: window: cannot start a recording: %s\n", problem.c_str());
    return;
  }
  name_ = recorder_->path();
  std::fprintf(stderr, "orbivane: recording to %s\n", name_.c_str());
}

void RecordingSwitch::stop(const DisplayMemory& memory) {
  if (!running()) return;
  recorder_->finish(memory);
  if (!recorder_->finished()) {
    drop(recorder_->problem());
    return;
  }
  // A name taken meanwhile leaves the recording the next free one.
  name_ = recorder_->path();
  recorder_.reset();
  std::fprintf(stderr, "orbivane: recording saved as %s\n", name_.c_str());
}

void RecordingSwitch::programTimePassed(const DisplayMemory& memory, ProgramTime from,
                                        ProgramTime to) {
  if (running() && !recorder_->screenHeld(memory, from, to)) drop(recorder_->problem());
}

// Nothing is left of a recording that failed.
void RecordingSwitch::drop(const std::string& problem) {
  std::fprintf(stderr, "orbivane: window: cannot record to %s: %s\n", name_.c_str(),
               problem.c_str());
  recorder_.reset();
}

}  // namespace orbivane::platform::window
