/*
 * Carries the screens a program holds through a sampler into a GIF or MP4 encoder. Start opens the
 * file, chooses the encoder by the file name and builds the recorder; screenHeld then feeds it
 * until the length is full, the program ends or finish is called. A recording leaves its running
 * state once, either finished or with a problem, and those two end states block further screens.
 */
#include "capture/recording/Recorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "capture/recording/Formats.h"
#include "capture/recording/GifEncoder.h"
#include "capture/recording/VideoEncoder.h"

namespace orbivane::platform::recording {

std::unique_ptr<Recorder> Recorder::Start(const FileName& name, PictureShape shape,
                                          std::string& problem, std::optional<ProgramTime> length) {
  std::unique_ptr<WholeFile> file = WholeFile::Begin(name, problem);
  if (!file) return nullptr;
  std::optional<RecordingFormat> format = FormatNamed(file->name());
  std::unique_ptr<Encoder> encoder;
  if (format == RecordingFormat::Gif) {
    // The encoder closes the descriptor it is given; the file keeps its own.
    int descriptor = dup(file->descriptor());
    if (descriptor < 0) {
      problem = std::strerror(errno);
      return nullptr;
    }
    encoder = OpenGifEncoder(descriptor, kFrameStep, problem);
  } else if (format == RecordingFormat::Mp4) {
    // The video library opens its output by name, so it gets the path the file has until it is
    // complete.
    encoder = OpenVideoEncoder(file->temporaryPath(), kFrameStep, problem);
  } else {
    problem = "the file name must end in .gif or .mp4";
  }
  if (!encoder) return nullptr;
  return std::make_unique<Recorder>(std::move(file), std::move(encoder), shape, length);
}

// Both pointers must be set. The members are built in the order declared, so path_ and sampler_
// can read from file_ and encoder_, which have been filled by then.
Recorder::Recorder(std::unique_ptr<WholeFile> file, std::unique_ptr<Encoder> encoder,
                   PictureShape shape, std::optional<ProgramTime> length)
    : file_(std::move(file)),
      path_(file_->name()),
      encoder_(std::move(encoder)),
      sampler_(shape, *encoder_, length) {}

// The members go in reverse order: the encoder lets go of the file before
// the file, unless completed, is removed.
Recorder::~Recorder() = default;

ObserverState Recorder::screenHeld(const DisplayMemory& memory, ProgramTime from, ProgramTime to) {
  if (!finished_ && problem_.empty()) {
    if (std::string problem = sampler_.hold(memory, from, to); !problem.empty()) {
      abandon(std::move(problem));
    } else if (sampler_.full()) {
      settle(sampler_.close());
    }
  }
  if (!problem_.empty()) return ObserverState::Failed;
  return finished_ ? ObserverState::Complete : ObserverState::Following;
}

void Recorder::programEnds(const DisplayMemory& memory, ProgramTime at) {
  static_cast<void>(at);
  finish(memory);
}

void Recorder::finish(const DisplayMemory& memory) {
  if (finished_ || !problem_.empty()) return;
  settle(sampler_.end(memory));
}

void Recorder::settle(std::string problem) {
  if (!problem.empty()) {
    abandon(std::move(problem));
    return;
  }
  problem = file_->complete();
  // Kept as a copy, because path() is still asked for after abandon has dropped file_.
  path_ = file_->name();
  if (!problem.empty()) {
    abandon(std::move(problem));
    return;
  }
  finished_ = true;
}

// The problem must not be empty: it is what keeps screenHeld and finish away from the sampler,
// whose encoder is gone after this.
void Recorder::abandon(std::string problem) {
  problem_ = std::move(problem);
  encoder_.reset();
  file_.reset();
}

}  // namespace orbivane::platform::recording
