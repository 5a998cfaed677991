/*
 * Starts and ends one recording at a time and words each change as a line for the user. A non-null
 * recorder_ is the whole running state: toggle() sets it, and stop() or a failure clears it. name_
 * outlasts the recorder, so the closing line can still name the file.
 */
#include "surfaces/window/Recording.h"

#include <filesystem>

#include "surfaces/window/Snapshots.h"

namespace orbivane::platform::window {

std::string LengthAndSize(ProgramTime length, std::uintmax_t bytes) {
  // Tenths of a second below ten seconds, whole seconds from there; bytes,
  // kilobytes, then megabytes with a tenth.
  std::int64_t tenths = (length.count() + 50'000) / 100'000;
  // The choice is made on the rounded tenths, so 9,949,999 microseconds read "9.9" and 9,950,000
  // read "10", never "10.0".
  std::string said = tenths < 100 ? std::to_string(tenths / 10) + "." + std::to_string(tenths % 10)
                                  : std::to_string((length.count() + 500'000) / 1'000'000);
  said += " s, ";
  if (bytes < 1000) return said + std::to_string(bytes) + " bytes";
  // From 999,500 bytes on, rounding would give "1000 kB"; the megabyte branch says "1.0 MB"
  // instead.
  if (bytes < 999'500) return said + std::to_string((bytes + 500) / 1000) + " kB";
  std::uintmax_t tenthsOfMegabytes = (bytes + 50'000) / 100'000;
  return said + std::to_string(tenthsOfMegabytes / 10) + "." +
         std::to_string(tenthsOfMegabytes % 10) + " MB";
}

std::string RecordingSwitch::toggle(const DisplayMemory& memory) {
  if (running()) return stop(memory);
  SaveFolder folder = ChooseSaveFolder();
  if (!folder.problem.empty()) return CouldNotSave("a recording", folder.problem);
  std::string problem;
  recorder_ = recording::Recorder::Start(NumberedFile(folder, ".gif"), shape_, problem);
  if (!recorder_) return CouldNotSave("a recording", problem);
  // Set only after a successful start, so a failed one leaves the earlier name.
  name_ = recorder_->path();
  return "Recording " + name_;
}

std::string RecordingSwitch::stop(const DisplayMemory& memory) {
  if (!running()) return {};
  recorder_->finish(memory);
  if (!recorder_->finished()) return drop(recorder_->problem());
  // Length and path are read here because the reset below destroys the recorder.
  ProgramTime length = recorder_->length();
  // A name taken meanwhile leaves the recording the next free one.
  name_ = recorder_->path();
  recorder_.reset();
  std::error_code unknown;
  std::uintmax_t bytes = std::filesystem::file_size(name_, unknown);
  // On failure file_size returns the largest value of its type, which would read as an absurd
  // size. The recording still counts as saved.
  if (unknown) bytes = 0;
  return "Recording saved: " + name_ + " (" + LengthAndSize(length, bytes) + ")";
}

std::string RecordingSwitch::programTimePassed(const DisplayMemory& memory, ProgramTime from,
                                               ProgramTime to) {
  if (running() && recorder_->screenHeld(memory, from, to) == ObserverState::Failed) {
    return drop(recorder_->problem());
  }
  return {};
}

// Nothing is left of a recording that failed.
std::string RecordingSwitch::drop(const std::string& problem) {
  recorder_.reset();
  return CouldNotSave(name_, problem);
}

}  // namespace orbivane::platform::window
