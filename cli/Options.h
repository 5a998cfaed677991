#pragma once

// cli/: the command line: the few options of orbivane, which choose only
// how the program is shown, recorded and fed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "surfaces/terminal/GraphicsKind.h"

namespace orbivane::cli {

enum class DisplayChoice { Automatic, Window, Terminal, Offscreen, None };
// How the window scales the screen to its size.
enum class ScaleChoice { Sharp, Nearest, Integer };
// Native: the screen's own pixels (640 × 350); Monitor: the old monitor's 4:3.
enum class Shape { Default, Native, Monitor };

struct Options {
  DisplayChoice display = DisplayChoice::Automatic;
  bool fullScreen = false;
  ScaleChoice scale = ScaleChoice::Sharp;
  // How the terminal shows pixels; none: as the terminal database suggests.
  std::optional<platform::terminal::GraphicsKind> terminalGraphics;
  std::optional<std::string> screenshot;
  // A recording of the show, its format from the extension.
  std::optional<std::string> record;
  // The shape of screenshots and recordings; by default screenshots keep the
  // screen's own and recordings take the monitor's.
  Shape shape = Shape::Default;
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

// text as a message may repeat it: control characters (C0, DEL, C1) and
// bytes that are not UTF-8 written as \xHH, so none reaches a terminal.
std::string Printable(std::string_view text);

}  // namespace orbivane::cli
