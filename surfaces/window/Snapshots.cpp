#include "surfaces/window/Snapshots.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "capture/screenshot/Png.h"

namespace orbivane::platform::window {
namespace {

constexpr const char* kNumberedPrefix = "orbivane-";

}  // namespace

std::string ReserveNumberedFile(std::string_view extension) {
  for (int number = 1; number < 100000; ++number) {
    std::string name = kNumberedPrefix + std::to_string(number) + std::string(extension);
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
  WrittenFile written =
      WriteScreenshot(FileName::FirstFree(kNumberedPrefix, ".png"), memory, phase);
  if (written.problem.empty()) {
    std::fprintf(stderr, "orbivane: screen saved as %s\n", written.name.c_str());
  } else if (written.name.empty()) {
    std::fprintf(stderr, "orbivane: window: cannot save a screenshot: %s\n",
                 written.problem.c_str());
  } else {
    std::fprintf(stderr, "orbivane: window: cannot write %s: %s\n", written.name.c_str(),
                 written.problem.c_str());
  }
}

}  // namespace orbivane::platform::window
