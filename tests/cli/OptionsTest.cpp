#include <gtest/gtest.h>

#include "cli/Options.h"

namespace orbivane::cli {
namespace {

TEST(OptionsTest, AcceptedArguments) {
  struct Case {
    std::vector<std::string_view> arguments;
    DisplayChoice display;
    std::optional<std::string> screenshot;
  };
  const Case cases[] = {
      {{}, DisplayChoice::Automatic, std::nullopt},
      {{"--display=window"}, DisplayChoice::Window, std::nullopt},
      {{"--display=terminal"}, DisplayChoice::Terminal, std::nullopt},
      {{"--display=offscreen", "--screenshot=out.png"}, DisplayChoice::Offscreen, "out.png"},
      {{"--display=none"}, DisplayChoice::None, std::nullopt},
  };
  for (const Case& c : cases) {
    ParseResult result = ParseOptions(c.arguments);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.options.display, c.display);
    EXPECT_EQ(result.options.screenshot, c.screenshot);
  }
}

TEST(OptionsTest, ChoicesOfHowTheProgramIsShown) {
  Options options = ParseOptions({"--full-screen", "--terminal-graphics=sixels"}).options;
  EXPECT_TRUE(options.fullScreen);
  EXPECT_EQ(options.terminalGraphics, "sixels");
}

TEST(OptionsTest, RefusedArgumentsNameTheProblem) {
  struct Case {
    std::vector<std::string_view> arguments;
    const char* error;
  };
  const Case cases[] = {
      {{"--display=vga"}, "unknown display 'vga'"},
      {{"--display"}, "unknown option '--display'"},
      {{"--screenshot="}, "--screenshot needs a file name"},
      {{"-x"}, "unknown option '-x'"},
      {{"--terminal-graphics=ascii"}, "unknown terminal graphics 'ascii'"},
      {{"file.bas"}, "unknown option 'file.bas'"},
      {{"--\x1b[31m"}, "unknown option '--\\x1B[31m'"},
      {{"--display=\r\x7f"}, "unknown display '\\x0D\\x7F'"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseOptions(c.arguments).error, c.error);
}

TEST(OptionsTest, RepeatedTextShowsNoControlCharacter) {
  struct Case {
    std::string_view text;
    const char* shown;
  };
  const Case cases[] = {
      {"plain name.png", "plain name.png"},
      {"caf\xc3\xa9 \xe2\x94\x80", "caf\xc3\xa9 \xe2\x94\x80"},  // UTF-8 stays
      {"a\tb\nc", "a\\x09b\\x0Ac"},
      {"\xc2\x9b"
       "2J",
       "\\xC2\\x9B2J"},  // C1 CSI as UTF-8
      {"\x9b"
       "2J",
       "\\x9B2J"},                 // C1 CSI as one byte
      {"\xc0\xaf", "\\xC0\\xAF"},  // an overlong form
      {"\xe2\x94", "\\xE2\\x94"},  // a cut sequence
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace orbivane::cli
