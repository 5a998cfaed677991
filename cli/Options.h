#pragma once

// cli/: the command line: the few options of orbivane, which choose only
// how the program is shown, recorded and fed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/picture/Shape.h"
#include "platform/Clock.h"
#include "platform/ProgramTime.h"
#include "platform/keys/KeyScript.h"
#include "surfaces/Choice.h"
#include "surfaces/terminal/GraphicsKind.h"
#include "surfaces/window/Scaling.h"

namespace orbivane::cli {

struct Options {
  platform::SurfaceChoice display = platform::SurfaceChoice::Automatic;
  // The machine of the day the display stands for; none: an EGA's, or what
  // a terminal's colours and size make of it.
  std::optional<platform::Adapter> adapter;
  bool fullScreen = false;
  // How the window scales the screen to its size.
  platform::window::ScaleMode scale = platform::window::ScaleMode::Sharp;
  // How the terminal shows pixels; none: as the terminal database suggests.
  std::optional<platform::terminal::GraphicsKind> terminalGraphics;
  std::optional<std::string> screenshot;
  // A recording of the show, its format from the extension.
  std::optional<std::string> record;
  // How much program time the recording lasts; none: as long as the run.
  std::optional<platform::ProgramTime> recordLength;
  // The shape of screenshots and recordings; by default screenshots keep the
  // screen's own and recordings take the monitor's.
  std::optional<platform::PictureShape> shape;
  // Where the program's clock starts; empty: the host's local time.
  std::optional<platform::TimeOfDay> timeOfDay;
  // Keys typed at start, one a poll, before the display's own (and before
  // a redirected standard input).
  platform::keys::KeyScript typedKeys;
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

// The adapters by the names --adapter (and the page's adapter=) gives them.
std::optional<platform::Adapter> AdapterNamed(std::string_view name);
std::string_view NameOfAdapter(platform::Adapter adapter);

std::string_view Usage();
std::string_view VersionText();

// What the command line says when the program is not to run: a usage
// error, --help or --version is answered on standard output or error, and
// the exit status returned; nothing when the program is to run.
std::optional<int> AnswerWithoutRunning(const ParseResult& parsed);

// The status of a command line that was not understood.
inline constexpr int kUsageStatus = 2;

// One line of what is wrong and where to read more, on standard error;
// returns kUsageStatus.
int UsageError(const std::string& message);

}  // namespace orbivane::cli
