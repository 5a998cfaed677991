#include <gtest/gtest.h>

#include "cli/Options.h"

namespace orbivane::cli {
namespace {

TEST(OptionsTest, AcceptedArguments) {
  struct Case {
    const char* name;
    std::vector<std::string_view> arguments;
    DisplayChoice display;
    std::optional<std::string> screenshot;
  };
  const Case cases[] = {
      {"no options", {}, DisplayChoice::Automatic, std::nullopt},
      {"a value after '='", {"--display=window"}, DisplayChoice::Window, std::nullopt},
      {"a value as the next argument",
       {"--display", "terminal"},
       DisplayChoice::Terminal,
       std::nullopt},
      {"both forms together",
       {"--display=offscreen", "--screenshot", "out.png"},
       DisplayChoice::Offscreen,
       "out.png"},
      {"a value that starts with '-'",
       {"--screenshot", "-.png"},
       DisplayChoice::Automatic,
       "-.png"},
      {"an unambiguous prefix", {"--disp=none"}, DisplayChoice::None, std::nullopt},
      {"a prefix with its value next", {"--scr", "a.png"}, DisplayChoice::Automatic, "a.png"},
      {"the last of a repeated option",
       {"--display=window", "--display=none"},
       DisplayChoice::None,
       std::nullopt},
      {"'--' ends the options", {"--display=none", "--"}, DisplayChoice::None, std::nullopt},
  };
  for (const Case& c : cases) {
    ParseResult result = ParseOptions(c.arguments);
    EXPECT_EQ(result.error, "") << c.name;
    EXPECT_EQ(result.options.display, c.display) << c.name;
    EXPECT_EQ(result.options.screenshot, c.screenshot) << c.name;
  }
}

TEST(OptionsTest, ChoicesOfHowTheProgramIsShown) {
  Options options = ParseOptions({"--full", "--terminal-graphics", "sixels"}).options;
  EXPECT_TRUE(options.fullScreen);
  EXPECT_EQ(options.terminalGraphics, "sixels");
  EXPECT_TRUE(ParseOptions({"-h"}).options.help);
  EXPECT_TRUE(ParseOptions({"--he"}).options.help);
  EXPECT_TRUE(ParseOptions({"--v"}).options.version);
}

TEST(OptionsTest, RefusedArgumentsNameTheProblem) {
  struct Case {
    std::vector<std::string_view> arguments;
    const char* error;
  };
  const Case cases[] = {
      {{"--display=vga"}, "unknown display 'vga'"},
      {{"--display"}, "option '--display' needs a value"},
      {{"--disp"}, "option '--display' needs a value"},
      {{"--screenshot="}, "--screenshot needs a file name"},
      {{"--full-screen=yes"}, "option '--full-screen' takes no value"},
      {{"-x"}, "unknown option '-x'"},
      {{"--colour"}, "unknown option '--colour'"},
      {{"--"}, ""},
      {{"--", "--help"}, "unexpected argument '--help'"},
      {{"--terminal-graphics=ascii"}, "unknown terminal graphics 'ascii'"},
      {{"--terminal-graphics", "ascii"}, "unknown terminal graphics 'ascii'"},
      {{"file.bas"}, "unexpected argument 'file.bas'"},
      {{"-"}, "unexpected argument '-'"},
      {{"--=window"}, "unknown option '--'"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseOptions(c.arguments).error, c.error);
}

}  // namespace
}  // namespace orbivane::cli
