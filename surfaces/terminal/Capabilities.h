#pragma once

// What a terminal can show, from what its environment and its terminfo
// entry say about it.

#include <optional>
#include <string_view>

#include "surfaces/terminal/GraphicsKind.h"
#include "surfaces/terminal/TerminalOutput.h"

namespace orbivane::platform::terminal {

struct TerminalFacts {
  std::string_view term;        // TERM
  std::string_view colourTerm;  // COLORTERM
  // --terminal-graphics; none chooses by what the terminal database knows.
  std::optional<GraphicsKind> graphicsChoice;
  int terminfoColours = -1;  // -1 when terminfo has no entry for TERM
  bool sixelsKnown = false;  // the terminal database knows these protocols
  bool kittyKnown = false;
};

struct TerminalCapabilities {
  // A terminal that takes no escape sequences at all (TERM=dumb, or no TERM):
  // it only gets plain lines of text.
  bool linesOnly = false;
  ColourDepth depth = ColourDepth::Sixteen;
  GraphicsKind graphics = GraphicsKind::Sextants;
  friend bool operator==(const TerminalCapabilities&, const TerminalCapabilities&) = default;
};

TerminalCapabilities CapabilitiesOf(const TerminalFacts& facts);

// The "colors" number of TERM's terminfo entry, or -1 without an entry.
int TerminfoColours(const char* term, int descriptor);

}  // namespace orbivane::platform::terminal
