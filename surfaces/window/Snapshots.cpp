/*
 * Picks a numbered file name in the save folder, writes the screenshot there and puts the outcome,
 * good or bad, into one line of text for the caller to show.
 */
#include "surfaces/window/Snapshots.h"

#include "capture/screenshot/Png.h"

namespace orbivane::platform::window {

FileName NumberedFile(const SaveFolder& folder, std::string_view extension) {
  return FileName::FirstFree(folder.path + "orbivane-", std::string(extension));
}

std::string CouldNotSave(std::string_view what, std::string_view problem) {
  return "Could not save: " + std::string(what) + ": " + std::string(problem);
}

std::string SaveScreenshot(const DisplayMemory& memory, BlinkPhase phase, PictureShape shape) {
  SaveFolder folder = ChooseSaveFolder();
  if (!folder.problem.empty()) return CouldNotSave("a screenshot", folder.problem);
  WrittenFile written = WriteScreenshot(NumberedFile(folder, ".png"), memory, phase, shape);
  // Without a name there is only the general wording to report; a name that comes with a problem
  // is still a failure.
  if (written.name.empty()) return CouldNotSave("a screenshot", written.problem);
  if (!written.problem.empty()) return CouldNotSave(written.name, written.problem);
  return "Saved " + written.name;
}

}  // namespace orbivane::platform::window
