// The floor for the terminal's cost in block symbols: a minimal program
// that draws the show's kind of trail over a 640×350 picture of palette
// indices at its start speed (one segment every 3.83 ms: end points at
// random places and speeds of -5..5 pixels, walking 1..250 frames between
// re-placements, bouncing at 639 and 399 and clipped at the screen's
// edges, the oldest of 150 segments erased), and about 30 times a second
// maps to sextants (or quadrants) only the cells holding pixels that
// changed, writing only the cells whose symbol or colours changed, in the
// grid's order, in one write. It lays
// the picture out and maps a cell by the same rules as the terminal
// display (4:3 in the middle, colour 0 the background where a cell has
// it), in true colour when COLORTERM says so, else in the nearest of
// sixteen. bench/terminal-measure.sh runs it beside the program, in the
// same kind of tmux pane.
//
// usage: orbivane_symbol_floor [SECONDS [sextants|quadrants]]

#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "BresenhamWalk.h"
#include "capture/picture/Picture.h"
#include "surfaces/terminal/Symbols.h"

namespace {

namespace terminal = orbivane::platform::terminal;

constexpr int kWidth = 640;
constexpr int kHeight = 350;
constexpr long kSegmentNanoseconds = 3'830'000;
constexpr long kRefreshNanoseconds = 33'000'000;

std::size_t Index(int value) {
  return static_cast<std::size_t>(value);
}

struct Segment {
  int x1, y1, x2, y2;
};

// The sixteen colours' SGR numbers, red as bit 0.
constexpr std::array<int, 16> kSgr = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// A default cell is a space in colour 0 on colour 0, the state clear() leaves on the terminal, so
// the initial shown_ is already true. The defaulted comparison is what lets refresh() skip
// unchanged cells.
struct Cell {
  char32_t symbol = U' ';
  std::uint8_t foreground = 0;
  std::uint8_t background = 0;
  bool operator==(const Cell&) const = default;
};

// The part of each pixel along one axis, parts [begin, end) as the
// terminal display splits them.
std::vector<int> PartOf(int pixels, int parts) {
  std::vector<int> part(static_cast<std::size_t>(pixels));
  // Part k starts where part k - 1 ends, so the parts cover the axis without gaps. 640 pixels in 3
  // parts split at 213 and 426. With more parts than pixels some parts would stay empty, which
  // main() rules out by its size check.
  for (int k = 0; k < parts; ++k) {
    int begin = static_cast<int>(std::int64_t{k} * pixels / parts);
    int end = static_cast<int>(std::int64_t{k + 1} * pixels / parts);
    for (int p = begin; p < end; ++p) part[Index(p)] = k;
  }
  return part;
}

// Appends c as UTF-8, in one to four bytes by its size. U+2588 takes the three-byte branch and
// gives E2 96 88; U+1FB00 takes the last one and gives F0 9F AC 80.
void Utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

class Screen {
 public:
  Screen(int rows, int columns, double cellAspect, bool trueColour, int partRows)
      : rows_(rows), columns_(columns), trueColour_(trueColour), partRows_(partRows) {
    // Measured in cell widths, the terminal is columns wide and rows * cellAspect high. At 160 ×
    // 50 cells and an aspect of 2.0 the height is 100, and 480 >= 400 makes the height the limit:
    // all 50 rows and 133 columns are used, with left_ at 13. A narrow terminal uses all its
    // columns and fewer rows instead.
    double heightUnits = rows * cellAspect;
    if (columns * 3.0 >= heightUnits * 4.0) {
      areaRows_ = rows;
      areaColumns_ = static_cast<int>(std::lround(heightUnits * 4.0 / 3.0));
    } else {
      areaColumns_ = columns;
      areaRows_ = static_cast<int>(std::lround(columns * 3.0 / (4.0 * cellAspect)));
    }
    areaRows_ = std::clamp(areaRows_, 1, rows);
    areaColumns_ = std::clamp(areaColumns_, 1, columns);
    top_ = (rows - areaRows_) / 2;
    left_ = (columns - areaColumns_) / 2;
    // Each cell is two parts wide and partRows_ parts high, so dividing a part's number by that
    // gives its cell, and the remainder, used in map(), its place inside the cell.
    partColumn_ = PartOf(kWidth, areaColumns_ * 2);
    partRow_ = PartOf(kHeight, areaRows_ * partRows_);
    cellOfColumn_.resize(kWidth);
    for (int x = 0; x < kWidth; ++x) cellOfColumn_[Index(x)] = partColumn_[Index(x)] / 2;
    cellOfRow_.resize(kHeight);
    for (int y = 0; y < kHeight; ++y) cellOfRow_[Index(y)] = partRow_[Index(y)] / partRows_;
    // The pixels of each cell: its first column and row, and one past.
    for (int x = kWidth - 1; x >= 0; --x) cellLeft_[Index(cellOfColumn_[Index(x)])] = x;
    for (int y = kHeight - 1; y >= 0; --y) cellTop_[Index(cellOfRow_[Index(y)])] = y;
    // The entry after the last cell closes it: map() takes the start of the next cell as the end
    // of the current one, also in the last row and column.
    cellLeft_[Index(areaColumns_)] = kWidth;
    cellTop_[Index(areaRows_)] = kHeight;
    shown_.assign(Index(areaRows_ * areaColumns_), {});
    dirty_.assign(shown_.size(), 0);
  }

