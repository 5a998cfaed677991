/*
 * Starts the recording named on the command line, if there is one, and after the run reports one
 * that did not complete.
 */
#include "capture/recording/RequestedRecording.h"

#include "platform/Messages.h"

namespace orbivane::platform::recording {

void SayCannotRecord(const std::string& path, const std::string& problem) {
  LogFailure("cannot record to " + Printable(path) + ": " + problem, 0);
}

bool RequestedRecording::start(const std::optional<std::string>& path, PictureShape shape,
                               std::optional<ProgramTime> length) {
  if (!path) return true;
  std::string problem;
  recorder_ = Recorder::Start(FileName::Replacing(*path), shape, problem, length);
  if (!recorder_) SayCannotRecord(*path, problem);
  return recorder_ != nullptr;
}

bool RequestedRecording::finishedWell() const {
  // No recorder means that no recording was asked for or that start failed, and start has already
  // said why.
  if (!recorder_ || recorder_->finished()) return true;
  const std::string& problem = recorder_->problem();
  SayCannotRecord(recorder_->path(), problem.empty() ? "the program showed no screen" : problem);
  return false;
}

}  // namespace orbivane::platform::recording
