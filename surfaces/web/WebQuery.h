#pragma once

// The query string of the page the program runs in ("?keys=...&time=...").

#include <string>

namespace orbivane::platform::web {

// Read once: the page does not change its address while the program runs.
const std::string& PageQuery();

}  // namespace orbivane::platform::web