  // Expects x and y inside the picture and a colour below 16, as map() uses the colour to index
  // its counts. Callers clip first.
  void set(int x, int y, std::uint8_t colour) {
    std::uint8_t& pixel = plane_[Index(y * kWidth + x)];
    if (pixel == colour) return;
    pixel = colour;
    std::size_t cell = Index(cellOfRow_[Index(y)] * areaColumns_ + cellOfColumn_[Index(x)]);
    // The flag keeps a cell from entering the list twice, however many of its pixels change
    // between two refreshes.
    if (dirty_[cell] == 0) {
      dirty_[cell] = 1;
      dirtyCells_.push_back(static_cast<int>(cell));
    }
  }

  // The bytes that bring the terminal up to the plane.
  const std::string& refresh() {
    out_.clear();
    // In ascending order neighbouring cells of a row follow each other, so put() can often rely on
    // the cursor's own advance and leave out the move.
    std::sort(dirtyCells_.begin(), dirtyCells_.end());
    for (int cell : dirtyCells_) {
      dirty_[Index(cell)] = 0;
      int row = cell / areaColumns_;
      int column = cell % areaColumns_;
      Cell mapped = map(row, column);
      // A pixel may have been drawn and erased again since the last refresh, or the change may not
      // alter the symbol. Such a cell costs a mapping but no bytes.
      if (mapped == shown_[Index(cell)]) continue;
      shown_[Index(cell)] = mapped;
      put(top_ + row, left_ + column, mapped);
    }
    dirtyCells_.clear();
    return out_;
  }

  // Black everywhere, the cursor at the top left.
  std::string clear() const { return "\x1b[0;30;40m\x1b[2J\x1b[H"; }

 private:
  Cell map(int row, int column) const {
    std::array<int, 16> counts{};
    std::array<unsigned, 6> partColours{};
    unsigned present = 0;
    for (int y = cellTop_[Index(row)]; y < cellTop_[Index(row + 1)]; ++y) {
      const std::uint8_t* pixels = plane_.data() + y * kWidth;
      auto partRow = static_cast<unsigned>(partRow_[Index(y)] % partRows_);
      for (int x = cellLeft_[Index(column)]; x < cellLeft_[Index(column + 1)]; ++x) {
        unsigned colour = pixels[x];
        ++counts[colour];
        partColours[partRow * 2 + static_cast<unsigned>(partColumn_[Index(x)] % 2)] |= 1u << colour;
        present |= 1u << colour;
      }
    }
    // Gives the colour with the most pixels other than except, the lowest index on a tie. Passing
    // 16 excludes none. Because bestCount starts at -1, a colour with no pixels can be returned
    // when no other is left.
    auto mostFrequent = [&counts](unsigned except) {
      unsigned best = 0;
      int bestCount = -1;
      for (unsigned colour = 0; colour < 16; ++colour) {
        if (colour != except && counts[colour] > bestCount) {
          bestCount = counts[colour];
          best = colour;
        }
      }
      return best;
    };
    // Colour 0 wins the background even if a single pixel has it, so lines on black stay
    // foreground.
    unsigned background = (present & 1u) ? 0u : mostFrequent(16);
    unsigned foreground = mostFrequent(background);
    unsigned pattern = 0;
    for (unsigned part = 0; part < static_cast<unsigned>(partRows_ * 2); ++part) {
      // One pixel of another colour is enough to set the part, which keeps lines one pixel wide
      // visible. Bits run left to right, then down: the right part of the second row is bit 3.
      if (partColours[part] & ~(1u << background)) pattern |= 1u << part;
    }
    Cell cell;
    cell.background = static_cast<std::uint8_t>(background);
    // Without set parts the foreground cannot be seen. An all-black cell would otherwise get
    // colour 1 from mostFrequent(0), differ from the blank cell and be written for nothing.
    cell.foreground = static_cast<std::uint8_t>(pattern == 0 ? background : foreground);
    cell.symbol =
        partRows_ == 3 ? terminal::SextantSymbol(pattern) : terminal::QuadrantSymbol(pattern);
    return cell;
  }

