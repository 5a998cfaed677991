#include "surfaces/terminal/SymbolChoice.h"

#include <cctype>
#include <optional>

namespace orbivane::platform::terminal {
namespace {

enum class Clue {
  TermPrefix,  // TERM starts with the name
  Version,     // the version answer names it, from the version on
  AnyVersion,  // any other version answer
  Program,     // TERM_PROGRAM is the name, TERM_PROGRAM_VERSION from the version on
  Variable,    // the variable is set (and from the version on, where one is given)
};

struct SymbolRule {
  Clue clue;
  const char* name;
  std::string_view since;
  // None: the clue says nothing of the terminal that draws; the version
  // answer is set aside and the environment decides.
  std::optional<GraphicsKind> symbols;
};

// The first rule that holds decides; without one, the quadrants. The
// versions are the first releases that draw the sextants themselves.
constexpr SymbolRule kSymbolRules[] = {
    {Clue::TermPrefix, "linux", "", GraphicsKind::HalfBlocks},
    {Clue::Version, "tmux", "", std::nullopt},
    {Clue::Version, "screen", "", std::nullopt},
    {Clue::Version, "kitty", "0.20.0", GraphicsKind::Sextants},
    {Clue::Version, "WezTerm", "20210814", GraphicsKind::Sextants},
    {Clue::Version, "foot", "1.8.0", GraphicsKind::Sextants},
    {Clue::Version, "ghostty", "1.0.0", GraphicsKind::Sextants},
    {Clue::AnyVersion, "", "", GraphicsKind::Quadrants},
    // GNU screen mangles characters beyond the first plane, as the sextants are.
    {Clue::Variable, "STY", "", GraphicsKind::Quadrants},
    {Clue::Program, "WezTerm", "20210814", GraphicsKind::Sextants},
    {Clue::Program, "ghostty", "1.0.0", GraphicsKind::Sextants},
    {Clue::Variable, "VTE_VERSION", "6400", GraphicsKind::Sextants},
    {Clue::Variable, "KITTY_WINDOW_ID", "", GraphicsKind::Sextants},
    {Clue::Variable, "WEZTERM_EXECUTABLE", "", GraphicsKind::Sextants},
};

// The terminal's name in a version answer and the version after it:
// "kitty(0.31.0)", "WezTerm 20230712-072601-f4abf8fd", "XTerm(379)".
std::pair<std::string_view, std::string_view> NameAndVersion(std::string_view answer) {
  std::size_t end = answer.find_first_of("( ");
  if (end == std::string_view::npos) return {answer, {}};
  return {answer.substr(0, end), answer.substr(end + 1)};
}

// The next number of text from at, or none at its end.
std::optional<unsigned long long> NextNumber(std::string_view text, std::size_t& at) {
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) == 0) ++at;
  if (at >= text.size()) return std::nullopt;
  unsigned long long number = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0; ++at) {
    number = number * 10 + static_cast<unsigned>(text[at] - '0');
    if (number > 1'000'000'000'000ULL) number = 1'000'000'000'000ULL;
  }
  return number;
}

}  // namespace

bool VersionAtLeast(std::string_view version, std::string_view lowest) {
  std::size_t at = 0;
  std::size_t lowestAt = 0;
  for (;;) {
    std::optional<unsigned long long> wanted = NextNumber(lowest, lowestAt);
    if (!wanted) return true;
    unsigned long long have = NextNumber(version, at).value_or(0);
    if (have != *wanted) return have > *wanted;
  }
}

GraphicsKind SymbolsFor(const TerminalIdentity& identity) {
  auto [name, version] = NameAndVersion(identity.version);
  bool answered = !identity.version.empty();
  auto since = [](std::string_view value, const SymbolRule& rule) {
    return rule.since.empty() || VersionAtLeast(value, rule.since);
  };
  for (const SymbolRule& rule : kSymbolRules) {
    bool holds = false;
    switch (rule.clue) {
      case Clue::TermPrefix:
        holds = identity.environment("TERM").starts_with(rule.name);
        break;
      case Clue::Version:
        holds = answered && name == rule.name && since(version, rule);
        break;
      case Clue::AnyVersion:
        holds = answered;
        break;
      case Clue::Program:
        holds = identity.environment("TERM_PROGRAM") == rule.name &&
                since(identity.environment("TERM_PROGRAM_VERSION"), rule);
        break;
      case Clue::Variable: {
        std::string_view value = identity.environment(rule.name);
        holds = !value.empty() && since(value, rule);
        break;
      }
    }
    if (!holds) continue;
    if (rule.symbols) return *rule.symbols;
    answered = false;
  }
  return GraphicsKind::Quadrants;
}

}  // namespace orbivane::platform::terminal
