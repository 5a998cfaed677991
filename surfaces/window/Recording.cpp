#include "surfaces/window/Recording.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "surfaces/window/Snapshots.h"

namespace orbivane::platform::window {

void RecordingSwitch::toggle(const DisplayMemory& memory) {
  if (running()) {
    stop(memory);
    return;
  }
  name_ = ReserveNumberedFile(".gif");
  if (name_.empty()) {
    std::fprintf(stderr, "orbivane: window: cannot name a recording: %s\n", std::strerror(errno));
    return;
  }
  std::string problem;
  recorder_ = recording::Recorder::Start(name_, shape_, problem);
  if (!recorder_) {
    drop(problem);
    return;
  }
  std::fprintf(stderr, "orbivane: recording to %s\n", name_.c_str());
}

void RecordingSwitch::stop(const DisplayMemory& memory) {
  if (!running()) return;
  recorder_->finish(memory);
  if (!recorder_->finished()) {
    drop(recorder_->problem());
    return;
  }
  recorder_.reset();
  std::fprintf(stderr, "orbivane: recording saved as %s\n", name_.c_str());
}

void RecordingSwitch::programTimePassed(const DisplayMemory& memory, ProgramTime from,
                                        ProgramTime to) {
  if (running() && !recorder_->screenHeld(memory, from, to)) drop(recorder_->problem());
}

// The reserved name goes too: nothing is left of a recording that failed.
void RecordingSwitch::drop(const std::string& problem) {
  std::fprintf(stderr, "orbivane: window: cannot record to %s: %s\n", name_.c_str(),
               problem.c_str());
  recorder_.reset();
  unlink(name_.c_str());
}

}  // namespace orbivane::platform::window
