/*
 * Turns the command line into an Options value, or into a message saying what is wrong with it.
 * ParseOptions goes through the arguments from left to right, looks options up in kLongOptions,
 * and either sets a flag or passes the value to the entry's apply function; it stops at the first
 * error. DescribedOptions reads the same table, which keeps an option's name, effect and help
 * words together. AnswerWithoutRunning takes the parse result and deals with an error, help or
 * version by returning an exit status; no status means that the run goes ahead.
 */
#include "cli/Options.h"

#include <cstdio>
#include <span>
#include <utility>

#include "capture/recording/Formats.h"
#include "platform/Messages.h"

namespace orbivane::cli {
namespace {

using platform::Printable;
using platform::SurfaceChoice;
using platform::window::ScaleMode;

// Values must be spelled in full, unlike option names, which FindLongOption lets a user shorten:
// --disp=window is understood, --display=win is not.
std::optional<SurfaceChoice> DisplayNamed(std::string_view name) {
  if (name == "window") return SurfaceChoice::Window;
  if (name == "terminal") return SurfaceChoice::Terminal;
  if (name == "offscreen") return SurfaceChoice::Offscreen;
  if (name == "none") return SurfaceChoice::None;
  return std::nullopt;
}

// The look-up goes straight into options, so an unknown name also clears an adapter given earlier.
// The error returned with it ends the parsing, and AnswerWithoutRunning then answers with a usage
// error.
std::string ApplyAdapter(Options& options, std::string_view value) {
  options.adapter = AdapterNamed(value);
  if (!options.adapter) return "unknown adapter '" + Printable(value) + "'";
  return {};
}

std::optional<ScaleMode> ScaleNamed(std::string_view name) {
  if (name == "sharp") return ScaleMode::Sharp;
  if (name == "nearest") return ScaleMode::Nearest;
  if (name == "integer") return ScaleMode::Integer;
  return std::nullopt;
}

// The choice is tested before it is stored, so an unknown name leaves options.scale as it was.
std::string ApplyScale(Options& options, std::string_view value) {
  std::optional<ScaleMode> choice = ScaleNamed(value);
  if (!choice) return "unknown scaling '" + Printable(value) + "'";
  options.scale = *choice;
  return {};
}

// Stores value in options, or says what is wrong with it.
using ApplyValue = std::string (*)(Options& options, std::string_view value);

// An entry sets exactly one of apply and flag. ParseOptions takes an entry without apply to have a
// flag and writes through it, so an entry with neither would write through a null member pointer.
struct LongOption {
  std::string_view name;  // without the leading "--"
  // Null for an option without a value; otherwise what the value does.
  ApplyValue apply = nullptr;
  // A pointer to a member names a field without naming an object, so the constant table can serve
  // whichever Options is being filled.
  bool Options::*flag = nullptr;  // set by an option without a value
  OptionWords words = {};
};

std::string ApplyDisplay(Options& options, std::string_view value) {
  std::optional<SurfaceChoice> choice = DisplayNamed(value);
  if (!choice) return "unknown display '" + Printable(value) + "'";
  options.display = *choice;
  return {};
}

std::optional<platform::terminal::GraphicsKind> TerminalGraphicsNamed(std::string_view name) {
  using platform::terminal::GraphicsKind;
  if (name == "sextants") return GraphicsKind::Sextants;
  if (name == "quadrants") return GraphicsKind::Quadrants;
  if (name == "sixels") return GraphicsKind::Sixels;
  if (name == "kitty") return GraphicsKind::Kitty;
  return std::nullopt;
}

std::string ApplyTerminalGraphics(Options& options, std::string_view value) {
  options.terminalGraphics = TerminalGraphicsNamed(value);
  if (!options.terminalGraphics) return "unknown terminal graphics '" + Printable(value) + "'";
  return {};
}

std::string ApplyScreenshot(Options& options, std::string_view value) {
  // The form "--screenshot=" arrives here as an empty value, since ParseOptions accepts an equals
  // sign with nothing after it.
  if (value.empty()) return "--screenshot needs a file name";
  options.screenshot = std::string(value);
  return {};
}

std::string ApplyRecord(Options& options, std::string_view value) {
  // Checked here so that a wrong ending is a usage error before anything starts. Recorder::Start
  // asks FormatNamed again when it chooses the encoder, so the two agree on the endings.
  if (!platform::recording::FormatNamed(value)) {
    return "--record needs a file name ending in .gif or .mp4";
  }
  options.record = std::string(value);
  return {};
}

// A number of seconds greater than 0, in microseconds: whole, or with up to
// six decimals ("10", "2.5").
std::optional<platform::ProgramTime> SecondsNamed(std::string_view text) {
  // Nine whole digits keep the result below 10 to the power 15 microseconds, far inside 64 bits,
  // so the sums below need no overflow check. Six decimals are as fine as a microsecond count can
  // hold.
  constexpr std::size_t kMostWholeDigits = 9;
  constexpr std::size_t kMostDecimals = 6;
  std::size_t point = text.find('.');
  // Without a point, find gives npos and whole takes the entire text. Splitting is at the first
  // point, so "1.2.3" has the decimals "2.3" and fails at the second point, which is no digit.
  std::string_view whole = text.substr(0, point);
  std::string_view decimals = point == std::string_view::npos ? "" : text.substr(point + 1);
  // Digits are needed before the point, and after it if there is one: ".5" and "5." are both
  // refused, as is an empty text.
  if (whole.empty() || whole.size() > kMostWholeDigits || decimals.size() > kMostDecimals ||
      (point != std::string_view::npos && decimals.empty())) {
    return std::nullopt;
  }
  std::int64_t micro = 0;
  for (char digit : whole) {
    if (digit < '0' || digit > '9') return std::nullopt;
    micro = micro * 10 + (digit - '0');
  }
  // The value of one unit at the current digit, in microseconds. For "2.5", micro goes from 2 to
  // 2,000,000; the first decimal lowers place to 100,000 and adds 5 × 100,000, giving 2,500,000.
  std::int64_t place = 1'000'000;
  micro *= place;
  for (char digit : decimals) {
    if (digit < '0' || digit > '9') return std::nullopt;
    place /= 10;
    micro += (digit - '0') * place;
  }
  // Zero is known only after the digits are read, since "0", "000" and "0.000" all come to it. A
  // minus sign has already failed the digit test.
  if (micro == 0) return std::nullopt;
  return platform::ProgramTime(micro);
}

std::string ApplyRecordSeconds(Options& options, std::string_view value) {
  options.recordLength = SecondsNamed(value);
  if (!options.recordLength) {
    return "--record-seconds needs a number of seconds greater than 0, not '" + Printable(value) +
           "'";
  }
  return {};
}

std::string ApplyShape(Options& options, std::string_view value) {
  // Unknown names are refused first, so the choice below has just two cases left and anything but
  // "native" is the monitor's shape.
  if (value != "native" && value != "4:3") return "unknown shape '" + Printable(value) + "'";
  options.shape =
      value == "native" ? platform::PictureShape::Native : platform::PictureShape::Monitor;
  return {};
}

std::string ApplyTimeOfDay(Options& options, std::string_view value) {
  options.timeOfDay = platform::ParseTimeOfDay(value);
  if (!options.timeOfDay) {
    return "--time-of-day needs HH:MM:SS or HH:MM:SS.hh, not '" + Printable(value) + "'";
  }
  return {};
}

// Given more than once, the texts are typed one after another: a
// screensaver's settings give one for each choice.
std::string ApplyKeys(Options& options, std::string_view value) {
  platform::keys::KeyScriptReading reading =
      platform::keys::ReadKeyScript(value, platform::keys::KeyScriptForm::Polls);
  // An error returns before anything is appended, so typedKeys holds text from accepted scripts
  // only.
  if (!reading.error.empty()) return "--keys: " + reading.error;
  options.typedKeys.append(reading.script);
  // Records that the option was used, apart from what typedKeys holds.
  options.keysGiven = true;
  return {};
}

std::string ApplyWindowId(Options& options, std::string_view value) {
  options.windowId = platform::window::WindowIdNamed(value);
  if (!options.windowId) {
    return "--window-id needs an X window id (decimal, or hexadecimal after 0x), not '" +
           Printable(value) + "'";
  }
  return {};
}

// Entries give the name, the apply function, the flag and the help words, in that order.
// DescribedOptions keeps the table's order, which is alphabetical. Adding a name can make a
// shortened spelling ambiguous that worked before: "--ke" would mean one option if
// --keys-from-display were not beside --keys.
constexpr LongOption kLongOptions[] = {
    {"adapter",
     ApplyAdapter,
     nullptr,
     {.value = "ega|vga|cga|mono",
      .summary = "the machine of the day the screen stands for, on every display: ega, an EGA "
                 "with its colour display (the default); vga; cga, which has no 640x350 mode; "
                 "mono, a monochrome adapter",
      .details = "By default a terminal of 50 rows stands for a VGA, and one without colours "
                 "for a monochrome adapter. A VGA runs the show as the EGA does. A CGA ends with "
                 "the EGA message after the switch to 320x200. A monochrome adapter starts in "
                 "its text mode, shown in three shades, and ends with the EGA message on the "
                 "text screen."}},
    {"autoplay",
     nullptr,
     &Options::autoplay,
     {.summary = "the show plays itself: F, M, B, + and - are pressed now and then, as a person "
                 "idly would; standard input is not read for keys",
      .details = "It leaves the help screen at once, then presses a key every two to eight "
                 "seconds of the show, through the program's own key poll and from a generator "
                 "of its own seeded from the clock, so --time-of-day repeats it. The speed stays "
                 "between the pacing delays 150 and 2000, and B stops after 255 presses. Keys "
                 "given with --keys come first."}},
    {"display",
     ApplyDisplay,
     nullptr,
     {.value = "window|terminal|offscreen|none",
      .summary = "where the program is shown: window, an SDL2 window; terminal, the controlling "
                 "terminal; offscreen, the screen in memory only, the keys from standard input; "
                 "none, a process without a screen",
      .details = "The window keeps the 4:3 shape of the old monitor, letterboxed, with sharp "
                 "pixels. The terminal is /dev/tty, so standard input and output can still be "
                 "redirected. The offscreen display needs standard input redirected. Without "
                 "--display the window is chosen when a graphical display is named, else the "
                 "terminal when the process has one, else the program runs without a screen."}},
    {"full-screen", nullptr, &Options::fullScreen, {.summary = "start the window in full screen"}},
    {"help",
     nullptr,
     &Options::help,
     {.summary = "print the usage and exit", .alias = "-h", .answeredAlone = true}},
    {"keys",
     ApplyKeys,
     nullptr,
     {.value = "KEYS",
      .summary = "keys typed at start, one a key poll, before any other: %XX is the byte XX "
                 "(hex), ~N is N polls without a key, any other character is its own key",
      .details = "Once they are used up the keys come from the display or a redirected standard "
                 "input, as they always do. The show polls once a frame, so --keys=x~100B starts "
                 "the show and presses B a hundred frames later. The same text is the web page's "
                 "play= parameter."}},
    {"keys-from-display",
     nullptr,
     &Options::keysFromDisplay,
     {.summary = "take the keys from the window or the terminal even when standard input is "
                 "redirected",
      .details = "A desktop menu starts programs with /dev/null as standard input, which would "
                 "end the program at the help screen. Not with --display=offscreen, which has no "
                 "keys of its own."}},
    {"record",
     ApplyRecord,
     nullptr,
     {.value = "FILE.gif|FILE.mp4",
      .summary = "record the show to FILE, an animated GIF or an H.264 video, on the program's "
                 "own clock",
      .details = "A frame is taken every 20 ms of program time, which the pacing of the show "
                 "sets, so the recording plays at the show's speed however loaded the machine "
                 "was; on the offscreen display the program does not wait at all while it "
                 "records. A file that cannot be written ends the program with status 1."}},
    {"record-seconds",
     ApplyRecordSeconds,
     nullptr,
     {.value = "S",
      .summary = "end the recording after S seconds of program time (as 10 or 2.5); on the "
                 "offscreen display the run ends then too, with status 0",
      .details = "It needs --record."}},
    {"root",
     nullptr,
     &Options::root,
     {.summary = "draw into the root window, or into the window a screensaver host names in "
                 "XSCREENSAVER_WINDOW; the show plays itself unless --keys is given",
      .details = "It draws as --window-id does. With --window-id as well, the window named by "
                 "its id is drawn into."}},
    {"scale",
     ApplyScale,
     nullptr,
     {.value = "sharp|nearest|integer",
      .summary = "how the window scales the screen: sharp, whole multiples and then a blend of "
                 "only the pixels on an edge (the default); nearest, the pixel under each point; "
                 "integer, whole multiples only, centred"}},
    {"screenshot",
     ApplyScreenshot,
     nullptr,
     {.value = "FILE.png",
      .summary = "when the program ends, write its last screen to FILE, at the screen's own "
                 "resolution unless --shape=4:3",
      .details = "The file is checked before the start: one that could not be written is a bad "
                 "option. After Esc the last screen is empty, all in the background colour, as "
                 "Esc clears the screen before the program ends."}},
    {"shape",
     ApplyShape,
     nullptr,
     {.value = "native|4:3",
      .summary = "screenshots and recordings at the screen's own resolution (640x350 in the "
                 "show) or in the old monitor's 4:3 shape (640x480); by default 4:3, but "
                 "--screenshot keeps the screen's own resolution"}},
    {"terminal-graphics",
     ApplyTerminalGraphics,
     nullptr,
     {.value = "sextants|quadrants|sixels|kitty",
      .summary = "how the terminal shows pixels: block symbols or an image protocol; by default "
                 "what the terminal announces",
      .details = "At the start the terminal is asked (its device attributes, its name and "
                 "version, and a kitty graphics query; inside tmux with allow-passthrough on, "
                 "the terminal outside it); when it does not answer, its entry in libchafa's "
                 "terminal database decides. Without pictures, block symbols: sextants where "
                 "the terminal is known to draw them itself, half blocks on the Linux console, "
                 "quadrants elsewhere. A protocol chosen here that the terminal did not "
                 "announce is warned of at the end."}},
    {"text-to-display",
     nullptr,
     &Options::textToDisplay,
     {.summary = "show printed text (the help screen, the messages) on the screen even when "
                 "standard output is redirected"}},
    {"time-of-day",
     ApplyTimeOfDay,
     nullptr,
     {.value = "HH:MM:SS[.hh]",
      .summary = "the clock the program reads starts at that time of day and runs on from "
                 "there, so a run can be repeated exactly",
      .details = "Hours run from 00 to 23, and the hundredths are 00 when left out. The seconds "
                 "seed the random numbers. Without it the program reads the local time."}},
    {"version",
     nullptr,
     &Options::version,
     {.summary = "print the version and the licence and exit", .answeredAlone = true}},
    {"window-id",
     ApplyWindowId,
     nullptr,
     {.value = "ID",
      .summary = "draw into the X window ID (decimal, or hexadecimal after 0x) that another "
                 "program made, as a screensaver does; the show plays itself unless --keys is "
                 "given",
      .details = "The picture follows the window's size; the window is never resized, moved, "
                 "mapped or retitled, and its keys are not taken. Standard input is not read, "
                 "and printed text goes to the window. The window going away ends the program "
                 "with status 129."}},
};

// Holds either an option or an error: option is null exactly when error has a text. The pointer
// refers to an entry of the table that was searched, so the table must outlive it.
struct Lookup {
  const LongOption* option = nullptr;
  std::string error;
};

// The option named exactly, else the one option the name begins.
Lookup FindLongOption(std::string_view name, std::span<const LongOption> table) {
  // An empty name begins every option, so "--=x" would otherwise be reported as ambiguous with the
  // whole table listed.
  if (name.empty()) return {nullptr, "unknown option '--'"};
  Lookup found;
  std::string candidates;
  int matches = 0;
  // An exact name wins at once, whatever was counted before it: "record" is found although it also
  // begins "record-seconds", while "rec" matches both and is ambiguous. The candidates are
  // gathered on the way and used only for that message.
  for (const LongOption& option : table) {
    if (option.name == name) return {&option, {}};
    if (option.name.starts_with(name)) {
      found.option = &option;
      candidates += " '--" + std::string(option.name) + "'";
      ++matches;
    }
  }
  // With one match, found holds that option and an empty error; with several it holds merely the
  // last one, so it is not returned.
  if (matches == 1) return found;
  if (matches == 0) return {nullptr, "unknown option '--" + Printable(name) + "'"};
  return {nullptr, "option '--" + Printable(name) + "' is ambiguous; possibilities:" + candidates};
}

struct AdapterName {
  std::string_view name;
  platform::Adapter adapter;
};

// One table serves both directions, AdapterNamed and NameOfAdapter, so a name that is read is also
// the name that is given back.
constexpr AdapterName kAdapterNames[] = {
    {"ega", platform::Adapter::Ega},
    {"vga", platform::Adapter::Vga},
    {"cga", platform::Adapter::Cga},
    {"mono", platform::Adapter::Monochrome},
};

// The option without a value that argument is another spelling of.
const LongOption* FindAlias(std::string_view argument, std::span<const LongOption> table) {
  for (const LongOption& option : table) {
    // The argument begins with '-' by the time ParseOptions asks, so it cannot equal an empty
    // alias. Requiring a flag lets the caller set it without a further test.
    if (option.flag != nullptr && option.words.alias == argument) return &option;
  }
  return nullptr;
}

}  // namespace

std::optional<platform::Adapter> AdapterNamed(std::string_view name) {
  for (const AdapterName& named : kAdapterNames) {
    if (named.name == name) return named.adapter;
  }
  return std::nullopt;
}

// The text is empty for an adapter that is not in the table.
std::string_view NameOfAdapter(platform::Adapter adapter) {
  for (const AdapterName& named : kAdapterNames) {
    if (named.adapter == adapter) return named.name;
  }
  return {};
}

// On an error the options read before it stay in the result, so a caller has to look at error
// before using them. An option given twice is applied twice: a later value replaces the earlier
// one, except for --keys, which adds to it.
ParseResult ParseOptions(const std::vector<std::string_view>& arguments) {
  ParseResult result;
  Options& options = result.options;
  bool optionsEnded = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    std::string_view argument = arguments[at];
    // The program takes no plain arguments, so after "--" any argument is an error, and "--"
    // itself is useful only at the end. A single "-" and an empty argument are refused here too.
    if (optionsEnded || !argument.starts_with('-') || argument == "-") {
      result.error = "unexpected argument '" + Printable(argument) + "'";
      return result;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // Aliases come before the test for two dashes, because "-h" has only one and would be called
    // unknown there.
    if (const LongOption* aliased = FindAlias(argument, kLongOptions)) {
      options.*aliased->flag = true;
      continue;
    }
    if (!argument.starts_with("--")) {
      result.error = "unknown option '" + Printable(argument) + "'";
      return result;
    }
    std::string_view body = argument.substr(2);
    std::size_t equals = body.find('=');
    // Without an equals sign the name is the whole body. The split is at the first one, so
    // "--keys=a=b" has the name "keys" and the value "a=b".
    std::string_view name = body.substr(0, equals);
    Lookup lookup = FindLongOption(name, kLongOptions);
    if (lookup.option == nullptr) {
      result.error = lookup.error;
      return result;
    }
    const LongOption& option = *lookup.option;
    // Messages use the full name even when a shortened one was typed: "--full=1" is answered with
    // "option '--full-screen' takes no value".
    std::string spelled = "--" + std::string(option.name);
    if (option.apply == nullptr) {
      if (equals != std::string_view::npos) {
        result.error = "option '" + spelled + "' takes no value";
        return result;
      }
      options.*option.flag = true;
      continue;
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = body.substr(equals + 1);
    } else if (at + 1 < arguments.size()) {
      // The next argument is taken as the value whatever it looks like, even with leading dashes,
      // and the step forward keeps the loop from reading it again as an option.
      value = arguments[++at];
    } else {
      result.error = "option '" + spelled + "' needs a value";
      return result;
    }
    result.error = option.apply(options, value);
    if (!result.error.empty()) return result;
  }
  // Checked after the loop, so the two options can come in either order.
  if (options.recordLength && !options.record) result.error = "--record-seconds needs --record";
  return result;
}

// A screensaver's preview adds the window it draws into to the command
// line that names the root window: the id is the more particular.
std::optional<platform::window::TargetWindow> WindowToDrawInto(const Options& options) {
  // The id goes first, so with both options the root is not used: an id of 0x1e selects window 30.
  // The first field is true only for the root, where the id is a mere 0.
  if (options.windowId) return platform::window::TargetWindow{false, *options.windowId};
  if (options.root) return platform::window::TargetWindow{true, 0};
  return std::nullopt;
}

std::vector<DescribedOption> DescribedOptions() {
  std::vector<DescribedOption> described;
  // Name and words are passed on without the apply function or the flag, so users of the
  // descriptions do not depend on how options are stored.
  for (const LongOption& option : kLongOptions) described.push_back({option.name, option.words});
  return described;
}

std::string_view VersionText() {
  // The adjacent literals join into one that ends in a null byte. AnswerWithoutRunning relies on
  // that when it passes data() to fputs, so a view cut from a longer text would not do here.
  return "orbivane " ORBIVANE_VERSION
         "\n"
         "Copyright (C) 2026 The ORBIVANE developers\n"
         "License MIT: <https://opensource.org/license/mit>\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

// Prints the message and a hint, both for people, and returns the status instead of exiting, so
// that the caller decides when to leave.
int UsageError(const std::string& message) {
  platform::Say(message);
  std::fputs("Try 'orbivane --help'.\n", stderr);
  return kUsageStatus;
}

std::optional<int> AnswerWithoutRunning(const ParseResult& parsed) {
  // An error comes before the requests: "--help --nonsense" gives a usage error and not the help.
  // If both help and version are asked for, help is printed alone.
  if (!parsed.error.empty()) return UsageError(parsed.error);
  if (parsed.options.help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::fputs(VersionText().data(), stdout);
    return 0;
  }
  return std::nullopt;
}

}  // namespace orbivane::cli
