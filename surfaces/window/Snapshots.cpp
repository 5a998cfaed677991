#include "surfaces/window/Snapshots.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "capture/screenshot/Png.h"

namespace orbivane::platform::window {

std::string ReserveNumberedFile(const SaveFolder& folder, std::string_view extension) {
  for (int number = 1; number < 100000; ++number) {
    std::string name = folder.path + "orbivane-" + std::to_string(number) + std::string(extension);
    int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file >= 0) {
      close(file);
      return name;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

std::string CouldNotSave(std::string_view what, std::string_view problem) {
  return "Could not save: " + std::string(what) + ": " + std::string(problem);
}

std::string SaveScreenshot(const DisplayMemory& memory, BlinkPhase phase, PictureShape shape) {
  SaveFolder folder = ChooseSaveFolder();
  if (!folder.problem.empty()) return CouldNotSave("a screenshot", folder.problem);
  std::string name = ReserveNumberedFile(folder, ".png");
  if (name.empty()) return CouldNotSave("a screenshot", std::strerror(errno));
  std::string problem = WriteScreenshot(name, memory, phase, shape);
  if (!problem.empty()) return CouldNotSave(name, problem);
  return "Saved " + name;
}

}  // namespace orbivane::platform::window
