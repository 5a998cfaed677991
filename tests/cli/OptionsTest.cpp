#include <gtest/gtest.h>

#include <array>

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

TEST(OptionsTest, TimeOfDayForThePinnedClock) {
  struct Case {
    std::string_view argument;
    platform::TimeOfDay time;
  };
  const Case cases[] = {
      {"--time-of-day=12:34:56.78", {12, 34, 56, 78}},
      {"--time-of-day=12:34:56", {12, 34, 56, 0}},
      {"--time-of-day=00:00:00.00", {0, 0, 0, 0}},
      {"--time-of-day=23:59:59.99", {23, 59, 59, 99}},
  };
  for (const Case& c : cases) {
    ParseResult result = ParseOptions({c.argument});
    ASSERT_EQ(result.error, "") << c.argument;
    ASSERT_TRUE(result.options.timeOfDay) << c.argument;
    const platform::TimeOfDay& t = *result.options.timeOfDay;
    EXPECT_EQ((std::array{t.hours, t.minutes, t.seconds, t.hundredths}),
              (std::array{c.time.hours, c.time.minutes, c.time.seconds, c.time.hundredths}))
        << c.argument;
  }
  EXPECT_FALSE(ParseOptions({}).options.timeOfDay);
}

TEST(OptionsTest, StandardHandlesLeftToTheDisplay) {
  Options options = ParseOptions({"--keys-from-display", "--text-to-display"}).options;
  EXPECT_TRUE(options.keysFromDisplay);
  EXPECT_TRUE(options.textToDisplay);
  Options plain = ParseOptions({}).options;
  EXPECT_FALSE(plain.keysFromDisplay);
  EXPECT_FALSE(plain.textToDisplay);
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
      {{"--time-of-day=24:00:00"}, "--time-of-day needs HH:MM:SS or HH:MM:SS.hh, not '24:00:00'"},
      {{"--time-of-day=12:60:00"}, "--time-of-day needs HH:MM:SS or HH:MM:SS.hh, not '12:60:00'"},
      {{"--time-of-day=12:34:60"}, "--time-of-day needs HH:MM:SS or HH:MM:SS.hh, not '12:34:60'"},
      {{"--time-of-day=1:02:03"}, "--time-of-day needs HH:MM:SS or HH:MM:SS.hh, not '1:02:03'"},
      {{"--time-of-day=12:34:56.7"},
       "--time-of-day needs HH:MM:SS or HH:MM:SS.hh, not '12:34:56.7'"},
      {{"--time-of-day=12-34-56"}, "--time-of-day needs HH:MM:SS or HH:MM:SS.hh, not '12-34-56'"},
      {{"--time-of-day=12:34:5x"}, "--time-of-day needs HH:MM:SS or HH:MM:SS.hh, not '12:34:5x'"},
      {{"--time-of-day="}, "--time-of-day needs HH:MM:SS or HH:MM:SS.hh, not ''"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseOptions(c.arguments).error, c.error);
}

}  // namespace
}  // namespace orbivane::cli
