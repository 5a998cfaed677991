/*
 * Learns a terminal's image protocols, version and cell size by writing queries to it and parsing
 * what comes back. LearnTerminal leads: it asks directly, then perhaps once more through tmux, and
 * turns to the terminal database when no answer was completed. AskTerminal changes the input mode
 * for the exchange, gathers bytes until the device attributes arrive or time runs out, and
 * restores the mode. ReadProtocolAnswers sorts replies from other bytes, such as early typing,
 * which go back to the caller.
 */
#include "surfaces/terminal/ProtocolQuery.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "surfaces/terminal/ImageProtocol.h"
#include "surfaces/terminal/TerminalOutput.h"
#include "surfaces/terminal/Tmux.h"

namespace orbivane::platform::terminal {
namespace {

// How long a terminal has to answer; answering terminals take a few
// milliseconds, also over a network.
constexpr auto kAnswerWait = std::chrono::milliseconds(300);
constexpr std::string_view kKittyReplyStart = "\x1b_G";
constexpr std::string_view kVersionReplyStart = "\x1bP>|";
constexpr std::string_view kCellSizeReplyStart = "\x1b[6;";
constexpr std::string_view kStringEnd = "\x1b\\";
constexpr std::size_t kLongestVersion = 80;

// Whether the list of numbers "63;1;2;4;6" holds number.
bool ListHolds(std::string_view list, std::string_view number) {
  // Compares whole fields, so "4" is not found in "14;64".
  while (!list.empty()) {
    std::size_t end = list.find(';');
    if (list.substr(0, end) == number) return true;
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return false;
}

// The text of a terminal's answer, kept to what can be shown and compared.
std::string Printable(std::string_view text) {
  std::string kept;
  // The limit applies before the filter: dropped bytes count towards the 80 as well.
  for (char byte : text.substr(0, kLongestVersion)) {
    if (byte >= 0x20 && byte < 0x7F) kept.push_back(byte);
  }
  return kept;
}

// "height;width" as two numbers, or false.
bool ReadCellSize(std::string_view text, ProtocolAnswers& answers) {
  std::size_t separator = text.find(';');
  if (separator == std::string_view::npos) return false;
  int height = 0;
  int width = 0;
  auto [heightEnd, heightError] = std::from_chars(text.data(), text.data() + separator, height);
  auto [widthEnd, widthError] =
      std::from_chars(text.data() + separator + 1, text.data() + text.size(), width);
  // The end pointers must reach the field's end, so trailing text is refused: "16;8" gives height
  // 16 and width 8, while "16;8;1" fails at the second semicolon. answers is written only after
  // every check has passed.
  if (heightError != std::errc{} || widthError != std::errc{} ||
      heightEnd != text.data() + separator || widthEnd != text.data() + text.size()) {
    return false;
  }
  if (height <= 0 || width <= 0 || height > 1000 || width > 1000) return false;
  answers.cellHeight = height;
  answers.cellWidth = width;
  return true;
}

// Sends query to the terminal open as descriptor and waits up to timeout
// for the device attributes that end its answers; other receives the
// bytes that were no reply. The terminal's mode is as before on return.
ProtocolAnswers AskTerminal(int descriptor, const std::string& query,
                            std::chrono::milliseconds timeout, std::string& other) {
  termios saved{};
  if (tcgetattr(descriptor, &saved) != 0) return {};
  termios quiet = saved;
  // Without ECHO the replies do not appear on the screen; without ICANON they can be read before
  // any newline comes.
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
  // With both at zero a read returns at once, so poll below does all the waiting.
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  if (tcsetattr(descriptor, TCSANOW, &quiet) != 0) return {};

  ProtocolAnswers answers;
  std::string replies;
  if (::write(descriptor, query.data(), query.size()) == static_cast<ssize_t>(query.size())) {
    // A fixed end for the whole exchange: replies that trickle in and interrupted polls do not
    // extend it.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      // Thrown away each round, because replies is parsed again from its start; collecting into
      // other here would repeat the typed bytes.
      std::string rest;
      answers = ReadProtocolAnswers(replies, rest);
      if (answers.answered) break;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd input{descriptor, POLLIN, 0};
      int ready = poll(&input, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;
      char buffer[256];
      ssize_t got = ::read(descriptor, buffer, sizeof buffer);
      if (got <= 0) break;
      replies.append(buffer, static_cast<std::size_t>(got));
    }
  }
  // The one parse that fills other. It also runs after a timeout or a failed write, so replies
  // that did arrive still count.
  answers = ReadProtocolAnswers(replies, other);
  // TCSANOW leaves unread input in place, where a flushing change would discard keys typed
  // meanwhile.
  tcsetattr(descriptor, TCSANOW, &saved);
  return answers;
}

std::string QueryOf(bool kitty, bool cellSize, ImageRoute route) {
  TerminalOutput output(ColourDepth::Sixteen, route);
  output.askTerminal(kitty, cellSize);
  return output.bytes();
}

}  // namespace

ProtocolAnswers ReadProtocolAnswers(std::string_view bytes, std::string& other) {
  ProtocolAnswers answers;
  while (!bytes.empty()) {
    if (bytes.starts_with(kKittyReplyStart) || bytes.starts_with(kVersionReplyStart)) {
      std::size_t end = bytes.find(kStringEnd);
      // A reply still lacking its end stops the parse with answered false, so AskTerminal reads
      // on. Its bytes are not handed to other.
      if (end == std::string_view::npos) return answers;
      if (bytes.starts_with(kVersionReplyStart)) {
        answers.version =
            Printable(bytes.substr(kVersionReplyStart.size(), end - kVersionReplyStart.size()));
      } else {
        std::string_view reply =
            bytes.substr(kKittyReplyStart.size(), end - kKittyReplyStart.size());
        // The text after the first semicolon must be exactly OK: "i=1;OK" sets kitty, an error
        // message does not.
        std::size_t message = reply.find(';');
        if (message != std::string_view::npos && reply.substr(message + 1) == "OK") {
          answers.kitty = true;
        }
      }
      bytes.remove_prefix(end + kStringEnd.size());
      continue;
    }
    if (bytes.starts_with(kCellSizeReplyStart)) {
      std::size_t end = bytes.find_first_not_of("0123456789;", kCellSizeReplyStart.size());
      if (end == std::string_view::npos) return answers;
      std::string_view numbers =
          bytes.substr(kCellSizeReplyStart.size(), end - kCellSizeReplyStart.size());
      // ESC [ 6 ; 16 ; 8 t is taken whole. Anything that does not end in t or has sizes out of
      // range falls through and reaches other byte by byte.
      if (bytes[end] == 't' && ReadCellSize(numbers, answers)) {
        bytes.remove_prefix(end + 1);
        continue;
      }
    }
    if (bytes.starts_with("\x1b[?")) {
      std::size_t end = bytes.find_first_not_of("0123456789;", 3);
      if (end == std::string_view::npos) return answers;
      if (bytes[end] == 'c') {
        // Device attributes close the exchange, so whatever follows them is passed on unparsed.
        answers.answered = true;
        answers.sixels = ListHolds(bytes.substr(3, end - 3), "4");
        other.append(bytes.substr(end + 1));
        return answers;
      }
    }
    other.push_back(bytes.front());
    bytes.remove_prefix(1);
  }
  return answers;
}

std::string LearnTerminal(int descriptor, bool cellSize, TerminalFacts& facts,
                          std::string& typedEarly) {
  // The Linux console would show the kitty query as text; it has neither
  // protocol, and its database entry says so.
  ProtocolAnswers answers;
  if (!facts.term.starts_with("linux")) {
    // Inside tmux or screen the first query leaves the kitty question out; the one sent through
    // tmux asks it.
    bool multiplexed = facts.insideTmux || facts.insideScreen;
    answers = AskTerminal(descriptor, QueryOf(!multiplexed, cellSize, ImageRoute::Direct),
                          kAnswerWait, typedEarly);
  }
  // tmux answers for itself; a tmux built with sixels announces them.
  if (facts.insideTmux && answers.answered && !answers.sixels &&
      TmuxPassesThrough(facts.tmuxPane, kAnswerWait).value_or(false)) {
    ProtocolAnswers outside = AskTerminal(
        descriptor, QueryOf(true, cellSize, ImageRoute::ThroughTmux), kAnswerWait, typedEarly);
    // An answer from outside replaces tmux's own entirely, version and cell size included, even if
    // it names no protocol; the route changes only when it names one. Without an answer, the first
    // one stands.
    if (outside.answered) {
      if (outside.sixels || outside.kitty) facts.route = ImageRoute::ThroughTmux;
      answers = outside;
    }
  }
  if (answers.answered) {
    facts.sixelsKnown = answers.sixels;
    facts.kittyKnown = answers.kitty;
  } else {
    // Reached only without a completed answer, so a terminal that replies does not cause libchafa
    // to be opened here.
    KnownProtocols known = DetectImageProtocols();
    facts.sixelsKnown = known.sixels;
    facts.kittyKnown = known.kitty;
  }
  // Taken even when answered is false, as these replies may have come before the wait ran out.
  facts.version = answers.version;
  facts.cellWidth = answers.cellWidth;
  facts.cellHeight = answers.cellHeight;
  // Concerns a protocol chosen explicitly but not reported. The choice itself is left as it is;
  // the caller just gets a message, or an empty string when there is nothing to say.
  const char* unannounced = nullptr;
  if (facts.graphicsChoice == GraphicsKind::Sixels && !facts.sixelsKnown) unannounced = "sixel";
  if (facts.graphicsChoice == GraphicsKind::Kitty && !facts.kittyKnown) unannounced = "kitty";
  if (unannounced == nullptr) return {};
  return std::string("orbivane: the terminal did not announce ") + unannounced +
         " graphics (tmux passes them on only with its allow-passthrough option on, screen "
         "never); if no picture showed, leave --terminal-graphics out for block symbols\n";
}

}  // namespace orbivane::platform::terminal
