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

std::optional<SurfaceChoice> DisplayNamed(std::string_view name) {
  if (name == "window") return SurfaceChoice::Window;
  if (name == "terminal") return SurfaceChoice::Terminal;
  if (name == "offscreen") return SurfaceChoice::Offscreen;
  if (name == "none") return SurfaceChoice::None;
  return std::nullopt;
}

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

std::string ApplyScale(Options& options, std::string_view value) {
  std::optional<ScaleMode> choice = ScaleNamed(value);
  if (!choice) return "unknown scaling '" + Printable(value) + "'";
  options.scale = *choice;
  return {};
}

// Stores value in options, or says what is wrong with it.
using ApplyValue = std::string (*)(Options& options, std::string_view value);

struct LongOption {
  std::string_view name;  // without the leading "--"
  // Null for an option without a value; otherwise what the value does.
  ApplyValue apply = nullptr;
  bool Options::*flag = nullptr;  // set by an option without a value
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
  if (value.empty()) return "--screenshot needs a file name";
  options.screenshot = std::string(value);
  return {};
}

std::string ApplyRecord(Options& options, std::string_view value) {
  if (!platform::recording::FormatNamed(value)) {
    return "--record needs a file name ending in .gif or .mp4";
  }
  options.record = std::string(value);
  return {};
}

// A number of seconds greater than 0, in microseconds: whole, or with up to
// six decimals ("10", "2.5").
std::optional<platform::ProgramTime> SecondsNamed(std::string_view text) {
  constexpr std::size_t kMostWholeDigits = 9;
  constexpr std::size_t kMostDecimals = 6;
  std::size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view decimals = point == std::string_view::npos ? "" : text.substr(point + 1);
  if (whole.empty() || whole.size() > kMostWholeDigits || decimals.size() > kMostDecimals ||
      (point != std::string_view::npos && decimals.empty())) {
    return std::nullopt;
  }
  std::int64_t micro = 0;
  for (char digit : whole) {
    if (digit < '0' || digit > '9') return std::nullopt;
    micro = micro * 10 + (digit - '0');
  }
  std::int64_t place = 1'000'000;
  micro *= place;
  for (char digit : decimals) {
    if (digit < '0' || digit > '9') return std::nullopt;
    place /= 10;
    micro += (digit - '0') * place;
  }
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

std::string ApplyKeys(Options& options, std::string_view value) {
  platform::keys::KeyScriptReading reading =
      platform::keys::ReadKeyScript(value, platform::keys::KeyScriptForm::Polls);
  if (!reading.error.empty()) return "--keys: " + reading.error;
  options.typedKeys = std::move(reading.script);
  return {};
}

constexpr LongOption kLongOptions[] = {
    {"adapter", ApplyAdapter},
    {"display", ApplyDisplay},
    {"full-screen", nullptr, &Options::fullScreen},
    {"help", nullptr, &Options::help},
    {"keys", ApplyKeys},
    {"keys-from-display", nullptr, &Options::keysFromDisplay},
    {"record", ApplyRecord},
    {"record-seconds", ApplyRecordSeconds},
    {"scale", ApplyScale},
    {"screenshot", ApplyScreenshot},
    {"shape", ApplyShape},
    {"terminal-graphics", ApplyTerminalGraphics},
    {"text-to-display", nullptr, &Options::textToDisplay},
    {"time-of-day", ApplyTimeOfDay},
    {"version", nullptr, &Options::version},
};

struct Lookup {
  const LongOption* option = nullptr;
  std::string error;
};

// The option named exactly, else the one option the name begins.
Lookup FindLongOption(std::string_view name, std::span<const LongOption> table) {
  if (name.empty()) return {nullptr, "unknown option '--'"};
  Lookup found;
  std::string candidates;
  int matches = 0;
  for (const LongOption& option : table) {
    if (option.name == name) return {&option, {}};
    if (option.name.starts_with(name)) {
      found.option = &option;
      candidates += " '--" + std::string(option.name) + "'";
      ++matches;
    }
  }
  if (matches == 1) return found;
  if (matches == 0) return {nullptr, "unknown option '--" + Printable(name) + "'"};
  return {nullptr, "option '--" + Printable(name) + "' is ambiguous; possibilities:" + candidates};
}

struct AdapterName {
  std::string_view name;
  platform::Adapter adapter;
};

constexpr AdapterName kAdapterNames[] = {
    {"ega", platform::Adapter::Ega},
    {"vga", platform::Adapter::Vga},
    {"cga", platform::Adapter::Cga},
    {"mono", platform::Adapter::Monochrome},
};

}  // namespace

std::optional<platform::Adapter> AdapterNamed(std::string_view name) {
  for (const AdapterName& named : kAdapterNames) {
    if (named.name == name) return named.adapter;
  }
  return std::nullopt;
}

std::string_view NameOfAdapter(platform::Adapter adapter) {
  for (const AdapterName& named : kAdapterNames) {
    if (named.adapter == adapter) return named.name;
  }
  return {};
}

