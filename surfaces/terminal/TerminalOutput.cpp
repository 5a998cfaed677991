#include "surfaces/terminal/TerminalOutput.h"

#include <algorithm>
#include <charconv>

namespace orbivane::platform::terminal {
namespace {

int Luminance(Rgb colour) {
  return 299 * colour.red + 587 * colour.green + 114 * colour.blue;
}

bool Intense(Rgb colour) {
  return std::max({colour.red, colour.green, colour.blue}) == 0xFF;
}

// Characters that every terminal draws one cell wide. Arrows and the
// symbols from U+2600 on are drawn two cells wide by some fonts, so after
// one of those the cursor is placed again before the next cell.
bool SurelyNarrow(char32_t symbol) {
  return symbol < 0x2190 || (symbol >= 0x2200 && symbol < 0x2600) ||
         (symbol >= 0x1FB00 && symbol <= 0x1FB3B);
}

void AppendUtf8(std::string& bytes, char32_t symbol) {
  auto unit = [](char32_t value) { return static_cast<char>(static_cast<unsigned char>(value)); };
  if (symbol < 0x80) {
    bytes.push_back(unit(symbol));
  } else if (symbol < 0x800) {
    bytes.push_back(unit(0xC0 | (symbol >> 6)));
    bytes.push_back(unit(0x80 | (symbol & 0x3F)));
  } else if (symbol < 0x10000) {
    bytes.push_back(unit(0xE0 | (symbol >> 12)));
    bytes.push_back(unit(0x80 | ((symbol >> 6) & 0x3F)));
    bytes.push_back(unit(0x80 | (symbol & 0x3F)));
  } else {
    bytes.push_back(unit(0xF0 | (symbol >> 18)));
    bytes.push_back(unit(0x80 | ((symbol >> 12) & 0x3F)));
    bytes.push_back(unit(0x80 | ((symbol >> 6) & 0x3F)));
    bytes.push_back(unit(0x80 | (symbol & 0x3F)));
  }
}

}  // namespace

std::uint8_t NearestStandardColour(Rgb colour) {
  const Palette& standard = StandardColours();
  std::uint8_t best = 0;
  int bestDistance = 1 << 30;
  for (std::size_t i = 0; i < standard.size(); ++i) {
    int red = colour.red - standard[i].red;
    int green = colour.green - standard[i].green;
    int blue = colour.blue - standard[i].blue;
    int distance = red * red + green * green + blue * blue;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<std::uint8_t>(i);
    }
  }
  return best;
}

// clang-format off
int TerminalColourNumber(std::uint8_t standardColour) {
  switch (standardColour) {
    case 0: return 0;
    case 1: return 4;
    case 2: return 2;
    case 3: return 6;
    case 4: return 1;
    case 5: return 5;
    case 6: return 3;
    case 7: return 7;
    case 8: return 8;
    case 9: return 12;
    case 10: return 10;
    case 11: return 14;
    case 12: return 9;
    case 13: return 13;
    case 14: return 11;
    case 15: return 15;
    default: return 7;
  }
}
// clang-format on

char32_t Showable(char32_t symbol) {
  bool control = symbol < 0x20 || (symbol >= 0x7F && symbol <= 0x9F);
  bool invalid = symbol > 0x10FFFF || (symbol >= 0xD800 && symbol <= 0xDFFF);
  return control || invalid ? U'\uFFFD' : symbol;
}

void TerminalOutput::clearScreen() {
  control("\x1b[0m\x1b[2J\x1b[H");
  style_ = {};
  styleKnown_ = true;
  cursorKnown_ = true;
  row_ = 0;
  column_ = 0;
}

void TerminalOutput::resetStyle() {
  control("\x1b[0m");
  style_ = {};
  styleKnown_ = true;
}

void TerminalOutput::appendNumber(int value) {
  char digits[12];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  bytes_.append(digits, end);
}

void TerminalOutput::appendColour(Rgb colour, bool background) {
  if (depth_ == ColourDepth::TrueColour) {
    control(background ? "48;2;" : "38;2;");
    appendNumber(colour.red);
    control(";");
    appendNumber(colour.green);
    control(";");
    appendNumber(colour.blue);
    return;
  }
  int number = standardNumber(colour);
  int base = background ? 40 : 30;
  appendNumber(number < 8 ? base + number : base + 60 + number - 8);
}

