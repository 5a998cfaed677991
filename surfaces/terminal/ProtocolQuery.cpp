#include "surfaces/terminal/ProtocolQuery.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "surfaces/terminal/ImageProtocol.h"
#include "surfaces/terminal/TerminalOutput.h"

namespace orbivane::platform::terminal {
namespace {

// How long a terminal has to answer; answering terminals take a few
// milliseconds, also over a network.
constexpr auto kAnswerWait = std::chrono::milliseconds(300);
constexpr std::string_view kKittyReplyStart = "\x1b_G";
constexpr std::string_view kStringEnd = "\x1b\\";

// Whether the list of numbers "63;1;2;4;6" holds number.
bool ListHolds(std::string_view list, std::string_view number) {
  while (!list.empty()) {
    std::size_t end = list.find(';');
    if (list.substr(0, end) == number) return true;
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

ProtocolAnswers ReadProtocolAnswers(std::string_view bytes, std::string& other) {
  ProtocolAnswers answers;
  while (!bytes.empty()) {
    if (bytes.starts_with(kKittyReplyStart)) {
      std::size_t end = bytes.find(kStringEnd);
      if (end == std::string_view::npos) return answers;
      std::string_view reply = bytes.substr(kKittyReplyStart.size(), end - kKittyReplyStart.size());
      std::size_t message = reply.find(';');
      if (message != std::string_view::npos && reply.substr(message + 1) == "OK") {
        answers.kitty = true;
      }
      bytes.remove_prefix(end + kStringEnd.size());
      continue;
    }
    if (bytes.starts_with("\x1b[?")) {
      std::size_t end = bytes.find_first_not_of("0123456789;", 3);
      if (end == std::string_view::npos) return answers;
      if (bytes[end] == 'c') {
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

ProtocolAnswers AskImageProtocols(int descriptor, std::chrono::milliseconds timeout,
                                  std::string& other) {
  termios saved{};
  if (tcgetattr(descriptor, &saved) != 0) return {};
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  if (tcsetattr(descriptor, TCSANOW, &quiet) != 0) return {};

  TerminalOutput output(ColourDepth::Sixteen);
  output.askImageProtocols();
  const std::string& query = output.bytes();
  ProtocolAnswers answers;
  std::string replies;
  if (::write(descriptor, query.data(), query.size()) == static_cast<ssize_t>(query.size())) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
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
  answers = ReadProtocolAnswers(replies, other);
  tcsetattr(descriptor, TCSANOW, &saved);
  return answers;
}

std::string LearnImageProtocols(int descriptor, TerminalFacts& facts, std::string& typedEarly) {
  // The Linux console would show the kitty query as text; it has neither
  // protocol, and its database entry says so.
  ProtocolAnswers answers;
  if (!facts.term.starts_with("linux"))
    answers = AskImageProtocols(descriptor, kAnswerWait, typedEarly);
  if (answers.answered) {
    facts.sixelsKnown = answers.sixels;
    facts.kittyKnown = answers.kitty;
  } else {
    KnownProtocols known = DetectImageProtocols();
    facts.sixelsKnown = known.sixels;
    facts.kittyKnown = known.kitty;
  }
  const char* unannounced = nullptr;
  if (facts.graphicsChoice == GraphicsKind::Sixels && !facts.sixelsKnown) unannounced = "sixel";
  if (facts.graphicsChoice == GraphicsKind::Kitty && !facts.kittyKnown) unannounced = "kitty";
  if (unannounced == nullptr) return {};
  return std::string("orbivane: the terminal did not announce ") + unannounced +
         " graphics (tmux and screen never pass them on); if no picture showed, try "
         "--terminal-graphics=sextants, or quadrants where the font lacks sextants\n";
}

}  // namespace orbivane::platform::terminal
