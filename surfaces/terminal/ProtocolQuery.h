#pragma once

// What the terminal says of itself when asked: which image protocols it
// has (its primary device attributes, ESC [ ? … c, where 4 means sixels,
// and its answer to a kitty graphics query), its name and version
// (XTVERSION) and, where asked, its cells' size in pixels. A terminal that
// answers none of it within a short time leaves the choice to the terminal
// database. Inside tmux, which answers for itself, the terminal outside is
// asked through tmux's passthrough where tmux allows it.

#include <chrono>
#include <string>
#include <string_view>

#include "surfaces/terminal/Capabilities.h"

namespace orbivane::platform::terminal {

struct ProtocolAnswers {
  bool answered = false;  // the device attributes came back
  bool sixels = false;
  bool kitty = false;
  // The XTVERSION answer's text, printable ASCII only; empty without one.
  std::string version;
  int cellWidth = 0;  // pixels, 0 without an answer
  int cellHeight = 0;
  friend bool operator==(const ProtocolAnswers&, const ProtocolAnswers&) = default;
};

// Reads the replies in bytes. Whatever is not part of a reply (keys the
// user typed meanwhile) is appended to other.
ProtocolAnswers ReadProtocolAnswers(std::string_view bytes, std::string& other);

// Sets what facts know of the terminal: its image protocols and version as
// it answers them, or the terminal database's entry when it gives none;
// the route pictures take, and the cell size where cellSize asked for it.
// Returns the warning to give at the end when the protocol chosen was not
// announced, else nothing. Bytes that were no reply go to typedEarly.
std::string LearnTerminal(int descriptor, bool cellSize, TerminalFacts& facts,
                          std::string& typedEarly);

}  // namespace orbivane::platform::terminal
