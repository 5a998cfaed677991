#include "surfaces/window/Snapshots.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "capture/screenshot/Png.h"

namespace orbivane::platform::window {

std::string ReserveNumberedFile(std::string_view extension) {
  for (int number = 1; number < 100000; ++number) {
    std::string name = "orbivane-" + std::to_string(number) + std::string(extension);
    int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file >= 0) {
      close(file);
      return name;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

void SaveScreenshot(const DisplayMemory& memory, BlinkPhase phase) {
  std::string name = ReserveNumberedFile(".png");
  if (name.empty()) {
    std::fprintf(stderr, "orbivane: window: cannot name a screenshot: %s\n", std::strerror(errno));
    return;
  }
  std::string problem = WriteScreenshot(name, memory, phase);
  if (problem.empty()) {
    std::fprintf(stderr, "orbivane: screen saved as %s\n", name.c_str());
  } else {
    std::fprintf(stderr, "orbivane: window: cannot write %s: %s\n", name.c_str(), problem.c_str());
  }
}

}  // namespace orbivane::platform::window
