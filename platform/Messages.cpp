#include "platform/Messages.h"

#include <cstdio>
#include <cstring>

#include "platform/keys/Utf8.h"

namespace orbivane::platform {
namespace {

void AppendEscaped(std::string& out, std::string_view bytes) {
  for (char byte : bytes) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(byte));
    out += escaped;
  }
}

// C0, DEL and C1; and the bidirectional marks, embeddings, overrides and
// isolates, with which a name could reorder the rest of its message.
bool MustBeEscaped(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character <= 0x9F) || character == 0x061C ||
         character == 0x200E || character == 0x200F ||
         (character >= 0x202A && character <= 0x202E) ||
         (character >= 0x2066 && character <= 0x2069);
}

}  // namespace

void Say(std::string_view message) {
  std::string line = "orbivane: " + std::string(message) + "\n";
  std::fputs(line.c_str(), stderr);
}

void LogFailure(std::string_view what, int error) {
  std::string message(what);
  if (error != 0) message += std::string(": ") + std::strerror(error);
  Say(message);
}

std::string Printable(std::string_view text) {
  std::string out;
  std::string character;  // the bytes of the character being read
  keys::Utf8Reader reader;
  using Outcome = keys::Utf8Reader::Outcome;
  for (std::size_t at = 0; at < text.size(); ++at) {
    char byte = text[at];
    switch (reader.feed(static_cast<std::uint8_t>(byte))) {
      case Outcome::Character:
        character += byte;
        if (MustBeEscaped(reader.character())) {
          AppendEscaped(out, character);
        } else {
          out += character;
        }
        character.clear();
        break;
      case Outcome::Partial:
        character += byte;
        break;
      case Outcome::Dropped:
        character += byte;
        AppendEscaped(out, character);
        character.clear();
        break;
      case Outcome::NotTaken:
        AppendEscaped(out, character);
        character.clear();
        --at;  // read again on its own
        break;
    }
  }
  AppendEscaped(out, character);
  return out;
}

std::string QuotedPiece(std::string_view text) {
  constexpr std::size_t kShown = 12;
  std::string quoted(1, '\'');
  quoted += Printable(text.substr(0, kShown));
  if (text.size() > kShown) quoted += "...";
  quoted += '\'';
  return quoted;
}

}  // namespace orbivane::platform
