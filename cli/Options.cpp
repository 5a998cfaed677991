#include "cli/Options.h"

namespace orbivane::cli {
namespace {

std::optional<DisplayChoice> DisplayNamed(std::string_view name) {
  if (name == "window") return DisplayChoice::Window;
  if (name == "terminal") return DisplayChoice::Terminal;
  if (name == "offscreen") return DisplayChoice::Offscreen;
  if (name == "none") return DisplayChoice::None;
  return std::nullopt;
}

std::optional<ScaleChoice> ScaleNamed(std::string_view name) {
  if (name == "sharp") return ScaleChoice::Sharp;
  if (name == "nearest") return ScaleChoice::Nearest;
  if (name == "integer") return ScaleChoice::Integer;
  return std::nullopt;
}

bool TakeValue(std::string_view argument, std::string_view name, std::string_view& value) {
  if (!argument.starts_with(name) || argument.size() <= name.size() ||
      argument[name.size()] != '=') {
    return false;
  }
  value = argument.substr(name.size() + 1);
  return true;
}

// Two decimal digits at text[at], at most limit.
std::optional<int> TwoDigits(std::string_view text, std::size_t at, int limit) {
  if (text.size() < at + 2) return std::nullopt;
  char tens = text[at];
  char units = text[at + 1];
  if (tens < '0' || tens > '9' || units < '0' || units > '9') return std::nullopt;
  int value = (tens - '0') * 10 + (units - '0');
  if (value > limit) return std::nullopt;
  return value;
}

// HH:MM:SS or HH:MM:SS.hh, each field two digits.
std::optional<platform::TimeOfDay> TimeOfDayNamed(std::string_view text) {
  if (text.size() != 8 && text.size() != 11) return std::nullopt;
  if (text[2] != ':' || text[5] != ':' || (text.size() == 11 && text[8] != '.')) {
    return std::nullopt;
  }
  std::optional<int> hours = TwoDigits(text, 0, 23);
  std::optional<int> minutes = TwoDigits(text, 3, 59);
  std::optional<int> seconds = TwoDigits(text, 6, 59);
  std::optional<int> hundredths = text.size() == 11 ? TwoDigits(text, 9, 99) : 0;
  if (!hours || !minutes || !seconds || !hundredths) return std::nullopt;
  return platform::TimeOfDay{*hours, *minutes, *seconds, *hundredths};
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string_view>& arguments) {
  ParseResult result;
  Options& options = result.options;
  for (std::string_view argument : arguments) {
    std::string_view value;
    if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--full-screen") {
      options.fullScreen = true;
    } else if (argument == "--keys-from-display") {
      options.keysFromDisplay = true;
    } else if (argument == "--text-to-display") {
      options.textToDisplay = true;
    } else if (TakeValue(argument, "--display", value)) {
      std::optional<DisplayChoice> choice = DisplayNamed(value);
      if (!choice) {
        result.error = "unknown display '" + std::string(value) + "'";
        return result;
      }
      options.display = *choice;
    } else if (TakeValue(argument, "--scale", value)) {
      std::optional<ScaleChoice> choice = ScaleNamed(value);
      if (!choice) {
        result.error = "unknown scaling '" + std::string(value) + "'";
        return result;
      }
      options.scale = *choice;
    } else if (TakeValue(argument, "--terminal-graphics", value)) {
      if (value != "sextants" && value != "quadrants" && value != "sixels" && value != "kitty") {
        result.error = "unknown terminal graphics '" + std::string(value) + "'";
        return result;
      }
      options.terminalGraphics = std::string(value);
    } else if (TakeValue(argument, "--screenshot", value)) {
      if (value.empty()) {
        result.error = "--screenshot needs a file name";
        return result;
      }
      options.screenshot = std::string(value);
    } else if (TakeValue(argument, "--time-of-day", value)) {
      options.timeOfDay = TimeOfDayNamed(value);
      if (!options.timeOfDay) {
        result.error =
            "--time-of-day needs HH:MM:SS or HH:MM:SS.hh, not '" + std::string(value) + "'";
        return result;
      }
    } else {
      result.error = "unknown option '" + std::string(argument) + "'";
      return result;
    }
  }
  return result;
}

std::string_view Usage() {
  return "usage: orbivane [--display=window|terminal|offscreen|none] [--full-screen]\n"
         "                [--scale=sharp|nearest|integer]\n"
         "                [--terminal-graphics=sextants|quadrants|sixels|kitty]\n"
         "                [--screenshot=FILE.png] [--time-of-day=HH:MM:SS[.hh]]\n"
         "                [--keys-from-display] [--text-to-display] [--help] [--version]\n"
         "\n"
         "  --display=window     show the program in a window\n"
         "  --display=terminal   show it in the controlling terminal\n"
         "  --display=offscreen  keep the screen in memory only; keys come from standard input\n"
         "  --display=none       run as a process without a screen\n"
         "  --full-screen        start the window in full screen\n"
         "  --scale=sharp        scale the window's picture by whole multiples, blending only\n"
         "                       the pixels on an edge (default); nearest: the pixel under\n"
         "                       each point; integer: whole multiples only, centred\n"
         "  --terminal-graphics  how the terminal shows pixels (default: what it supports)\n"
         "  --screenshot=FILE    when the program ends, write its last screen to FILE as PNG\n"
         "  --time-of-day=T      the program's clock starts at T (HH:MM:SS or HH:MM:SS.hh)\n"
         "                       and runs on from there, so a run can be repeated exactly\n"
         "  --keys-from-display  take keys from the window or terminal even when standard\n"
         "                       input is redirected (a desktop launcher gives /dev/null)\n"
         "  --text-to-display    show printed text on the screen even when standard output\n"
         "                       is redirected\n"
         "\n"
         "Keys: B background, F line colour, M mixed colours, + faster, - slower, Esc quit.\n";
}

}  // namespace orbivane::cli
