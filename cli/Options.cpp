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
         "                [--screenshot=FILE.png] [--help] [--version]\n"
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
         "\n"
         "Keys: B background, F line colour, M mixed colours, + faster, - slower, Esc quit.\n";
}

}  // namespace orbivane::cli
