/*
 * Shows a display memory on the controlling terminal and reads the keys typed there. takeOver()
 * sets raw input and, unless the terminal takes plain lines only, the alternate screen; then
 * pump() handles resizes and keys, present() draws the memory, and waitForEvents() sleeps in
 * between. A refresh is an encoded picture, a grid of cells sent as the difference between shown_
 * and next_, or lines of text printed once they settle. Pictures and cells gather in output_ and
 * leave through write(). Once restore() has put the terminal back, present() and pump() do
 * nothing.
 */
#include "platform/terminal/TerminalDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/font/Font.h"
#include "platform/picture/Picture.h"
#include "platform/terminal/ImageProtocol.h"

namespace orbivane::platform::terminal {
namespace {

constexpr auto kCellInterval = std::chrono::microseconds(33'000);
// An image protocol costs a whole picture per refresh: at most ten a
// second, and no more bytes than about 800 KB a second carry.
constexpr auto kImageInterval = std::chrono::microseconds(100'000);
constexpr std::int64_t kImageBytesPerSecond = 800'000;
// How long a text screen stands still before a terminal of plain lines gets it.
constexpr auto kSettleTime = std::chrono::milliseconds(250);
// Where the terminal does not tell its cells' size in pixels.
constexpr int kAssumedCellWidth = 10;
constexpr int kAssumedCellHeight = 20;

// Set by the signal handler and cleared by pump(). A handler may safely write little more than a
// volatile sig_atomic_t, so the real work of a resize waits for pump().
volatile std::sig_atomic_t resized = 0;

extern "C" void NoteResize(int) {
  resized = 1;
}

// An unset variable and an empty one look the same to the caller.
std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view{} : std::string_view{value};
}

// Reads errno, so it must directly follow the call that failed.
void Log(const char* what) {
  std::fprintf(stderr, "orbivane: terminal: %s: %s\n", what, std::strerror(errno));
}

// A monochrome display shows no background but the reverse one.
bool BlankCell(TextCell cell, bool monochrome) {
  // Bits 4 to 6 of the attribute are the background. A space with attribute 0x17 is blank on a
  // monochrome display but not on a colour one, where its background shows.
  bool blankCharacter = cell.character == 0 || cell.character == ' ' || cell.character == 255;
  unsigned background = cell.attribute & 0x70u;
  return blankCharacter && (monochrome ? background != 0x70u : background == 0);
}

}  // namespace

// What restore() puts back: the constructor fills in terminal, takeOver() fills in resize.
struct TerminalDisplay::SavedState {
  termios terminal{};
  struct sigaction resize {};
};

// The defaults of Size stay when the terminal gives no size. The cell size rounds down: 1283
// pixels over 80 columns make cells 16 wide.
TerminalDisplay::Size TerminalDisplay::QuerySize(int descriptor) {
  Size size;
  winsize window{};
  if (ioctl(descriptor, TIOCGWINSZ, &window) == 0 && window.ws_row > 0 && window.ws_col > 0) {
    size.rows = window.ws_row;
    size.columns = window.ws_col;
    if (window.ws_xpixel > 0 && window.ws_ypixel > 0) {
      size.cellWidth = window.ws_xpixel / window.ws_col;
      size.cellHeight = window.ws_ypixel / window.ws_row;
    }
  }
  return size;
}

TerminalDisplay::TerminalDisplay(std::string_view graphicsChoice) : output_(ColourDepth::Sixteen) {
  // /dev/tty reaches the terminal even when standard input or output is redirected. O_CLOEXEC
  // keeps the descriptor out of programs started from this one.
  descriptor_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (descriptor_ < 0) {
    throw std::runtime_error(std::string("no controlling terminal: ") + std::strerror(errno));
  }
  saved_ = std::make_unique<SavedState>();
  if (tcgetattr(descriptor_, &saved_->terminal) != 0) {
    // The message is taken before close() can change errno. The descriptor is closed by hand
    // because no destructor runs for an object whose constructor throws.
    std::string problem = std::strerror(errno);
    close(descriptor_);
    throw std::runtime_error("/dev/tty is not a terminal: " + problem);
  }
  size_ = QuerySize(descriptor_);

  std::string term(Environment("TERM"));
  TerminalFacts facts;
  facts.term = term;
  facts.colourTerm = Environment("COLORTERM");
  facts.graphicsChoice = graphicsChoice;
  // A terminal without a name, or a dumb one, is not probed; those facts keep their defaults.
  if (!term.empty() && term != "dumb") {
    facts.terminfoColours = TerminfoColours(term.c_str(), descriptor_);
    KnownProtocols known = DetectImageProtocols();
    facts.sixelsKnown = known.sixels;
    facts.kittyKnown = known.kitty;
  }
  capabilities_ = CapabilitiesOf(facts);
  output_ = TerminalOutput(capabilities_.depth);
  // images_ stays null for the other kinds, and that null is what sends their graphics screens to
  // presentCells().
  if (capabilities_.graphics == GraphicsKind::Sixels ||
      capabilities_.graphics == GraphicsKind::Kitty) {
    images_ = std::make_unique<ImageEncoder>(capabilities_.graphics);
  }
}

TerminalDisplay::~TerminalDisplay() {
  // Reached without giveBack() only on a failure path, where the memory may
  // be gone already: the terminal is restored without the last screen.
  memory_ = nullptr;
  // Comes before close() because it writes through the descriptor. It does nothing after
  // giveBack(), or when the terminal was never taken.
  restore();
  close(descriptor_);
}

// Rounds the terminal to a size the old displays had. A terminal of 120 columns and 50 rows
// reports a VGA with 80 by 50; one of 132 by 60 reports an EGA with 80 by 25.
DisplayReport TerminalDisplay::report() const {
  DisplayReport report;
  if (capabilities_.depth == ColourDepth::Monochrome) {
    report.adapter = Adapter::Monochrome;
    report.monitor = Monitor::Monochrome;
    report.colourBits = 0;
    report.columns = 80;
    report.rows = 25;
    return report;
  }
  // 50 rows are a VGA's; 43 an EGA's.
  report.adapter = size_.rows == 50 ? Adapter::Vga : Adapter::Ega;
  report.monitor = Monitor::EnhancedColour;
  report.colourBits = 4;
  report.columns = size_.columns >= 80 ? 80 : 40;
  report.rows = size_.rows == 43 || size_.rows == 50 ? size_.rows : 25;
  return report;
}

// Only the address of memory is kept, so it must live until giveBack(), which may print from it.
// taken_ is set before the first change to the terminal, so that restore() undoes whatever
// follows.
void TerminalDisplay::takeOver(const DisplayMemory& memory) {
  memory_ = &memory;
  taken_ = true;
  termios raw = saved_->terminal;
  // The binary keyboard: every key arrives as it is, no key is a signal,
  // and nothing is echoed. Output processing stays as the user had it.
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // With both at 0, read() returns at once even when no key waits; otherwise the loop in pump()
  // would block.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(descriptor_, TCSANOW, &raw) != 0) Log("cannot set raw mode");

  struct sigaction action {};
  action.sa_handler = NoteResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a resize ends a wait at once
  sigaction(SIGWINCH, &action, &saved_->resize);

  if (capabilities_.linesOnly) return;
  output_.enterAlternateScreen();
  output_.hideCursor();
  // Only fills output_; the write below sends it together with the switch of screens.
  redrawAll();
  write(output_.bytes());
  output_.clearBytes();
}

std::chrono::microseconds TerminalDisplay::presentInterval() const {
  bool image = images_ && memory_ != nullptr && memory_->mode.isGraphics();
  if (!image) return kCellInterval;
  // The last picture's size sets the pace: 200,000 bytes ask for 250,000 microseconds, while
  // 40,000 ask for 50,000 and get the minimum of 100,000.
  auto sending = std::chrono::microseconds(imageBytes_ * 1'000'000 / kImageBytesPerSecond);
  return std::max<std::chrono::microseconds>(kImageInterval, sending);
}

// Clears the terminal and resizes both grids together, since DrawChanges() relies on shown_
// matching what the terminal shows. Nothing is sent here: the bytes wait in output_ for the caller
// or the next refresh.
void TerminalDisplay::redrawAll() {
  if (capabilities_.graphics == GraphicsKind::Kitty) output_.deleteImages();
  output_.clearScreen();
  output_.setWidth(size_.columns);
  shown_.resize(size_.rows, size_.columns);
  next_.resize(size_.rows, size_.columns);
  symbolsMapped_ = false;
}

void TerminalDisplay::present() {
  if (memory_ == nullptr || restored_) return;
  if (capabilities_.linesOnly) {
    // This only notes a change; the printing happens in pump().
    presentLines(MonotonicClock::now());
    return;
  }
  if (images_ && memory_->mode.isGraphics()) {
    presentImage();
    // Measured before clearBytes() empties the output; presentInterval() works from it.
    imageBytes_ = static_cast<std::int64_t>(output_.bytes().size());
  } else {
    presentCells();
  }
  write(output_.bytes());
  output_.clearBytes();
}

void TerminalDisplay::presentCells() {
  // Cells written over a picture would leave the rest of it standing.
  if (imageShown_) {
    redrawAll();
    imageShown_ = false;
  }
  const DisplayMemory& memory = *memory_;
  if (memory.mode.isGraphics()) {
    // The height of a cell over its width, so that the picture keeps its proportions; 2.0 serves
    // where the cell size is unknown.
    double aspect =
        size_.cellWidth > 0 ? static_cast<double>(size_.cellHeight) / size_.cellWidth : 2.0;
    PictureArea area = FitPicture(size_.rows, size_.columns, aspect);
    SymbolSet set = capabilities_.graphics == GraphicsKind::Quadrants ? SymbolSet::Quadrants
                                                                      : SymbolSet::Sextants;
    int width = memory.plane.width();
    int height = memory.plane.height();
    Palette palette = PaletteOf(memory);
    // Mapping only the changes builds on what next_ already holds. That fails after a clearing or
    // a text screen, and a new palette can alter cells whose pixels did not change.
    bool mapAll = !symbolsMapped_ || palette != mappedPalette_ || memory.changed.whole();
    if (!symbols_.laidOutFor(width, height, area, set)) {
      symbols_.layout(width, height, area, set);
      mapAll = true;
    }
    // Only the cells over changed pixels are mapped again: mapping is the
    // dearest part of a refresh.
    if (mapAll) {
      symbols_.map(memory.plane, palette, next_);
    } else {
      symbols_.mapChanged(memory.plane, palette, memory.changed.rectangles(), next_);
    }
    symbolsMapped_ = true;
    mappedPalette_ = palette;
  } else {
    // The text overwrites the picture's symbols in next_, so the next graphics refresh has to map
    // every cell.
    MapText(memory, next_);
    symbolsMapped_ = false;
  }
  DrawChanges(shown_, next_, output_);
}

void TerminalDisplay::presentImage() {
  // The first picture after text, or after a resize, starts from a cleared screen, or old cells
  // would stay visible around it.
  if (!imageShown_) {
    redrawAll();
    imageShown_ = true;
  }
  int cellWidth = size_.cellWidth > 0 ? size_.cellWidth : kAssumedCellWidth;
  int cellHeight = size_.cellHeight > 0 ? size_.cellHeight : kAssumedCellHeight;
  // The bottom row stays free: a picture that reached it would scroll the screen.
  PictureArea area = FitPicture(std::max(size_.rows - 1, 1), size_.columns,
                                static_cast<double>(cellHeight) / cellWidth);
  std::string encoded =
      images_->encode(memory_->plane, PaletteOf(*memory_), area, cellWidth, cellHeight);
  // A Kitty image stays until it is deleted, so without this the pictures would pile up.
  if (capabilities_.graphics == GraphicsKind::Kitty) output_.deleteImages();
  output_.moveTo(area.top, area.left);
  output_.image(encoded);
}

// Each call that finds cells other than the printed ones starts the settling time anew. A screen
// that has returned to the printed cells leaves nothing pending.
void TerminalDisplay::presentLines(MonotonicClock::time_point now) {
  if (memory_->mode.isGraphics()) return;
  linesPending_ = memory_->cells != printedCells_;
  if (linesPending_) lastChange_ = now;
}

void TerminalDisplay::printLinesIfSettled(MonotonicClock::time_point now) {
  if (!linesPending_ || now - lastChange_ < kSettleTime) return;
  linesPending_ = false;
  TerminalOutput lines(ColourDepth::Monochrome);
  printTextScreen(lines);
  write(lines.bytes());
  // Remembered so that neither presentLines() nor restore() has the same screen printed twice.
  printedCells_ = memory_->cells;
}

HostEvents TerminalDisplay::pump(KeyQueue& keys) {
  HostEvents events;
  // Before the take-over the terminal's input is still the user's.
  if (memory_ == nullptr || restored_) return events;
  if (resized != 0) {
    // Cleared before the size is read: a signal that arrives in between sets it again, and the
    // next pump() asks once more.
    resized = 0;
    size_ = QuerySize(descriptor_);
    // The clearing goes out with the next refresh, in its one write.
    if (!capabilities_.linesOnly) redrawAll();
    imageShown_ = false;
    events.repaintNeeded = true;
  }
  std::uint8_t buffer[256];
  for (;;) {
    // A full buffer may mean that more is waiting, a short one ends the loop: 300 waiting bytes
    // arrive as 256 and then 44.
    ssize_t got = read(descriptor_, buffer, sizeof buffer);
    if (got <= 0) break;
    decoder_.feed(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(got)),
                  MonotonicClock::now(), keys);
    if (static_cast<std::size_t>(got) < sizeof buffer) break;
  }
  MonotonicClock::time_point now = MonotonicClock::now();
  // Follows the reading, so that bytes already waiting reach the decoder before it gives up on an
  // unfinished sequence.
  decoder_.expire(now, keys);
  if (capabilities_.linesOnly) printLinesIfSettled(now);
  return events;
}

// Sleeps until the earliest of the caller's deadline, the decoder's and the end of the settling
// time; a key or a signal ends it sooner. With lines changed just now and a deadline a second
// away, it wakes after 250 milliseconds.
void TerminalDisplay::waitForEvents(MonotonicClock::time_point deadline) {
  MonotonicClock::time_point until = deadline;
  if (auto sequenceEnds = decoder_.deadline()) until = std::min(until, *sequenceEnds);
  if (linesPending_) until = std::min(until, lastChange_ + kSettleTime);
  MonotonicClock::time_point now = MonotonicClock::now();
  if (until <= now) return;
  auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - now);
  timespec timeout{};
  timeout.tv_sec = static_cast<time_t>(left.count() / 1'000'000'000);
  timeout.tv_nsec = static_cast<long>(left.count() % 1'000'000'000);
  pollfd input{descriptor_, POLLIN, 0};
  // While pump() leaves the input alone, it is not polled either: an unread key would end every
  // wait at once.
  bool listening = memory_ != nullptr && !restored_;
  ppoll(listening ? &input : nullptr, listening ? 1 : 0, &timeout, nullptr);
}

void TerminalDisplay::printTextScreen(TerminalOutput& output) const {
  const DisplayMemory& memory = *memory_;
  if (memory.mode.isGraphics()) return;
  // Never more rows than the cells fill: 2000 cells of 80 columns give at most 25. The max() keeps
  // a column count of 0 from dividing by zero.
  int rows = std::min(memory.mode.rows,
                      static_cast<int>(memory.cells.size()) / std::max(memory.mode.columns, 1));
  // Cut to the terminal's width, so that a row does not wrap onto a second line.
  int columns = std::min(memory.mode.columns, size_.columns);
  bool monochrome = capabilities_.depth == ColourDepth::Monochrome;
  // The columns up to the last cell that shows something. Blank rows at the end of the screen are
  // dropped too, while those above the last used row still print as empty lines.
  auto usedColumns = [&](int row) {
    int used = columns;
    while (used > 0 && BlankCell(memory.cell(row, used - 1), monochrome)) --used;
    return used;
  };
  int lastRow = rows - 1;
  while (lastRow >= 0 && usedColumns(lastRow) == 0) --lastRow;
  if (lastRow < 0) return;
  Palette palette = PaletteOf(memory);
  output.lineStart();
  for (int row = 0; row <= lastRow; ++row) {
    int used = usedColumns(row);
    for (int column = 0; column < used; ++column) {
      TextCell cell = memory.cell(row, column);
      char32_t symbol = Cp437ToUnicode(cell.character);
      if (capabilities_.linesOnly) {
        output.symbol(symbol);
        continue;
      }
      // The usual grey on black is the terminal's own colours; blinking
      // stops with the program.
      CellStyle style;
      if (cell.attribute != 0x07) {
        style = StyleOfAttribute(cell.attribute, palette);
        style.blink = false;
      }
      output.cell({symbol, style});
    }
    // Reset before the line ends, or the last cell's background could colour the line that
    // scrolling brings in.
    if (!capabilities_.linesOnly) output.resetStyle();
    output.newLine();
  }
}

// The terminal may take only part of the bytes, so the rest is offered again. A resize can
// interrupt the call, as its handler is set without SA_RESTART, and that is simply retried; on
// other errors the rest is dropped.
void TerminalDisplay::write(const std::string& bytes) {
  std::string_view left = bytes;
  while (!left.empty()) {
    ssize_t written = ::write(descriptor_, left.data(), left.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      Log("cannot write to the terminal");
      return;
    }
    left.remove_prefix(static_cast<std::size_t>(written));
  }
}

void TerminalDisplay::giveBack() {
  restore();
}

void TerminalDisplay::restore() {
  if (!taken_ || restored_) return;
  restored_ = true;
  // A fresh output, because output_ may still hold a clearing that pump() left for the next
  // refresh.
  TerminalOutput output(capabilities_.depth);
  if (!capabilities_.linesOnly) {
    output.resetStyle();
    output.showCursor();
    if (capabilities_.graphics == GraphicsKind::Kitty) output.deleteImages();
    // Left before the text is printed, since whatever stands on the alternate screen disappears
    // with it.
    output.leaveAlternateScreen();
    if (memory_ != nullptr) printTextScreen(output);
  } else if (memory_ != nullptr && memory_->cells != printedCells_) {
    printTextScreen(output);
  }
  write(output.bytes());
  // TCSADRAIN lets the bytes just written go out before the settings change.
  tcsetattr(descriptor_, TCSADRAIN, &saved_->terminal);
  sigaction(SIGWINCH, &saved_->resize, nullptr);
}

}  // namespace orbivane::platform::terminal
