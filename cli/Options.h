#pragma once

// The few options of orbivane: they choose only how the program is shown.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"

namespace orbivane::cli {

enum class DisplayChoice { Automatic, Window, Terminal, Offscreen, None };
// How the window scales the screen to its size.
enum class ScaleChoice { Sharp, Nearest, Integer };

struct Options {
  DisplayChoice display = DisplayChoice::Automatic;
  bool fullScreen = false;
  ScaleChoice scale = ScaleChoice::Sharp;
  // How the terminal shows pixels; empty: as the terminal database suggests.
  std::string terminalGraphics;
  std::optional<std::string> screenshot;
  // Where the program's clock starts; empty: the host's local time.
  std::optional<platform::TimeOfDay> timeOfDay;
  // Keys from the display, text to it, even when standard input or output
  // is redirected (as a desktop launcher does).
  bool keysFromDisplay = false;
  bool textToDisplay = false;
  bool help = false;
  bool version = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the arguments were understood
};

ParseResult ParseOptions(const std::vector<std::string_view>& arguments);

std::string_view Usage();

}  // namespace orbivane::cli