  // Appends only the parameters; put() supplies the escape sequence around them, so both colours
  // can share one.
  void colour(std::uint8_t index, bool background) {
    char text[48];
    if (trueColour_) {
      const orbivane::platform::Rgb& c = orbivane::platform::StandardColours()[index];
      std::snprintf(text, sizeof text, "%d;2;%d;%d;%d", background ? 48 : 38, c.red, c.green,
                    c.blue);
    } else {
      // Numbers from 8 up land in the bright ranges at 90 and 100: index 9 has number 12, and 30 +
      // 12 + 52 gives 94. Index 4 has number 1 and gives 31.
      int number = kSgr[index];
      std::snprintf(text, sizeof text, "%d",
                    (background ? 40 : 30) + (number < 8 ? number : number + 52));
    }
    out_ += text;
  }

  void put(int row, int column, const Cell& cell) {
    if (row != cursorRow_ || column != cursorColumn_) {
      char move[48];
      std::snprintf(move, sizeof move, "\x1b[%d;%dH", row + 1, column + 1);
      out_ += move;
    }
    bool newForeground = cell.foreground != foreground_;
    bool newBackground = cell.background != background_;
    if (newForeground || newBackground) {
      out_ += "\x1b[";
      if (newForeground) colour(cell.foreground, false);
      if (newForeground && newBackground) out_ += ';';
      if (newBackground) colour(cell.background, true);
      out_ += 'm';
      foreground_ = cell.foreground;
      background_ = cell.background;
    }
    Utf8(out_, cell.symbol);
    cursorRow_ = row;
    cursorColumn_ = column + 1;
    // After a symbol in the last column terminals differ on where the cursor stands, so its place
    // is marked unknown and the next put() moves it explicitly.
    if (cursorColumn_ >= columns_) cursorRow_ = -1;
  }

  int rows_;
  int columns_;
  bool trueColour_;
  int partRows_;
  int areaRows_ = 0;
  int areaColumns_ = 0;
  int top_ = 0;
  int left_ = 0;
  std::vector<int> partColumn_, partRow_, cellOfColumn_, cellOfRow_;
  std::array<int, kWidth + 1> cellLeft_{};
  std::array<int, kHeight + 1> cellTop_{};
  std::vector<std::uint8_t> plane_ = std::vector<std::uint8_t>(kWidth * kHeight, 0);
  std::vector<Cell> shown_;
  std::vector<std::uint8_t> dirty_;
  std::vector<int> dirtyCells_;
  std::string out_;
  // No real row is -1, so the first put() always sends a cursor move.
  int cursorRow_ = -1;
  int cursorColumn_ = -1;
  // These match the 30;40 that clear() sends. Its bytes must therefore reach the terminal before
  // those of the first refresh().
  std::uint8_t foreground_ = 0;
  std::uint8_t background_ = 0;
};

// The show's walk of a segment and its trail of 150.
class Walk {
 public:
  template <typename Draw>
  void step(Draw draw) {
    // The segment is drawn and stored before it moves, so the trail holds exactly what was drawn.
    // The 151st entry makes the oldest one be erased with colour 0.
    draw(segment_, 1);
    trail_.push_back(segment_);
    if (trail_.size() > 150) {
      draw(trail_.front(), 0);
      trail_.pop_front();
    }
    Move(segment_.x1, dx1_, 639);
    Move(segment_.y1, dy1_, 399);
    Move(segment_.x2, dx2_, 639);
    Move(segment_.y2, dy2_, 399);
    if (--countdown_ <= 0) place();
  }

