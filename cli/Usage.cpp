// --help: the option table's words, and the exit statuses', laid out for a
// terminal of 80 columns.

#include "cli/Options.h"

namespace orbivane::cli {
namespace {

constexpr StatusWords kExitStatuses[] = {
    {"0",
     "after Esc, after the program's own error message, at the end of redirected input, or when "
     "the window is closed",
     ""},
    {"1",
     "a failure the program itself cannot report: standard input that could not be read, a "
     "--screenshot or --record file that could not be written, an unexpected failure such as "
     "running out of memory outside the program's own services",
     "The display is given back first, and the reason is said on standard error. Memory that "
     "runs out while the services build a text is the program's error 7, which its trap reports "
     "as any other."},
    {"2",
     "a bad option, a --screenshot file that cannot be written, or no window or terminal that "
     "could be opened",
     "A window cannot be opened on a Wayland display without a keyboard; with DISPLAY set it "
     "opens on X instead."},
    {"128 + n",
     "signal n (SIGTERM, SIGHUP) ended the program cleanly; 129 also when the terminal, the X "
     "server, the Wayland compositor or the window given to draw into went away",
     "The display is given back and the --screenshot written first."},
    {"255",
     "an error the program cannot take, or a division by zero that its error trap cannot be "
     "given",
     "The run time's status is 0xFFFF, of which the process keeps the low eight bits. A division "
     "by zero in a display's own code, say, is reported on standard error as \"Division by zero "
     "in line ...\"."},
};

// What --help says after the options, a paragraph each.
constexpr std::string_view kAfterTheOptions[] = {
    "A value may follow its option after '=' or as the next argument; an option may be shortened "
    "to any prefix that names only it; '--' ends the options.",
    "Keys: B background, F line colour, M mixed colours, + faster, - slower, Esc quit.",
    "Keys of the window: Alt+Enter or F11 full screen, Ctrl+Alt+S save the screen as "
    "orbivane-N.png, Ctrl+Alt+R start or end a recording to orbivane-N.gif (in the working "
    "folder, or the pictures folder when that is the home folder or cannot be written), Pause "
    "hold the show until the next key.",
    "Keys of the terminal: Pause (where the terminal sends it) or Ctrl+S hold the show until "
    "the next key.",
};

constexpr std::size_t kWidth = 79;
constexpr std::size_t kSynopsisIndent = 16;
constexpr std::size_t kOptionColumn = 23;
constexpr std::size_t kStatusColumn = 12;

// Appends words to out, which stands at column, filling lines up to kWidth
// and starting each further line at indent.
void AppendFilled(std::string& out, std::size_t column, std::string_view words,
                  std::size_t indent) {
  bool lineStart = true;
  while (!words.empty()) {
    std::size_t space = words.find(' ');
    std::string_view word = words.substr(0, space);
    words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
    if (!lineStart && column + 1 + word.size() > kWidth) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
      lineStart = true;
    }
    if (!lineStart) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    lineStart = false;
  }
  out += '\n';
}

// A term ("  --display=VALUE", "  0") with its explanation beside it from
// column on, or below it when the term is too long.
void AppendTerm(std::string& out, const std::string& term, std::string_view explanation,
                std::size_t column) {
  out += term;
  if (term.size() + 2 > column) {
    out += '\n';
    out.append(column, ' ');
  } else {
    out.append(column - term.size(), ' ');
  }
  AppendFilled(out, column, explanation, column);
}

std::string Spelled(const DescribedOption& option) {
  std::string spelled = "--" + std::string(option.name);
  if (!option.words.value.empty()) spelled.append("=").append(option.words.value);
  return spelled;
}

std::string Synopsis(const std::vector<DescribedOption>& options) {
  std::string words;
  for (bool alone : {false, true}) {
    for (const DescribedOption& option : options) {
      if (option.words.answeredAlone == alone) words += " [" + Spelled(option) + "]";
    }
  }
  std::string out = "usage: orbivane ";
  AppendFilled(out, out.size(), words.substr(1), kSynopsisIndent);
  return out;
}

}  // namespace

std::span<const StatusWords> ExitStatuses() {
  return kExitStatuses;
}

std::string Usage() {
  std::vector<DescribedOption> options = DescribedOptions();
  std::string out = Synopsis(options) + "\n";
  for (const DescribedOption& option : options) {
    std::string term = "  ";
    if (!option.words.alias.empty()) term += std::string(option.words.alias) + ", ";
    AppendTerm(out, term + Spelled(option), option.words.summary, kOptionColumn);
  }
  for (std::string_view paragraph : kAfterTheOptions) {
    out += '\n';
    AppendFilled(out, 0, paragraph, 0);
  }
  out += "\nExit status:\n";
  for (const StatusWords& status : kExitStatuses) {
    AppendTerm(out, "  " + std::string(status.status), status.summary, kStatusColumn);
  }
  return out;
}

}  // namespace orbivane::cli
