#pragma once

// What a terminal can show, from what its environment, its terminfo entry
// and its answers say about it.

#include <optional>
#include <string>
#include <string_view>

#include "surfaces/terminal/GraphicsKind.h"
#include "surfaces/terminal/TerminalOutput.h"

namespace orbivane::platform::terminal {

struct TerminalFacts {
  std::string_view term;        // TERM
  std::string_view colourTerm;  // COLORTERM
  std::string_view tmuxPane;    // TMUX_PANE
  bool insideTmux = false;      // TMUX is set
  bool insideScreen = false;    // STY is set: GNU screen
  // --terminal-graphics; none chooses by what the terminal database knows.
  std::optional<GraphicsKind> graphicsChoice;
  int terminfoColours = -1;  // -1 when terminfo has no entry for TERM
  bool sixelsKnown = false;  // the terminal answers or the database knows these protocols
  bool kittyKnown = false;
  // The symbols it draws, when it gets no pictures (SymbolsFor).
  GraphicsKind symbols = GraphicsKind::Quadrants;
  // Its XTVERSION answer, empty without one.
  std::string version;
  ImageRoute route = ImageRoute::Direct;
  int cellWidth = 0;  // pixels, from its answer; 0 without one
  int cellHeight = 0;
};

struct TerminalCapabilities {
  // A terminal that takes no escape sequences at all (TERM=dumb, or no TERM):
  // it only gets plain lines of text.
  bool linesOnly = false;
  ColourDepth depth = ColourDepth::Sixteen;
  GraphicsKind graphics = GraphicsKind::Quadrants;
  ImageRoute route = ImageRoute::Direct;
  friend bool operator==(const TerminalCapabilities&, const TerminalCapabilities&) = default;
};

TerminalCapabilities CapabilitiesOf(const TerminalFacts& facts);

// The "colors" number of TERM's terminfo entry, or -1 without an entry.
int TerminfoColours(const char* term, int descriptor);

}  // namespace orbivane::platform::terminal
