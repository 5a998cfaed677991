#pragma once

// Which block symbols the terminal draws: the sextants only where the
// terminal is known to draw them itself (no font installed by default has
// them), the quadrants that every font with block elements has, and on the
// Linux console, whose fonts hold neither, the half blocks of code page 437.

#include <functional>
#include <string_view>

#include "surfaces/terminal/GraphicsKind.h"

namespace orbivane::platform::terminal {

// What the terminal says of itself.
struct TerminalIdentity {
  // The answer to XTVERSION (CSI > q), "kitty(0.31.0)" say; empty without one.
  std::string_view version;
  // The process's environment (TERM, TERM_PROGRAM, VTE_VERSION, ...):
  // the value of a variable, empty where it is not set.
  std::function<std::string_view(const char* name)> environment;
};

// Sextants, Quadrants or HalfBlocks. A version answer that names a
// terminal decides alone; one from a multiplexer (tmux, screen) says
// nothing of the terminal that draws, and leaves it to the environment.
GraphicsKind SymbolsFor(const TerminalIdentity& identity);

// Whether version ("0.26.5", "20230712-072601-f4abf8fd", "3.3a") is at
// least lowest, comparing their numbers one by one.
bool VersionAtLeast(std::string_view version, std::string_view lowest);

}  // namespace orbivane::platform::terminal
