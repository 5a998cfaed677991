#pragma once

// The page's keys= parameter as the program's redirected standard input.

#include "platform/keys/KeyScript.h"

namespace orbivane::platform::web {

// From now on standard input is redirected and reads bytes, one a read;
// their end is the end of input. Before the program starts.
void RedirectStandardInput(keys::KeyScript bytes);

}  // namespace orbivane::platform::web
