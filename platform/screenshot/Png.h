#pragma once

// Writes a picture as a palette PNG file.

#include <string>

#include "platform/picture/Picture.h"

namespace orbivane::platform {

// Returns an empty text on success, else what went wrong.
std::string WritePng(const std::string& path, const Picture& picture);

}  // namespace orbivane::platform
