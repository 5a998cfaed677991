#include "surfaces/terminal/Capabilities.h"

namespace orbivane::platform::terminal {

TerminalCapabilities CapabilitiesOf(const TerminalFacts& facts) {
  TerminalCapabilities capabilities;
  if (facts.term.empty() || facts.term == "dumb") {
    capabilities.linesOnly = true;
    capabilities.depth = ColourDepth::Monochrome;
    return capabilities;
  }
  // An entry that does not know the terminal says nothing against colour.
  if (facts.terminfoColours >= 0 && facts.terminfoColours < 8) {
    capabilities.depth = ColourDepth::Monochrome;
  } else if (facts.colourTerm == "truecolor" || facts.colourTerm == "24bit") {
    capabilities.depth = ColourDepth::TrueColour;
  }
  capabilities.route = facts.route;
  if (facts.graphicsChoice) {
    capabilities.graphics = *facts.graphicsChoice;
  } else if (facts.kittyKnown) {
    capabilities.graphics = GraphicsKind::Kitty;
  } else if (facts.sixelsKnown) {
    capabilities.graphics = GraphicsKind::Sixels;
  } else {
    capabilities.graphics = facts.symbols;
  }
  return capabilities;
}

}  // namespace orbivane::platform::terminal