int TerminalOutput::standardNumber(Rgb colour) {
  for (const auto& [known, number] : recentColours_) {
    if (number >= 0 && known == colour) return number;
  }
  int number = TerminalColourNumber(NearestStandardColour(colour));
  recentColours_[nextRecent_] = {colour, number};
  nextRecent_ = (nextRecent_ + 1) % recentColours_.size();
  return number;
}

void TerminalOutput::moveTo(int row, int column) {
  if (cursorKnown_ && row == row_ && column == column_) return;
  if (row == 0 && column == 0) {
    control("\x1b[H");
  } else {
    control("\x1b[");
    appendNumber(row + 1);
    control(";");
    appendNumber(column + 1);
    control("H");
  }
  cursorKnown_ = true;
  row_ = row;
  column_ = column;
}

void TerminalOutput::setStyle(const CellStyle& style) {
  if (styleKnown_ && style == style_) return;
  if (style.plain) {
    resetStyle();
    return;
  }
  if (depth_ == ColourDepth::Monochrome) {
    bool reverse = Luminance(style.background) > Luminance(style.foreground);
    control("\x1b[0");
    if (!reverse && Intense(style.foreground)) control(";1");
    if (reverse) control(";7");
    if (style.blink) control(";5");
    control("m");
  } else {
    bool fresh = !styleKnown_ || style_.plain;
    control(fresh ? "\x1b[0" : "\x1b[");
    // Each part after the first is preceded by ';'; a fresh style starts
    // with the reset, so its first part already has one before it.
    bool first = !fresh;
    auto part = [&] {
      if (!first) control(";");
      first = false;
    };
    if (fresh ? style.blink : style.blink != style_.blink) {
      part();
      control(style.blink ? "5" : "25");
    }
    if (fresh || style.foreground != style_.foreground) {
      part();
      appendColour(style.foreground, false);
    }
    if (fresh || style.background != style_.background) {
      part();
      appendColour(style.background, true);
    }
    control("m");
  }
  style_ = style;
  styleKnown_ = true;
}

void TerminalOutput::symbol(char32_t character) {
  char32_t shown = Showable(character);
  AppendUtf8(bytes_, shown);
  ++column_;
  if (!SurelyNarrow(shown) || column_ >= width_) cursorKnown_ = false;
}

void TerminalOutput::lineStart() {
  control("\r");
  column_ = 0;
}

void TerminalOutput::newLine() {
  control("\r\n");
  cursorKnown_ = false;
}

void TerminalOutput::askTerminal(bool kitty, bool cellSize) {
  std::string questions = kitty ? "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[>q" : "\x1b[>q";
  if (cellSize) questions += "\x1b[16t";
  questions += "\x1b[c";
  picture(questions);
}

void TerminalOutput::picture(std::string_view sequence) {
  if (route_ == ImageRoute::Direct) {
    bytes_.append(sequence);
    return;
  }
  // Each escape inside tmux's passthrough is doubled.
  control("\x1bPtmux;");
  for (char byte : sequence) {
    if (byte == '\x1b') bytes_.push_back(byte);
    bytes_.push_back(byte);
  }
  control("\x1b\\");
}

void TerminalOutput::image(int row, int column, std::string_view encoded) {
  moveTo(row, column);
  if (route_ == ImageRoute::ThroughTmux) {
    // tmux hands a passthrough on at once, but moves the outer terminal's
    // cursor only when it next draws: erasing the one cell under the
    // picture's corner makes it go there first (erasing more would leave
    // it at the end of the run, where tmux erases from a line's start).
    resetStyle();
    control("\x1b[1X");
  }
  if (route_ == ImageRoute::ThroughTmux) {
    // The picture moves the outer cursor behind tmux's back: it is put
    // back where tmux left it.
    std::string kept =
        "\x1b"
        "7";
    kept.append(encoded);
    kept +=
        "\x1b"
        "8";
    picture(kept);
  } else {
    picture(encoded);
  }
  cursorKnown_ = false;
  styleKnown_ = false;
}

}  // namespace orbivane::platform::terminal
