#pragma once

// keyboard/: the program's key poll: the keys of the surface's buffer, or
// the bytes of a redirected standard input, as the old key texts.

#include <string>
#include <string_view>

#include "platform/Keyboard.h"
#include "runtime/Types.h"

namespace orbivane {

// The next key text, or the empty text at once when no key is waiting.
// Keys typed at start by a script come first, one a poll. Then, with
// standard input redirected, the next byte of it, waiting for it; at the end
// of input the program ends.
std::string PollKey();

// The key text of one key stroke: one byte for an ordinary key, 0 and the
// scan code for an extended key (and for a grey key of an enhanced keyboard).
std::string KeyText(platform::KeyStroke key, bool enhancedKeyboard);

}  // namespace orbivane
