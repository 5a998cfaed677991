#include "surfaces/terminal/TerminalSurface.h"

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

#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/Timespec.h"
#include "surfaces/terminal/ImageProtocol.h"
#include "surfaces/terminal/ProtocolQuery.h"
#include "surfaces/terminal/Sixels.h"
#include "surfaces/terminal/SymbolChoice.h"

namespace orbivane::platform::terminal {
namespace {

// Ctrl+S, which a terminal's own flow control uses to stop its output.
constexpr std::uint8_t kPauseControl = 0x13;

// A flood: more input waiting than a full keyboard buffer's worth of keys,
// each of them as long as an escape sequence with modifiers gets.
constexpr int kFloodBytes = static_cast<int>(kKeyboardBufferSize) * 8;

volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t stopAsked = 0;
volatile std::sig_atomic_t continued = 0;

// Each ends the wait it interrupts, or the next one, so pump sees it.
extern "C" void NoteResize(int) {
  resized = 1;
  WakeWaits();
}

extern "C" void NoteStop(int) {
  stopAsked = 1;
  WakeWaits();
}

extern "C" void NoteContinue(int) {
  continued = 1;
  WakeWaits();
}

// Errors that say the terminal has gone (hung up, its window closed).
bool TerminalGone(int error) {
  return error == EIO || error == ENXIO || error == ENODEV || error == EPIPE || error == EBADF;
}

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view{} : std::string_view{value};
}

void Log(const char* what) {
  LogFailure(std::string("terminal: ") + what, errno);
}

}  // namespace

struct TerminalSurface::SavedState {
  termios terminal{};
  struct sigaction resize {};
  struct sigaction stop {};
  struct sigaction resume {};
};

TerminalSurface::Size TerminalSurface::querySize() const {
  Size size;
  winsize window{};
  if (ioctl(descriptor_, TIOCGWINSZ, &window) == 0 && window.ws_row > 0 && window.ws_col > 0) {
    size.rows = window.ws_row;
    size.columns = window.ws_col;
    if (window.ws_xpixel > 0 && window.ws_ypixel > 0) {
      size.cellWidth = window.ws_xpixel / window.ws_col;
      size.cellHeight = window.ws_ypixel / window.ws_row;
    }
  }
  if (size.cellWidth == 0) {
    size.cellWidth = answeredCellWidth_;
    size.cellHeight = answeredCellHeight_;
  }
  return size;
}

TerminalSurface::TerminalSurface(std::optional<GraphicsKind> graphicsChoice,
                                 std::optional<Adapter> adapter)
    : adapter_(adapter), output_(ColourDepth::Sixteen) {
  descriptor_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (descriptor_ < 0) {
    throw std::runtime_error(std::string("no controlling terminal: ") + std::strerror(errno));
  }
  saved_ = std::make_unique<SavedState>();
  if (tcgetattr(descriptor_, &saved_->terminal) != 0) {
    std::string problem = std::strerror(errno);
    close(descriptor_);
    throw std::runtime_error("/dev/tty is not a terminal: " + problem);
  }
  size_ = querySize();

  std::string term(Environment("TERM"));
  TerminalFacts facts;
  facts.term = term;
  facts.colourTerm = Environment("COLORTERM");
  facts.insideTmux = !Environment("TMUX").empty();
  facts.tmuxPane = Environment("TMUX_PANE");
  facts.insideScreen = !Environment("STY").empty();
  facts.graphicsChoice = graphicsChoice;
  if (!term.empty() && term != "dumb") {
    facts.terminfoColours = TerminfoColours(term.c_str(), descriptor_);
    warning_ = LearnTerminal(descriptor_, size_.cellWidth == 0, facts, typedEarly_);
  }
  facts.symbols = SymbolsFor({facts.version, Environment});
  answeredCellWidth_ = facts.cellWidth;
  answeredCellHeight_ = facts.cellHeight;
  size_ = querySize();
  capabilities_ = CapabilitiesOf(facts);
  output_ = newOutput();
  if (capabilities_.graphics == GraphicsKind::Sixels) {
    sixels_ = std::make_unique<SixelPicture>();
  } else if (capabilities_.graphics == GraphicsKind::Kitty) {
    try {
      images_ = std::make_unique<ImageEncoder>(capabilities_.graphics);
    } catch (const std::runtime_error&) {
      close(descriptor_);
      throw;
    }
  }
}

TerminalSurface::~TerminalSurface() {
  // Reached without giveBack() only on a failure path, where the memory may
  // be gone already: the terminal is restored without the last screen.
  memory_ = nullptr;
  restore();
  close(descriptor_);
}

