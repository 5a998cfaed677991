#include "cli/Options.h"

#include <cstdio>

namespace orbivane::cli {
namespace {

std::optional<DisplayChoice> DisplayNamed(std::string_view name) {
  if (name == "window") return DisplayChoice::Window;
  if (name == "terminal") return DisplayChoice::Terminal;
  if (name == "offscreen") return DisplayChoice::Offscreen;
  if (name == "none") return DisplayChoice::None;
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

void AppendEscaped(std::string& out, std::string_view bytes) {
  for (char byte : bytes) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(byte));
    out += escaped;
  }
}

// The length of the UTF-8 sequence at the start of text and its code point,
// or 0 when it is not one.
std::size_t Utf8Sequence(std::string_view text, char32_t& point) {
  auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || text.size() < length) return 0;
  point = lead & (0x3Fu >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0u) != 0x80u) return 0;
    point = (point << 6) | (next & 0x3Fu);
  }
  bool shortest = point >= (length == 2 ? 0x80u : length == 3 ? 0x800u : 0x10000u);
  bool valid = shortest && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
  return valid ? length : 0;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    auto byte = static_cast<unsigned char>(text[0]);
    std::size_t length = 1;
    char32_t point = byte;
    if (byte >= 0x80) length = Utf8Sequence(text, point);
    if (length == 0) {
      AppendEscaped(out, text.substr(0, 1));
      length = 1;
    } else if (point < 0x20 || (point >= 0x7F && point <= 0x9F)) {
      AppendEscaped(out, text.substr(0, length));
    } else {
      out += text.substr(0, length);
    }
    text.remove_prefix(length);
  }
  return out;
}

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
        result.error = "unknown display '" + Printable(value) + "'";
        return result;
      }
      options.display = *choice;
    } else if (TakeValue(argument, "--terminal-graphics", value)) {
      if (value != "sextants" && value != "quadrants" && value != "sixels" && value != "kitty") {
        result.error = "unknown terminal graphics '" + Printable(value) + "'";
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
      result.error = "unknown option '" + Printable(argument) + "'";
      return result;
    }
  }
  return result;
}

std::string_view Usage() {
  return "usage: orbivane [--display=window|terminal|offscreen|none] [--full-screen]\n"
         "                [--terminal-graphics=sextants|quadrants|sixels|kitty]\n"
         "                [--screenshot=FILE.png] [--help] [--version]\n"
         "\n"
         "  --display=window     show the program in a window\n"
         "  --display=terminal   show it in the controlling terminal\n"
         "  --display=offscreen  keep the screen in memory only; keys come from standard input\n"
         "  --display=none       run as a process without a screen\n"
         "  --full-screen        start the window in full screen\n"
         "  --terminal-graphics  how the terminal shows pixels (default: what it supports)\n"
         "  --screenshot=FILE    when the program ends, write its last screen to FILE as PNG\n"
         "\n"
         "Keys: B background, F line colour, M mixed colours, + faster, - slower, Esc quit.\n";
}

}  // namespace orbivane::cli
