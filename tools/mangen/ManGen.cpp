// Host tool that writes the manual page from its template: the lines that
// stand for the synopsis, the options and the exit statuses are replaced by
// roff made from the tables --help prints, so the two never disagree.
//
// usage: orbivane_mangen TEMPLATE OUTPUT

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "cli/Options.h"

namespace {

using orbivane::cli::DescribedOption;

// The template's lines that the tables' roff takes the place of.
constexpr std::string_view kSynopsisMark = ".\\\" <synopsis>";
constexpr std::string_view kOptionsMark = ".\\\" <options>";
constexpr std::string_view kStatusesMark = ".\\\" <exit statuses>";

// text as roff prints it: hyphens as minus signs (options are typed with
// them), backslashes as backslashes.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '-') {
      out += "\\-";
    } else if (c == '\\') {
      out += "\\e";
    } else {
      out += c;
    }
  }
  return out;
}

bool EndsWord(char c) {
  return c == ' ' || c == ',' || c == ';' || c == ')';
}

// Running text: options named in it in bold, one sentence a line (roff
// then spaces sentences as it should), no line starting with a control
// character.
std::string Prose(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    if (text.substr(at, 2) == "--" && (at == 0 || text[at - 1] == ' ' || text[at - 1] == '(')) {
      std::size_t end = at;
      while (end < text.size() && !EndsWord(text[end])) ++end;
      if (text[end - 1] == '.') --end;
      out += "\\fB" + Escaped(text.substr(at, end - at)) + "\\fR";
      at = end;
    } else if (text.substr(at, 2) == ". " && at + 2 < text.size() &&
               std::isupper(static_cast<unsigned char>(text[at + 2]))) {
      out += ".\n";
      at += 2;
    } else {
      out += Escaped(text.substr(at, 1));
      ++at;
    }
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// A summary as the first sentence of a paragraph, and the details after it.
std::string Paragraph(std::string_view summary, std::string_view details) {
  std::string sentence(summary);
  sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
  std::string out = Prose(sentence + ".") + "\n";
  if (!details.empty()) out += Prose(details) + "\n";
  return out;
}

// A value given as written is bold; one the user supplies is italic.
std::string Value(std::string_view value) {
  bool supplied = false;
  for (char c : value) supplied = supplied || std::isupper(static_cast<unsigned char>(c));
  return (supplied ? "\\fI" : "\\fB") + Escaped(value) + "\\fR";
}

std::string Synopsis() {
  std::string out = ".SY orbivane\n";
  std::string alone = ".YS\n.SY orbivane\n";
  std::string separator;
  for (const DescribedOption& option : orbivane::cli::DescribedOptions()) {
    std::string spelled = Escaped("--" + std::string(option.name));
    if (option.words.answeredAlone) {
      alone += separator + ".B " + spelled + "\n";
      separator = "|\n";
      continue;
    }
    if (!option.words.value.empty()) spelled.append("=").append(Escaped(option.words.value));
    out += ".OP " + spelled + "\n";
  }
  return out + alone + ".YS\n";
}

std::string OptionsSection() {
  std::string out;
  for (const DescribedOption& option : orbivane::cli::DescribedOptions()) {
    out += ".TP\n";
    if (!option.words.alias.empty()) out += "\\fB" + Escaped(option.words.alias) + "\\fR, ";
    out += "\\fB" + Escaped("--" + std::string(option.name));
    if (option.words.value.empty()) {
      out += "\\fR\n";
    } else {
      out += "=\\fR" + Value(option.words.value) + "\n";
    }
    out += Paragraph(option.words.summary, option.words.details);
  }
  return out;
}

std::string StatusesSection() {
  std::string out;
  for (const orbivane::cli::StatusWords& status : orbivane::cli::ExitStatuses()) {
    out += ".TP\n.B " + Escaped(status.status) + "\n" + Paragraph(status.summary, status.details);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: orbivane_mangen TEMPLATE OUTPUT\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1]);
  std::ofstream out(argv[2], std::ios::binary);
  std::string line;
  int marks = 0;
  while (std::getline(in, line)) {
    if (line == kSynopsisMark) {
      out << Synopsis();
    } else if (line == kOptionsMark) {
      out << OptionsSection();
    } else if (line == kStatusesMark) {
      out << StatusesSection();
    } else {
      out << line << '\n';
      continue;
    }
    ++marks;
  }
  out.close();
  if (!in.eof() || !out || marks != 3) {
    std::cerr << "orbivane_mangen: cannot make " << argv[2] << " from " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
