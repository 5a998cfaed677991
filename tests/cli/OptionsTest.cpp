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
  EXPECT_EQ(options.scale, ScaleChoice::Sharp) << "sharp scaling is the default";
  EXPECT_EQ(ParseOptions({"--scale=integer"}).options.scale, ScaleChoice::Integer);
  EXPECT_EQ(ParseOptions({"--scale=nearest"}).options.scale, ScaleChoice::Nearest);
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
      {{"--scale=smooth"}, "unknown scaling 'smooth'"},
      {{"file.bas"}, "unknown option 'file.bas'"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseOptions(c.arguments).error, c.error);
}

}  // namespace
}  // namespace orbivane::cli