 private:
  // Adds the speed twice, turning it round in between if the first addition leaves the range. From
  // 637 at speed 5 with limit 639, p reaches 642, v becomes -5 and p ends at 637 again. The second
  // addition is not checked, so p can end a few pixels outside.
  static void Move(int& p, int& v, int limit) {
    p += v;
    if (p < 0 || p > limit) v = -v;
    p += v;
  }
  int upTo(int n) { return std::uniform_int_distribution<int>(1, n)(random_); }
  void place() {
    segment_ = {upTo(320) - 1, upTo(200) - 1, upTo(320) - 1, upTo(200) - 1};
    // Numbers from 1 to 11 less 6 give speeds from -5 to 5, including 0.
    dx1_ = upTo(11) - 6;
    dy1_ = upTo(11) - 6;
    dx2_ = upTo(11) - 6;
    dy2_ = upTo(11) - 6;
    countdown_ = upTo(250);
  }

  // The fixed seed repeats the same walk on each run, so runs can be compared.
  std::minstd_rand random_{1};
  Segment segment_{100, 50, 300, 150};
  int dx1_ = 3, dy1_ = 2, dx2_ = -2, dy2_ = 4;
  int countdown_ = 100;
  std::deque<Segment> trail_;
};

// Goes on after a partial write; on an error or a write of nothing it drops the remaining bytes.
void Write(int descriptor, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

// Carries whole seconds so that tv_nsec stays below 1'000'000'000: 980'000'000 plus 33'000'000
// becomes one second more and 13'000'000.
void Advance(timespec& at, long nanoseconds) {
  at.tv_nsec += nanoseconds;
  while (at.tv_nsec >= 1'000'000'000) {
    at.tv_nsec -= 1'000'000'000;
    ++at.tv_sec;
  }
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
  int partRows = argc > 2 && std::strcmp(argv[2], "quadrants") == 0 ? 2 : 3;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0) return 1;
  // Cell height over cell width, so cells of 16 × 32 pixels give 2.0. The same value stands in
  // when the terminal reports no pixel size.
  double aspect = size.ws_xpixel > 0 && size.ws_ypixel > 0
                      ? (static_cast<double>(size.ws_ypixel) / size.ws_row) /
                            (static_cast<double>(size.ws_xpixel) / size.ws_col)
                      : 2.0;
  // Up to 320 columns and 116 rows, each part of a cell has at least one pixel. The check comes
  // before the terminal's settings are changed, so returning here leaves nothing to restore.
  if (size.ws_col * 2 > kWidth || size.ws_row * 3 > kHeight) return 1;
  const char* colourTerm = std::getenv("COLORTERM");
  bool trueColour = colourTerm != nullptr && (std::strcmp(colourTerm, "truecolor") == 0 ||
                                              std::strcmp(colourTerm, "24bit") == 0);
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  Screen screen(size.ws_row, size.ws_col, aspect, trueColour, partRows);
  Write(STDOUT_FILENO, "\x1b[?1049h\x1b[?25l" + screen.clear());

  Walk trail;
  auto draw = [&](Segment s, std::uint8_t colour) {
    orbivane::bench::BresenhamWalk(s, [&](int x, int y) {
      // The walk goes down to about row 399 and can overshoot the edges, while set() does no range
      // check of its own.
      if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) screen.set(x, y, colour);
    });
  };
  // Fills the trail of 150 before the clock starts, so each timed step both draws and erases a
  // segment.
  for (int i = 0; i < 300; ++i) trail.step(draw);

  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  timespec end = start;
  // The cast drops fractions of a second: 2.9 runs for 2.
  end.tv_sec += static_cast<time_t>(seconds);
  timespec nextSegment = start;
  timespec nextRefresh = start;
  while (Before(nextRefresh, end)) {
    Write(STDOUT_FILENO, screen.refresh());
    Advance(nextRefresh, kRefreshNanoseconds);
    // The deadline is absolute, so a sleep cut short by a signal is simply repeated, and time
    // spent mapping and writing does not add up as drift.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &nextRefresh, nullptr) != 0) {
    }
    // Catches up on the segments due before the next refresh, eight or nine in each 33 ms. If
    // writing was slow, the sleep returns at once and no segment is skipped.
    while (Before(nextSegment, nextRefresh)) {
      trail.step(draw);
      Advance(nextSegment, kSegmentNanoseconds);
    }
  }
  // Undoes the setup: colours reset, cursor shown, and the normal screen back in place of the
  // alternate one.
  Write(STDOUT_FILENO, "\x1b[0m\x1b[?25h\x1b[?1049l");
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return 0;
}
