#pragma once

// Which image protocols the terminal announces when asked: its primary
// device attributes (ESC [ ? … c, where 4 means sixels) and its answer to a
// kitty graphics query. A terminal that answers neither within a short time
// leaves the choice to the terminal database.

#include <chrono>
#include <string>
#include <string_view>

#include "surfaces/terminal/Capabilities.h"

namespace orbivane::platform::terminal {

struct ProtocolAnswers {
  bool answered = false;  // the device attributes came back
  bool sixels = false;
  bool kitty = false;
  friend bool operator==(const ProtocolAnswers&, const ProtocolAnswers&) = default;
};

// Reads the replies in bytes. Whatever is not part of a reply (keys the
// user typed meanwhile) is appended to other.
ProtocolAnswers ReadProtocolAnswers(std::string_view bytes, std::string& other);

// Asks the terminal open as descriptor and waits up to timeout for its
// answers; other receives the bytes that were no reply. The terminal's
// mode is as before when this returns.
ProtocolAnswers AskImageProtocols(int descriptor, std::chrono::milliseconds timeout,
                                  std::string& other);

// Sets what facts know of the image protocols: the terminal's answers, or
// the terminal database's entry when it gives none. Returns the warning to
// give at the end when the protocol chosen was not announced, else nothing.
std::string LearnImageProtocols(int descriptor, TerminalFacts& facts, std::string& typedEarly);

}  // namespace orbivane::platform::terminal
