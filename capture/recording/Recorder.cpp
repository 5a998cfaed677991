#include "capture/recording/Recorder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "capture/recording/Formats.h"
#include "capture/recording/GifEncoder.h"
#include "capture/recording/VideoEncoder.h"

namespace orbivane::platform::recording {
namespace {

// A new file beside path, open for writing: its name in temporary.
int CreateTemporary(const std::string& path, std::string& temporary) {
  temporary = path + ".partial-XXXXXX";
  int file = mkstemp(temporary.data());
  // The finished file is made as any other would be, not private.
  mode_t mask = umask(0);
  umask(mask);
  if (file >= 0) fchmod(file, 0666 & ~mask);
  return file;
}

}  // namespace

std::unique_ptr<Recorder> Recorder::Start(const std::string& path, PictureShape shape,
                                          std::string& problem, std::optional<ProgramTime> length) {
  std::optional<RecordingFormat> format = FormatNamed(path);
  if (!format) {
    problem = "the file name must end in .gif or .mp4";
    return nullptr;
  }
  std::string temporary;
  int file = CreateTemporary(path, temporary);
  if (file < 0) {
    problem = std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<Encoder> encoder;
  if (*format == RecordingFormat::Gif) {
    encoder = OpenGifEncoder(file, kFrameStep, problem);
  } else {
    ::close(file);
    encoder = OpenVideoEncoder(temporary, kFrameStep, problem);
  }
  if (!encoder) {
    unlink(temporary.c_str());
    return nullptr;
  }
  return std::make_unique<Recorder>(path, std::move(temporary), std::move(encoder), shape, length);
}

Recorder::Recorder(std::string path, std::string temporary, std::unique_ptr<Encoder> encoder,
                   PictureShape shape, std::optional<ProgramTime> length)
    : path_(std::move(path)),
      temporary_(std::move(temporary)),
      encoder_(std::move(encoder)),
      sampler_(shape, *encoder_, length) {}

Recorder::~Recorder() {
  if (!finished_) {
    encoder_.reset();
    unlink(temporary_.c_str());
  }
}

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
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    abandon(std::strerror(errno));
    return;
  }
  finished_ = true;
}

void Recorder::abandon(std::string problem) {
  problem_ = std::move(problem);
  encoder_.reset();
  unlink(temporary_.c_str());
}

}  // namespace orbivane::platform::recording
