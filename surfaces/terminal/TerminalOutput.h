#pragma once

// The bytes a terminal surface writes: every escape sequence is built here
// and nowhere else, and screen content enters only as Unicode characters,
// which are never control codes. A refresh collects its bytes in one
// TerminalOutput and writes them at once.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "capture/picture/Picture.h"

namespace orbivane::platform::terminal {

// How the terminal shows colours: none (attributes only), the sixteen
// standard colours, or any RGB value.
enum class ColourDepth { Monochrome, Sixteen, TrueColour };

// The look of one terminal cell. A plain cell shows the terminal's own
// default colours (the area around a picture, a fresh screen).
struct CellStyle {
  Rgb foreground{};
  Rgb background{};
  bool blink = false;
  bool plain = true;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

struct TerminalCell {
  char32_t symbol = U' ';
  CellStyle style{};
  friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

// The nearest of the sixteen standard colours (indices in the IBM order).
std::uint8_t NearestStandardColour(Rgb colour);
// The colour number of a standard colour in the terminal's SGR 30-37 / 90-97
// numbering (red is bit 0 there, blue is bit 0 in the IBM order).
int TerminalColourNumber(std::uint8_t standardColour);
// Control codes would act instead of showing; they become U+FFFD.
char32_t Showable(char32_t symbol);

// How pictures reach the terminal: as they are, or wrapped in tmux's
// passthrough to the terminal tmux runs in, which tmux does not know of.
enum class ImageRoute { Direct, ThroughTmux };

class TerminalOutput {
 public:
  explicit TerminalOutput(ColourDepth depth, ImageRoute route = ImageRoute::Direct)
      : depth_(depth), route_(route) {}

  // The surface's screen and the user's screen, and what the surface
  // changes in between.
  void enterAlternateScreen() { control("\x1b[?1049h"); }
  void leaveAlternateScreen() { control("\x1b[?1049l"); }
  void hideCursor() { control("\x1b[?25l"); }
  void showCursor() { control("\x1b[?25h"); }
  // Colours back to the terminal's defaults, the screen blank, the cursor
  // at the top left.
  void clearScreen();
  void resetStyle();

  // Rows and columns count from 0 at the top left.
  void moveTo(int row, int column);
  void setStyle(const CellStyle& style);
  // One cell of content where the cursor stands, the cursor one cell on.
  void symbol(char32_t character);
  void cell(const TerminalCell& cell) {
    setStyle(cell.style);
    symbol(cell.symbol);
  }
  // Back to the start of the cursor's line.
  void lineStart();
  // Every picture of the kitty graphics protocol taken off the screen.
  void deleteImages() { picture("\x1b_Ga=d,d=A\x1b\\"); }
  // Asks what the terminal is and which image protocols it has: a kitty
  // graphics query of a one-pixel picture where kitty is asked about (a
  // multiplexer would take it for a title), its name and version
  // (XTVERSION), the size of its cells in pixels where asked, then the
  // primary device attributes, which every terminal answers, so their reply
  // ends the wait for the others. Through tmux the terminal outside is asked.
  void askTerminal(bool kitty, bool cellSize);
  // Carriage return and line feed, for text printed on the user's screen.
  void newLine();
  // A picture already encoded by an image protocol's encoder, with its top
  // left corner at the cell (row, column).
  void image(int row, int column, std::string_view encoded);
  // Where the cursor stands is no longer known (after a resize, say).
  void forgetCursor() { cursorKnown_ = false; }

  // How wide the terminal is, so the cursor's wrap at the right edge is known.
  void setWidth(int columns) { width_ = columns; }

  const std::string& bytes() const { return bytes_; }
  void clearBytes() { bytes_.clear(); }

 private:
  void control(std::string_view sequence) { bytes_.append(sequence); }
  // The bytes of a picture or of a question about pictures, along the route.
  void picture(std::string_view sequence);
  void appendNumber(int value);
  void appendColour(Rgb colour, bool background);
  // The SGR number of the nearest standard colour; a picture has few
  // colours, so the last few are kept.
  int standardNumber(Rgb colour);

  ColourDepth depth_;
  ImageRoute route_;
  std::string bytes_;
  CellStyle style_{};
  bool styleKnown_ = false;
  bool cursorKnown_ = false;
  int row_ = 0;
  int column_ = 0;
  int width_ = 1 << 16;
  std::array<std::pair<Rgb, int>, 4> recentColours_{{{{}, -1}, {{}, -1}, {{}, -1}, {{}, -1}}};
  std::size_t nextRecent_ = 0;
};

}  // namespace orbivane::platform::terminal
