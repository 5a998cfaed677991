#pragma once

// The window's own recordings: Ctrl+Alt+R starts one to the next free
// orbivane-N.gif beside the screenshots and ends it again. Each change
// comes back as the line that tells of it, as for screenshots.

#include <cstdint>
#include <memory>
#include <string>

#include "capture/picture/Shape.h"
#include "capture/recording/Recorder.h"
#include "platform/ProgramTime.h"

namespace orbivane::platform::window {

class RecordingSwitch {
 public:
  explicit RecordingSwitch(PictureShape shape) : shape_(shape) {}

  // Starts a recording, or ends the one running with memory as its last
  // frame.
  std::string toggle(const DisplayMemory& memory);
  // Ends a running recording; nothing to tell when none was running.
  std::string stop(const DisplayMemory& memory);
  // Nothing to tell unless the recording failed.
  std::string programTimePassed(const DisplayMemory& memory, ProgramTime from, ProgramTime to);

  bool running() const { return recorder_ != nullptr; }
  // The file being recorded to.
  const std::string& name() const { return name_; }

 private:
  std::string drop(const std::string& problem);

  PictureShape shape_;
  std::string name_;
  std::unique_ptr<recording::Recorder> recorder_;
};

// How long a recording lasts and how big its file is, as a person reads
// them: "12 s, 1.1 MB".
std::string LengthAndSize(ProgramTime length, std::uintmax_t bytes);

}  // namespace orbivane::platform::window
