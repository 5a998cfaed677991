#pragma once

// One line on standard error for each kind of trouble in the window: a
// failure that repeats on every frame would otherwise flood the terminal.

#include <SDL_error.h>

#include <set>
#include <string>

#include "platform/Messages.h"

namespace orbivane::platform::window {

class ProblemLog {
 public:
  void note(const std::string& what) {
    if (!logged_.insert(what).second) return;
    Say("window: " + what + ": " + SDL_GetError());
  }

 private:
  std::set<std::string> logged_;
};

}  // namespace orbivane::platform::window
