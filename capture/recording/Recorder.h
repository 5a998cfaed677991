#pragma once

// recording/: a recording of the show into a file, taken on the program's clock. The
// format comes from the file name's extension (.gif, .mp4). The file is written
// under a temporary name beside it and takes its own name only when the
// recording is complete, so nothing half-written is ever left under it.

#include <memory>
#include <string>
#include <string_view>

#include "capture/picture/Shape.h"
#include "capture/recording/Encoder.h"
#include "capture/recording/FrameSampler.h"
#include "platform/ProgramTime.h"

namespace orbivane::platform::recording {

class Recorder final : public ProgramTimeObserver {
 public:
  // Returns nothing, with problem set, when the file cannot be started.
  static std::unique_ptr<Recorder> Start(const std::string& path, PictureShape shape,
                                         std::string& problem);
  Recorder(std::string path, std::string temporary, std::unique_ptr<Encoder> encoder,
           PictureShape shape);
  // A recording never finished leaves no file behind.
  ~Recorder() override;

  bool screenHeld(const DisplayMemory& memory, ProgramTime from, ProgramTime to) override;
  void programEnds(const DisplayMemory& memory, ProgramTime at) override;

  // Ends the recording with memory as its last frame, as programEnds does.
  void finish(const DisplayMemory& memory);

  const std::string& path() const { return path_; }
  bool finished() const { return finished_; }
  // Empty while all is well, else what went wrong; the recording then
  // takes no more frames and leaves no file.
  const std::string& problem() const { return problem_; }

 private:
  void abandon(std::string problem);

  std::string path_;
  std::string temporary_;
  std::unique_ptr<Encoder> encoder_;
  FrameSampler sampler_;
  bool finished_ = false;
  std::string problem_;
};

}  // namespace orbivane::platform::recording