DisplayReport TerminalSurface::report() const {
  Adapter adapter = Adapter::Ega;
  if (adapter_) {
    adapter = *adapter_;
  } else if (capabilities_.depth == ColourDepth::Monochrome) {
    adapter = Adapter::Monochrome;
  } else if (size_.rows == 50) {
    // 50 rows are a VGA's; 43 an EGA's.
    adapter = Adapter::Vga;
  }
  DisplayReport report = MachineReport(adapter);
  // 80 × 25 is the monochrome adapter's one text mode. Elsewhere the
  // terminal's size stands for the mode found at start where a text mode
  // has it; the run time keeps what the adapter can show.
  if (adapter == Adapter::Monochrome) return report;
  report.columns = size_.columns >= 80 ? 80 : 40;
  report.rows = size_.rows == 43 || size_.rows == 50 ? size_.rows : 25;
  return report;
}

void TerminalSurface::takeOver(const DisplayMemory& memory) {
  memory_ = &memory;
  taken_ = true;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a resize or a stop ends a wait at once
  action.sa_handler = NoteResize;
  sigaction(SIGWINCH, &action, &saved_->resize);
  action.sa_handler = NoteStop;
  sigaction(SIGTSTP, &action, &saved_->stop);
  // A program started with stops ignored is not to be stopped.
  if (saved_->stop.sa_handler == SIG_IGN) sigaction(SIGTSTP, &saved_->stop, nullptr);
  action.sa_handler = NoteContinue;
  sigaction(SIGCONT, &action, &saved_->resume);
  takeTerminal();
}

void TerminalSurface::takeTerminal() {
  termios raw = saved_->terminal;
  // The binary keyboard: every key arrives as it is, no key is a signal,
  // and nothing is echoed. Output processing stays as the user had it.
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(descriptor_, TCSANOW, &raw) != 0) Log("cannot set raw mode");

  if (capabilities_.linesOnly) return;
  output_.enterAlternateScreen();
  output_.hideCursor();
  redrawAll();
  write(output_.bytes());
  output_.clearBytes();
}

HostEvents TerminalSurface::pump(KeyQueue& keys) {
  HostEvents events;
  // Before the take-over the terminal's input is still the user's.
  if (memory_ == nullptr || restored_) return events;
  // The flags below, and the run time's, keep what the signals said.
  DrainWakes();
  if (resized != 0) {
    resized = 0;
    size_ = querySize();
    // The clearing goes out with the next refresh, in its one write.
    if (!capabilities_.linesOnly) redrawAll();
    imageShown_ = false;
    events.repaintNeeded = true;
  }
  if (stopAsked != 0 || continued != 0) {
    stopAsked = 0;
    stopForJobControl();
    events.repaintNeeded = true;
  }
  if (!typedEarly_.empty()) {
    decoder_.feed(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(typedEarly_.data()),
                                      typedEarly_.size()),
        decoded_);
    typedEarly_.clear();
  }
  MonotonicClock::time_point now = MonotonicClock::now();
  readKeys(keys, now);
  events.paused = pause_.held();
  // The margin says so.
  if (events.paused != pauseNoted_) events.repaintNeeded = true;
  if (capabilities_.linesOnly && !lost_) printLinesIfSettled(now);
  events.hostLost = lost_;
  return events;
}

// The terminal's input stands for the keys typed: it is read only when the
// keyboard buffer is empty, and then no further than one key, so what the
// program never asked for stays there for whoever reads the terminal next.
// More waiting than a full buffer holds is a flood: it is all read, and
// what the buffer cannot take is lost, as keys typed into a full buffer were.
// The rest of a sequence already begun is read whatever the buffer holds,
// and its wait for the rest begins only once nothing more is waiting: an
// ESC that ends one read of a paste is never taken for the Esc key.
void TerminalSurface::readKeys(KeyQueue& keys, MonotonicClock::time_point now) {
  wantsInput_ = false;
  if (!lost_) {
    int waiting = waitingBytes();
    if (waiting > kFloodBytes) {
      std::uint8_t buffer[256];
      while (waiting > 0) {
        ssize_t got =
            read(descriptor_, buffer, std::min(sizeof buffer, static_cast<std::size_t>(waiting)));
        if (got <= 0) break;
        decoder_.feed(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(got)),
                      decoded_);
        passKeys(keys);
        waiting -= static_cast<int>(got);
      }
    } else {
      // A held pause waits for the key that ends it, whatever is buffered.
      bool asked = keys.empty() || pause_.held();
      while (waiting > 0 && (decoder_.unfinished() || (asked && decoded_.empty()))) {
        std::uint8_t byte = 0;
        ssize_t got = read(descriptor_, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) noteFailure("cannot read the terminal");
        if (got <= 0) break;
        decoder_.feed(std::span<const std::uint8_t>(&byte, 1), decoded_);
        --waiting;
      }
    }
    if (waiting >= 0 && waitingBytes() == 0) decoder_.inputQuiet(now, decoded_);
  }
  passKeys(keys);
  wantsInput_ = !lost_ && (keys.empty() || pause_.held() || decoder_.unfinished());
}

