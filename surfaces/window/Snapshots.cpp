#include "surfaces/window/Snapshots.h"

#include <cstdio>
#include <string>

#include "capture/screenshot/Png.h"

namespace orbivane::platform::window {
FileName NumberedFile(std::string_view extension) {
  return FileName::FirstFree("orbivane-", std::string(extension));
}

void SaveScreenshot(const DisplayMemory& memory, BlinkPhase phase) {
  WrittenFile written = WriteScreenshot(NumberedFile(".png"), memory, phase);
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
