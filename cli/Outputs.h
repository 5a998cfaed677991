#pragma once

// The files the options ask the program to write, checked before anything
// is shown: a run never goes all the way to its end only to find that it
// cannot leave them behind.

#include <string>

#include "cli/Options.h"

namespace orbivane::cli {

// What makes the files of --screenshot and --record a bad option: one that
// cannot be written, or both naming the same file. Empty when they are fine.
std::string OutputsProblem(const Options& options);

}  // namespace orbivane::cli
