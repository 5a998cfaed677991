#pragma once

// cli/: the command line: the few options of orbivane, which choose only
// how the program is shown, recorded and fed.

#include <optional>
#include <span>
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
#include "surfaces/window/TargetWindow.h"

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
  // --keys was given, even with no key in it.
  bool keysGiven = false;
  // Keys from the display, text to it, even when standard input or output
  // is redirected (as a desktop launcher does).
  bool keysFromDisplay = false;
  bool textToDisplay = false;
  // An X window of another program's to draw into: by its id, or the root.
  std::optional<std::uint32_t> windowId;
  bool root = false;
  // The show plays itself: keys are pressed now and then as a person idly
  // would. A window given to draw into asks for it unless keys are given.
  bool autoplay = false;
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

// The X window the options name to draw into; none: a surface of the
// program's own.
std::optional<platform::window::TargetWindow> WindowToDrawInto(const Options& options);

// What an option is for, in words: --help prints them, and the manual
// page's synopsis and OPTIONS section are made of them when building. They
// are printable ASCII, so that they read the same in any terminal.
struct OptionWords {
  // The value: choices given as written in small letters ("native|4:3"), or
  // what the user supplies in capitals ("FILE.png"); empty without a value.
  std::string_view value = {};
  // A line of --help (in small letters, without a full stop), and the first
  // sentence of the manual's paragraph.
  std::string_view summary = {};
  // The rest of the manual's paragraph, in whole sentences.
  std::string_view details = {};
  // Another spelling of the option, such as "-h".
  std::string_view alias = {};
  // The option is answered without running the program (--help).
  bool answeredAlone = false;
};

struct DescribedOption {
  std::string_view name;  // without the leading "--"
  OptionWords words;
};

// Every option, in the order --help and the manual list them.
std::vector<DescribedOption> DescribedOptions();

// What an exit status means, for --help and the manual's EXIT STATUS.
struct StatusWords {
  std::string_view status;   // "2", "128 + n"
  std::string_view summary;  // as OptionWords::summary
  std::string_view details;  // as OptionWords::details
};

// Every exit status, smallest first.
std::span<const StatusWords> ExitStatuses();

std::string Usage();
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
