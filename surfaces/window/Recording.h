#pragma once

// The window's own recordings: Ctrl+Alt+R starts one to the next free
// orbivane-N.gif beside the screenshots and ends it again. What happens is
// said on standard error, as for screenshots.

#include <memory>
#include <string>

#include "platform/ProgramTime.h"
#include "capture/picture/Shape.h"
#include "capture/recording/Recorder.h"

namespace orbivane::platform::window {

class RecordingSwitch {
 public:
  explicit RecordingSwitch(PictureShape shape) : shape_(shape) {}

  // Starts a recording, or ends the one running with memory as its last frame.
  void toggle(const DisplayMemory& memory);
  // Ends a running recording.
  void stop(const DisplayMemory& memory);
  void programTimePassed(const DisplayMemory& memory, ProgramTime from, ProgramTime to);

  bool running() const { return recorder_ != nullptr; }
  // The file being recorded to.
  const std::string& name() const { return name_; }

 private:
  void drop(const std::string& problem);

  PictureShape shape_;
  std::string name_;
  std::unique_ptr<recording::Recorder> recorder_;
};

}  // namespace orbivane::platform::window
