#pragma once

// Keys pressed by someone other than the person at the display: keys
// typed at the start, or the show playing itself. A key poll asks the feeds
// of the run first, in order, and goes to the display's keys (or the
// redirected standard input) only when none of them answers.

#include <optional>
#include <string>
#include <string_view>

#include "platform/ProgramTime.h"

namespace orbivane {

class KeyFeed {
 public:
  KeyFeed() = default;
  KeyFeed(const KeyFeed&) = delete;
  KeyFeed& operator=(const KeyFeed&) = delete;
  virtual ~KeyFeed() = default;

  // The key text of a poll at program time now: a key, or the empty text
  // for a poll that gets no key; nothing leaves the poll to the next feed
  // and then to the display.
  virtual std::optional<std::string> keyAt(platform::ProgramTime now) = 0;

  // Every key text that a poll returned, not empty, whoever pressed it.
  virtual void delivered(std::string_view keyText) { static_cast<void>(keyText); }
};

}  // namespace orbivane
