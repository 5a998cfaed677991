#pragma once

// One line on standard error for each kind of trouble in the window: a
// failure that repeats on every frame would otherwise flood the terminal.

#include <SDL_error.h>

#include <cstdio>
#include <set>
#include <string>

namespace orbivane::platform::window {

class ProblemLog {
 public:
  void note(const std::string& what) {
    if (!logged_.insert(what).second) return;
    std::fprintf(stderr, "orbivane: window: %s: %s\n", what.c_str(), SDL_GetError());
  }

 private:
  std::set<std::string> logged_;
};

}  // namespace orbivane::platform::window