ParseResult ParseOptions(const std::vector<std::string_view>& arguments) {
  ParseResult result;
  Options& options = result.options;
  bool optionsEnded = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    std::string_view argument = arguments[at];
    if (optionsEnded || !argument.starts_with('-') || argument == "-") {
      result.error = "unexpected argument '" + Printable(argument) + "'";
      return result;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "-h") {
      options.help = true;
      continue;
    }
    if (!argument.starts_with("--")) {
      result.error = "unknown option '" + Printable(argument) + "'";
      return result;
    }
    std::string_view body = argument.substr(2);
    std::size_t equals = body.find('=');
    std::string_view name = body.substr(0, equals);
    Lookup lookup = FindLongOption(name, kLongOptions);
    if (lookup.option == nullptr) {
      result.error = lookup.error;
      return result;
    }
    const LongOption& option = *lookup.option;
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
      value = arguments[++at];
    } else {
      result.error = "option '" + spelled + "' needs a value";
      return result;
    }
    result.error = option.apply(options, value);
    if (!result.error.empty()) return result;
  }
  if (options.recordLength && !options.record) result.error = "--record-seconds needs --record";
  return result;
}

std::string_view Usage() {
  return "usage: orbivane [--display=window|terminal|offscreen|none] [--full-screen]\n"
         "                [--adapter=ega|vga|cga|mono] [--scale=sharp|nearest|integer]\n"
         "                [--terminal-graphics=sextants|quadrants|sixels|kitty]\n"
         "                [--screenshot=FILE.png] [--record=FILE.gif|.mp4]\n"
         "                [--record-seconds=S] [--shape=native|4:3]\n"
         "                [--time-of-day=HH:MM:SS[.hh]] [--keys=KEYS] [--keys-from-display]\n"
         "                [--text-to-display] [--help] [--version]\n"
         "\n"
         "  --display=window     show the program in a window\n"
         "  --display=terminal   show it in the controlling terminal\n"
         "  --display=offscreen  keep the screen in memory only; keys come from standard input\n"
         "  --display=none       run as a process without a screen\n"
         "  --full-screen        start the window in full screen\n"
         "  --adapter=ADAPTER    the machine of the day the screen stands for: ega (an EGA,\n"
         "                       the default), vga, cga (no 640x350 mode) or mono (a\n"
         "                       monochrome adapter, in its text mode)\n"
         "  --scale=sharp        scale the window's picture by whole multiples, blending only\n"
         "                       the pixels on an edge (default); nearest: the pixel under\n"
         "                       each point; integer: whole multiples only, centred\n"
         "  --terminal-graphics  how the terminal shows pixels (default: what it announces)\n"
         "  --screenshot=FILE    when the program ends, write its last screen to FILE as PNG,\n"
         "                       at the screen's own size unless --shape=4:3\n"
         "  --record=FILE        record the show to FILE, on the program's own clock\n"
         "  --record-seconds=S   end the recording after S seconds of program time (and,\n"
         "                       offscreen, the run, with status 0)\n"
         "  --shape=native|4:3   screenshots and recordings at the screen's own 640x350 or\n"
         "                       the monitor's 4:3 640x480 (default: 4:3, but --screenshot\n"
         "                       keeps the screen's own size)\n"
         "  --time-of-day=T      the program's clock starts at T (HH:MM:SS or HH:MM:SS.hh)\n"
         "                       and runs on from there, so a run can be repeated exactly\n"
         "  --keys=KEYS          keys typed at start, one a key poll, before any other:\n"
         "                       %XX is the byte XX (hex), ~N is N polls without a key,\n"
         "                       any other character is its own key ('x~100B')\n"
         "  --keys-from-display  take keys from the window or terminal even when standard\n"
         "                       input is redirected (a desktop launcher gives /dev/null)\n"
         "  --text-to-display    show printed text on the screen even when standard output\n"
         "                       is redirected\n"
         "\n"
         "A value may follow its option after '=' or as the next argument; an option may\n"
         "be shortened to any prefix that names only it; '--' ends the options.\n"
         "\n"
         "Keys: B background, F line colour, M mixed colours, + faster, - slower, Esc quit.\n"
         "Keys of the window: Alt+Enter or F11 full screen, Ctrl+Alt+S save the screen\n"
         "as orbivane-N.png, Ctrl+Alt+R start or end a recording to orbivane-N.gif (in\n"
         "the working folder, or the pictures folder when that is the home folder or\n"
         "cannot be written), Pause hold the show until the next key.\n"
         "Keys of the terminal: Pause (where the terminal sends it) or Ctrl+S hold the show\n"
         "until the next key.\n";
}

std::string_view VersionText() {
  return "orbivane " ORBIVANE_VERSION
         "\n"
         "Copyright (C) 2026 The ORBIVANE developers\n"
         "License MIT: <https://opensource.org/license/mit>\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

int UsageError(const std::string& message) {
  platform::Say(message);
  std::fputs("Try 'orbivane --help'.\n", stderr);
  return kUsageStatus;
}

std::optional<int> AnswerWithoutRunning(const ParseResult& parsed) {
  if (!parsed.error.empty()) return UsageError(parsed.error);
  if (parsed.options.help) {
    std::fputs(Usage().data(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::fputs(VersionText().data(), stdout);
    return 0;
  }
  return std::nullopt;
}

}  // namespace orbivane::cli
