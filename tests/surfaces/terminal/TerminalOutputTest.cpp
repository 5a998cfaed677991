#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "capture/picture/Picture.h"
#include "platform/DisplayMemory.h"
#include "platform/font/Font.h"
#include "surfaces/terminal/CellGrid.h"
#include "surfaces/terminal/TerminalOutput.h"

namespace orbivane::platform::terminal {
namespace {

const Palette& Standard() {
  return StandardColours();
}

TerminalCell Cell(char32_t symbol, std::uint8_t attribute) {
  return {symbol, StyleOfAttribute(attribute, Standard())};
}

std::string Changes(const CellGrid& before, const CellGrid& after, ColourDepth depth) {
  CellGrid shown = before;
  TerminalOutput output(depth);
  output.clearScreen();
  output.clearBytes();
  DrawChanges(shown, after, output);
  EXPECT_EQ(shown, after);
  return output.bytes();
}

TEST(TerminalOutputTest, WritesOnlyTheChangedCells) {
  CellGrid before;
  before.resize(3, 5);
  CellGrid after = before;
  after.at(1, 2) = Cell(U'A', 0x1E);
  after.at(1, 3) = Cell(U'B', 0x1E);
  after.at(2, 0) = Cell(U'C', 0x9E);
  // A row's last cell alone.
  after.at(0, 4) = Cell(U'D', 0x1E);
  EXPECT_EQ(Changes(before, after, ColourDepth::Sixteen),
            "\x1b[1;5H\x1b[0;93;44mD\x1b[2;3HAB\x1b[3;1H\x1b[5mC");
  EXPECT_EQ(Changes(after, after, ColourDepth::Sixteen), "");
}

// Through tmux a picture (and every question about pictures) is wrapped in
// tmux's passthrough with its escapes doubled; the cursor is placed, tmux
// made to draw there, and put back after the picture moved it.
TEST(TerminalOutputTest, PicturesThroughTmuxAreWrappedInItsPassthrough) {
  const std::string sixel = "\x1bP0;1;0q#1~\x1b\\";
  TerminalOutput direct(ColourDepth::Sixteen);
  direct.image(2, 0, sixel);
  EXPECT_EQ(direct.bytes(), "\x1b[3;1H" + sixel);

  TerminalOutput tmux(ColourDepth::Sixteen, ImageRoute::ThroughTmux);
  tmux.image(2, 0, sixel);
  EXPECT_EQ(tmux.bytes(),
            "\x1b[3;1H\x1b[0m\x1b[1X\x1bPtmux;\x1b\x1b"
            "7\x1b\x1bP0;1;0q#1~\x1b\x1b\\\x1b\x1b"
            "8\x1b\\");
  tmux.clearBytes();
  tmux.deleteImages();
  EXPECT_EQ(tmux.bytes(), "\x1bPtmux;\x1b\x1b_Ga=d,d=A\x1b\x1b\\\x1b\\");
  tmux.clearBytes();
  tmux.askTerminal(false, true);
  EXPECT_EQ(tmux.bytes(), "\x1bPtmux;\x1b\x1b[>q\x1b\x1b[16t\x1b\x1b[c\x1b\\");
}

struct StyleCase {
  const char* name;
  ColourDepth depth;
  std::uint8_t attribute;
  const char* sgr;
};

const StyleCase kStyles[] = {
    {"yellow on blue", ColourDepth::Sixteen, 0x1E, "\x1b[0;93;44m"},
    {"grey on black", ColourDepth::Sixteen, 0x07, "\x1b[0;37;40m"},
    {"brown on cyan", ColourDepth::Sixteen, 0x36, "\x1b[0;33;46m"},
    {"blinking red", ColourDepth::Sixteen, 0xC4, "\x1b[0;5;31;41m"},
    {"exact yellow on blue", ColourDepth::TrueColour, 0x1E, "\x1b[0;38;2;255;255;85;48;2;0;0;170m"},
    {"exact brown", ColourDepth::TrueColour, 0x06, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},
    {"intense", ColourDepth::Monochrome, 0x0F, "\x1b[0;1m"},
    {"normal", ColourDepth::Monochrome, 0x07, "\x1b[0m"},
    {"reverse", ColourDepth::Monochrome, 0x70, "\x1b[0;7m"},
    {"blinking", ColourDepth::Monochrome, 0x87, "\x1b[0;5m"},
};

TEST(TerminalOutputTest, ShowsAttributesInTheTerminalsColours) {
  for (const StyleCase& c : kStyles) {
    SCOPED_TRACE(c.name);
    TerminalOutput output(c.depth);
    output.resetStyle();
    output.clearBytes();
    output.setStyle(StyleOfAttribute(c.attribute, Standard()));
    EXPECT_EQ(output.bytes(), c.sgr);
  }
}

TEST(TerminalOutputTest, ChangesOnlyWhatDiffersFromTheStyleBefore) {
  TerminalOutput output(ColourDepth::Sixteen);
  output.setStyle(StyleOfAttribute(0x1E, Standard()));
  output.clearBytes();
  output.setStyle(StyleOfAttribute(0x1F, Standard()));
  output.setStyle(StyleOfAttribute(0x9F, Standard()));
  output.setStyle(StyleOfAttribute(0x4F, Standard()));
  EXPECT_EQ(output.bytes(), "\x1b[97m\x1b[5m\x1b[25;41m");
}

TEST(TerminalOutputTest, NearestStandardColours) {
  struct Nearest {
    Rgb colour;
    std::uint8_t standard;
  };
  const Nearest cases[] = {
      {{0, 0, 0}, 0},       {{0, 0, 0xAA}, 1}, {{0xAA, 0x55, 0}, 6}, {{0xFF, 0xFF, 0xFF}, 15},
      {{0xAA, 0xAA, 0}, 6}, {{0x55, 0, 0}, 0}, {{0, 0x55, 0xAA}, 1}, {{0xFF, 0xFF, 0x55}, 14},
  };
  for (const Nearest& c : cases) {
    EXPECT_EQ(NearestStandardColour(c.colour), c.standard)
        << int{c.colour.red} << "," << int{c.colour.green} << "," << int{c.colour.blue};
  }
  for (std::uint8_t i = 0; i < 16; ++i) EXPECT_EQ(NearestStandardColour(Standard()[i]), i);
}

TEST(TerminalOutputTest, ControlCodesNeverPassAsContent) {
  for (char32_t code : {U'\0', U'\x1b', U'\r', U'\n', U'\x7f', U'\x85', U'\x9b', U'\xd800'}) {
    EXPECT_EQ(Showable(code), U'\uFFFD') << static_cast<unsigned>(code);
  }
  for (char32_t code : {U' ', U'A', U'\xa0', U'☺', U'⌂', U'\U0001FB00'}) {
    EXPECT_EQ(Showable(code), code) << static_cast<unsigned>(code);
  }
}

// Every escape sequence a refresh writes, and the content between them.
struct Parsed {
  std::vector<std::string> sequences;
  std::u32string content;
  bool onlyKnownControls = true;
};

Parsed Parse(const std::string& bytes) {
  Parsed parsed;
  std::size_t i = 0;
  auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  while (i < bytes.size()) {
    unsigned char first = byte(i);
    if (first == 0x1B) {
      std::size_t end = i + 1;
      if (end >= bytes.size() || bytes[end] != '[') {
        parsed.onlyKnownControls = false;
        return parsed;
      }
      ++end;
      while (end < bytes.size() &&
             (std::isdigit(byte(end)) || bytes[end] == ';' || bytes[end] == '?')) {
        ++end;
      }
      if (end >= bytes.size() || std::string_view("HmJhl").find(bytes[end]) == std::string::npos) {
        parsed.onlyKnownControls = false;
        return parsed;
      }
      parsed.sequences.push_back(bytes.substr(i, end + 1 - i));
      i = end + 1;
      continue;
    }
    int length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    char32_t value = length == 1   ? first
                     : length == 2 ? first & 0x1F
                     : length == 3 ? first & 0x0F
                                   : first & 0x07;
    for (int k = 1; k < length; ++k)
      value = (value << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
    if (value < 0x20 || (value >= 0x7F && value <= 0x9F)) parsed.onlyKnownControls = false;
    parsed.content.push_back(value);
    i += static_cast<std::size_t>(length);
  }
  return parsed;
}

TEST(TerminalOutputTest, EveryCharacterCodeShowsAsItsGlyphAndNeverAsAControl) {
  DisplayMemory memory;
  memory.mode = {ibm::kText80, 16, 16, 0, 0};
  memory.cells.resize(256);
  for (int code = 0; code < 256; ++code) {
    memory.cells[static_cast<std::size_t>(code)] = {static_cast<std::uint8_t>(code),
                                                    static_cast<std::uint8_t>(code ^ 0x5A)};
  }
  for (ColourDepth depth :
       {ColourDepth::Monochrome, ColourDepth::Sixteen, ColourDepth::TrueColour}) {
    CellGrid shown;
    shown.resize(16, 16);
    CellGrid next = shown;
    MapText(memory, next);
    TerminalOutput output(depth);
    output.setWidth(16);
    DrawChanges(shown, next, output);
    Parsed parsed = Parse(output.bytes());
    ASSERT_TRUE(parsed.onlyKnownControls);
    std::u32string expected;
    for (int code = 0; code < 256; ++code) {
      expected.push_back(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    }
    EXPECT_EQ(parsed.content, expected);
  }
}

TEST(TerminalOutputTest, TextBeyondTheTerminalIsLeftOut) {
  DisplayMemory memory;
  memory.cells.assign(80 * 25, {'x', 0x07});
  CellGrid grid;
  grid.resize(10, 30);
  MapText(memory, grid);
  EXPECT_EQ(grid.at(0, 0).symbol, U'x');
  EXPECT_EQ(grid.at(9, 29).symbol, U'x');
}

TEST(TerminalOutputTest, TextIsCentredInALargerTerminalWithinItsMargin) {
  DisplayMemory memory;
  memory.cells.assign(80 * 25, {'x', 0x07});
  const CellStyle margin{{0, 0, 0}, {0, 0, 0}, false, false};
  CellGrid wide;
  wide.resize(30, 101);
  MapText(memory, wide, margin);
  // 5 rows and 21 columns to spare: 2 above, 10 on the left.
  EXPECT_EQ(wide.at(2, 10).symbol, U'x');
  EXPECT_EQ(wide.at(26, 89).symbol, U'x');
  for (auto [row, column] : {std::pair{1, 10}, {2, 9}, {27, 89}, {26, 90}, {0, 0}, {29, 100}}) {
    EXPECT_EQ(wide.at(row, column), (TerminalCell{U' ', margin})) << row << "," << column;
  }
}

TEST(TerminalOutputTest, ACursorAfterAPossiblyWideSymbolIsPlacedAgain) {
  CellGrid before;
  before.resize(1, 4);
  CellGrid after = before;
  for (int column = 0; column < 4; ++column) after.at(0, column) = Cell(U'x', 0x07);
  after.at(0, 1).symbol = U'☺';
  EXPECT_EQ(Changes(before, after, ColourDepth::Monochrome), "\x1b[0mx\xe2\x98\xba\x1b[1;3Hxx");
}

}  // namespace
}  // namespace orbivane::platform::terminal