int TerminalSurface::waitingBytes() {
  int waiting = 0;
  if (ioctl(descriptor_, FIONREAD, &waiting) == 0) return waiting;
  noteFailure("cannot read the terminal");
  return -1;
}

// Keys decoded go to the keyboard buffer, but for the Pause key and the key
// that ends a pause.
void TerminalSurface::passKeys(KeyQueue& keys) {
  while (std::optional<KeyStroke> key = decoded_.pop()) {
    if (*key == kPauseKey || key->character == kPauseControl) {
      pause_.press();
    } else if (!pause_.endedBy()) {
      keys.push(*key);
    }
  }
}

void TerminalSurface::discardTypedKeys() {
  if (memory_ == nullptr || restored_ || lost_) return;
  tcflush(descriptor_, TCIFLUSH);
  decoder_ = InputDecoder{};
}

void TerminalSurface::noteFailure(const char* what) {
  if (lost_) return;
  if (TerminalGone(errno)) {
    lost_ = true;
    Log(what);
  } else if (!failureLogged_) {
    failureLogged_ = true;
    Log(what);
  }
}

// Stopped from outside (SIGTSTP): the terminal is given back as it was
// found, and the process stops; continued (SIGCONT), it takes the terminal
// again and everything is drawn anew.
void TerminalSurface::stopForJobControl() {
  if (!continued) {
    releaseTerminal();
    StopProcess();
  }
  continued = 0;
  // The terminal may have been resized while the program was stopped.
  size_ = querySize();
  takeTerminal();
}

void TerminalSurface::waitForEvents(MonotonicClock::time_point deadline) {
  MonotonicClock::time_point until = deadline;
  if (auto sequenceEnds = decoder_.deadline()) until = std::min(until, *sequenceEnds);
  if (linesPending_) until = std::min(until, lastChange_ + kSettleTime);
  MonotonicClock::time_point now = MonotonicClock::now();
  if (until <= now) return;
  bool listening = memory_ != nullptr && !restored_ && wantsInput_;
  WaitForReadable(listening ? descriptor_ : -1, until);
}

void TerminalSurface::write(const std::string& bytes) {
  std::string_view left = bytes;
  while (!left.empty() && !lost_) {
    ssize_t written = ::write(descriptor_, left.data(), left.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      noteFailure("cannot write to the terminal");
      return;
    }
    left.remove_prefix(static_cast<std::size_t>(written));
  }
}

void TerminalSurface::giveBack() {
  restore();
}

void TerminalSurface::leaveScreen(TerminalOutput& output) const {
  output.resetStyle();
  output.showCursor();
  if (capabilities_.graphics == GraphicsKind::Kitty) output.deleteImages();
  output.leaveAlternateScreen();
}

void TerminalSurface::releaseTerminal() {
  TerminalOutput output = newOutput();
  if (!capabilities_.linesOnly) leaveScreen(output);
  write(output.bytes());
  tcsetattr(descriptor_, TCSADRAIN, &saved_->terminal);
}

void TerminalSurface::restore() {
  if (!taken_ || restored_) return;
  restored_ = true;
  TerminalOutput output = newOutput();
  if (!capabilities_.linesOnly) {
    leaveScreen(output);
    if (memory_ != nullptr) printTextScreen(output);
  } else if (memory_ != nullptr && memory_->cells != printedCells_) {
    printTextScreen(output);
  }
  write(output.bytes());
  tcsetattr(descriptor_, TCSADRAIN, &saved_->terminal);
  sigaction(SIGWINCH, &saved_->resize, nullptr);
  sigaction(SIGTSTP, &saved_->stop, nullptr);
  sigaction(SIGCONT, &saved_->resume, nullptr);
  if (!warning_.empty()) std::fputs(warning_.c_str(), stderr);
}

}  // namespace orbivane::platform::terminal
