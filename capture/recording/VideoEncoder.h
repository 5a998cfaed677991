#pragma once

// An MP4 video (H.264, 4:2:0), as every current browser plays it. Each
// pixel of the picture becomes a block of 2 × 2, so that the colour of each
// block is its own sample and a one-pixel line keeps its colour; frames
// follow at one per frame step.

#include <memory>
#include <string>

#include "platform/ProgramTime.h"
#include "capture/recording/Encoder.h"

namespace orbivane::platform::recording {

// Writes to the file at path (which need not have the .mp4 extension).
// Returns nothing, with problem set, when the file cannot be started.
std::unique_ptr<Encoder> OpenVideoEncoder(const std::string& path, ProgramTime step,
                                          std::string& problem);

}  // namespace orbivane::platform::recording
