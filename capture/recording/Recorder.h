#pragma once

// recording/: a recording of the show into a file, taken on the program's
// clock. The format comes from the file name's extension (.gif, .mp4). The
// file is written whole: it takes its own name only when the recording is
// complete, so nothing half-written is ever left under it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "capture/file/WholeFile.h"
#include "capture/picture/Shape.h"
#include "capture/recording/Encoder.h"
#include "capture/recording/FrameSampler.h"
#include "platform/ProgramTime.h"

namespace orbivane::platform::recording {

class Recorder final : public ProgramTimeObserver {
 public:
  // Returns nothing, with problem set, when the file cannot be started.
  // length: how much program time to record, after which the recording is
  // complete; none for as long as the program runs.
  static std::unique_ptr<Recorder> Start(const FileName& name, PictureShape shape,
                                         std::string& problem,
                                         std::optional<ProgramTime> length = {});
  Recorder(std::unique_ptr<WholeFile> file, std::unique_ptr<Encoder> encoder, PictureShape shape,
           std::optional<ProgramTime> length);
  // A recording never finished leaves no file behind.
  ~Recorder() override;

  ObserverState screenHeld(const DisplayMemory& memory, ProgramTime from, ProgramTime to) override;
  void programEnds(const DisplayMemory& memory, ProgramTime at) override;

  // Ends the recording with memory as its last frame, as programEnds does.
  void finish(const DisplayMemory& memory);

  // The file's name: once finished, the one it took.
  const std::string& path() const { return path_; }
  bool finished() const { return finished_; }
  // The program time the frames taken so far stand for.
  ProgramTime length() const { return sampler_.steps() * kFrameStep; }
  // Empty while all is well, else what went wrong; the recording then
  // takes no more frames and leaves no file.
  const std::string& problem() const { return problem_; }

 private:
  // Gives the file its name once the encoder has closed it with problem
  // (empty when all went well).
  void settle(std::string problem);
  void abandon(std::string problem);

  std::unique_ptr<WholeFile> file_;
  std::string path_;
  std::unique_ptr<Encoder> encoder_;
  FrameSampler sampler_;
  bool finished_ = false;
  std::string problem_;
};

}  // namespace orbivane::platform::recording
