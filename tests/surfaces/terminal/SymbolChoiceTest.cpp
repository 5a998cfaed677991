#include <gtest/gtest.h>

#include <map>
#include <string>

#include "surfaces/terminal/SymbolChoice.h"

namespace orbivane::platform::terminal {
namespace {

using Environment = std::map<std::string, std::string>;

GraphicsKind Chosen(std::string_view version, const Environment& environment) {
  return SymbolsFor({version, [&environment](const char* name) -> std::string_view {
                       auto found = environment.find(name);
                       return found == environment.end() ? std::string_view{} : found->second;
                     }});
}

TEST(SymbolChoiceTest, EachTerminalGetsTheSymbolsItDraws) {
  constexpr auto kSextants = GraphicsKind::Sextants;
  constexpr auto kQuadrants = GraphicsKind::Quadrants;
  struct Case {
    const char* name;
    std::string_view version;
    Environment environment;
    GraphicsKind symbols;
  };
  const Case cases[] = {
      {"no answer, nothing known", "", {{"TERM", "xterm-256color"}}, kQuadrants},
      {"the Linux console", "", {{"TERM", "linux"}}, GraphicsKind::HalfBlocks},
      {"the Linux console in 16 colours",
       "",
       {{"TERM", "linux-16color"}},
       GraphicsKind::HalfBlocks},
      {"kitty", "kitty(0.31.0)", {}, kSextants},
      {"kitty at the first version that draws them", "kitty(0.20.0)", {}, kSextants},
      {"an older kitty", "kitty(0.19.3)", {}, kQuadrants},
      {"WezTerm", "WezTerm 20240203-110809-5046fc22", {}, kSextants},
      {"an older WezTerm", "WezTerm 20210502-154244-3f7122cb", {}, kQuadrants},
      {"foot", "foot(1.16.2)", {}, kSextants},
      {"an older foot", "foot(1.7.2)", {}, kQuadrants},
      {"ghostty", "ghostty 1.1.3", {}, kSextants},
      {"xterm, started from a VTE terminal", "XTerm(379)", {{"VTE_VERSION", "7200"}}, kQuadrants},
      {"an unknown answer", "Konsole 230800", {{"KITTY_WINDOW_ID", "1"}}, kQuadrants},
      {"tmux in a VTE terminal", "tmux 3.3a", {{"VTE_VERSION", "7200"}}, kSextants},
      {"tmux in a terminal not known", "tmux 3.3a", {{"TERM_PROGRAM", "tmux"}}, kQuadrants},
      {"a VTE terminal", "", {{"VTE_VERSION", "6800"}}, kSextants},
      {"an older VTE terminal", "", {{"VTE_VERSION", "6203"}}, kQuadrants},
      {"kitty by its window", "", {{"KITTY_WINDOW_ID", "3"}}, kSextants},
      {"WezTerm by its program",
       "",
       {{"TERM_PROGRAM", "WezTerm"}, {"TERM_PROGRAM_VERSION", "20230712-072601-f4abf8fd"}},
       kSextants},
      {"WezTerm by its executable",
       "",
       {{"WEZTERM_EXECUTABLE", "/usr/bin/wezterm-gui"}},
       kSextants},
      {"ghostty by its program",
       "",
       {{"TERM_PROGRAM", "ghostty"}, {"TERM_PROGRAM_VERSION", "1.0.1"}},
       kSextants},
      {"an Apple terminal", "", {{"TERM_PROGRAM", "Apple_Terminal"}}, kQuadrants},
      {"GNU screen in kitty",
       "",
       {{"STY", "1234.pts-0.host"}, {"KITTY_WINDOW_ID", "1"}},
       kQuadrants},
  };
  for (const Case& c : cases) EXPECT_EQ(Chosen(c.version, c.environment), c.symbols) << c.name;
}

TEST(SymbolChoiceTest, VersionsCompareNumberByNumber) {
  struct Case {
    std::string_view version;
    std::string_view lowest;
    bool atLeast;
  };
  const Case cases[] = {
      {"0.20.0", "0.20.0", true}, {"0.100.1", "0.20.0", true},
      {"0.9", "0.20.0", false},   {"1.8", "1.8.0", true},
      {"3.3a", "3.3", true},      {"", "1.0.0", false},
      {"7200", "6400", true},     {"20210814-1", "20210814", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VersionAtLeast(c.version, c.lowest), c.atLeast) << c.version << " " << c.lowest;
  }
}

}  // namespace
}  // namespace orbivane::platform::terminal
