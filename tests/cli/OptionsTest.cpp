/*
 * Runs argument lists through ParseOptions() and checks the options it gives or the exact words of
 * its error, where an empty error means that the arguments were accepted. The first table covers
 * how options are written: a value after '=' or as the next argument, a prefix that fits one
 * option, and '--' as the end. The tests after it go through the values of single options, and the
 * last one through what is refused. Several options stay unset when left out, so that the caller
 * can tell this from a value that was given.
 */
#include <gtest/gtest.h>

#include <array>

#include "cli/Options.h"

namespace orbivane::cli {
namespace {

TEST(OptionsTest, AcceptedArguments) {
  struct Case {
    const char* name;
    // Without the program's name in front, as ParseOptions() takes them.
    std::vector<std::string_view> arguments;
    platform::SurfaceChoice display;
    std::optional<std::string> screenshot;
  };
  // A value in the next argument is taken as it stands, even with a '-' in front. '--tim' can mean
  // only --time-of-day, while '--t' would fit three options and be refused.
  const Case cases[] = {
      {"no options", {}, platform::SurfaceChoice::Automatic, std::nullopt},
      {"a value after '='", {"--display=window"}, platform::SurfaceChoice::Window, std::nullopt},
      {"a value as the next argument",
       {"--display", "terminal"},
       platform::SurfaceChoice::Terminal,
       std::nullopt},
      {"both forms together",
       {"--display=offscreen", "--screenshot", "out.png"},
       platform::SurfaceChoice::Offscreen,
       "out.png"},
      {"a value that starts with '-'",
       {"--screenshot", "-.png"},
       platform::SurfaceChoice::Automatic,
       "-.png"},
      {"an unambiguous prefix", {"--disp=none"}, platform::SurfaceChoice::None, std::nullopt},
      {"a prefix with its value next",
       {"--scr", "a.png"},
       platform::SurfaceChoice::Automatic,
       "a.png"},
      {"a prefix that one option's name begins with",
       {"--tim", "12:00:00", "--d", "none"},
       platform::SurfaceChoice::None,
       std::nullopt},
      {"the last of a repeated option",
       {"--display=window", "--display=none"},
       platform::SurfaceChoice::None,
       std::nullopt},
      {"'--' ends the options",
       {"--display=none", "--"},
       platform::SurfaceChoice::None,
       std::nullopt},
  };
  for (const Case& c : cases) {
    ParseResult result = ParseOptions(c.arguments);
    EXPECT_EQ(result.error, "") << c.name;
    EXPECT_EQ(result.options.display, c.display) << c.name;
    // Just the display and the file name are compared; the time after '--tim' is there for the
    // prefix, and times have a test of their own.
    EXPECT_EQ(result.options.screenshot, c.screenshot) << c.name;
  }
}

TEST(OptionsTest, ChoicesOfHowTheProgramIsShown) {
  // '--full' is enough for --full-screen. That option takes no value, so the argument after it is
  // read as an option again.
  Options options = ParseOptions({"--full", "--terminal-graphics", "sixels"}).options;
  EXPECT_TRUE(options.fullScreen);
  EXPECT_EQ(options.terminalGraphics, platform::terminal::GraphicsKind::Sixels);
  EXPECT_TRUE(ParseOptions({"-h"}).options.help);
  EXPECT_TRUE(ParseOptions({"--he"}).options.help);
  EXPECT_TRUE(ParseOptions({"--v"}).options.version);
  EXPECT_EQ(options.scale, platform::window::ScaleMode::Sharp) << "sharp scaling is the default";
  EXPECT_EQ(ParseOptions({"--scale=integer"}).options.scale, platform::window::ScaleMode::Integer);
  EXPECT_EQ(ParseOptions({"--scale", "nearest"}).options.scale,
            platform::window::ScaleMode::Nearest);
}

TEST(OptionsTest, TheMachineTheDisplayStandsFor) {
  // Unset rather than some default adapter, so the caller can tell that none was asked for.
  EXPECT_EQ(ParseOptions({}).options.adapter, std::nullopt);
  EXPECT_EQ(ParseOptions({"--adapter=ega"}).options.adapter, platform::Adapter::Ega);
  EXPECT_EQ(ParseOptions({"--adapter", "vga"}).options.adapter, platform::Adapter::Vga);
  // Two letters are the least that will do here, as '--a' also fits --autoplay.
  EXPECT_EQ(ParseOptions({"--ad=cga"}).options.adapter, platform::Adapter::Cga);
  EXPECT_EQ(ParseOptions({"--adapter=mono"}).options.adapter, platform::Adapter::Monochrome);
}

TEST(OptionsTest, RecordingAndShape) {
  Options options = ParseOptions({"--record=show.gif", "--shape=native"}).options;
  EXPECT_EQ(options.record, "show.gif");
  EXPECT_EQ(options.shape, platform::PictureShape::Native);
  // The proportions of the monitor's 640 x 480 picture; the native shape keeps those of the mode,
  // such as 640 x 350.
  EXPECT_EQ(ParseOptions({"--shape=4:3"}).options.shape, platform::PictureShape::Monitor);
  EXPECT_EQ(ParseOptions({}).options.shape, std::nullopt);
}

TEST(OptionsTest, ALengthForTheRecordingInSeconds) {
  struct Case {
    std::string_view seconds;
    std::int64_t microseconds;
  };
  // The lengths run from one microsecond to 999,999,999 s; one second more is refused, as the last
  // test shows. Digits after the point count by their place, so '2.5' is 2 × 1,000,000 + 500,000.
  // Leading zeros do not make a number octal.
  const Case cases[] = {
      {"10", 10'000'000},
      {"2.5", 2'500'000},
      {"0.000001", 1},
      {"007", 7'000'000},
      {"999999999", 999'999'999'000'000},
  };
  for (const Case& c : cases) {
    std::string option = "--record-seconds=" + std::string(c.seconds);
    // --record goes along because --record-seconds is refused without it.
    ParseResult result = ParseOptions({"--record=a.gif", option});
    EXPECT_EQ(result.error, "") << c.seconds;
    EXPECT_EQ(result.options.recordLength, platform::ProgramTime(c.microseconds)) << c.seconds;
  }
  EXPECT_EQ(ParseOptions({"--record=a.gif"}).options.recordLength, std::nullopt);
}

TEST(OptionsTest, TimeOfDayForThePinnedClock) {
  struct Case {
    std::string_view argument;
    platform::TimeOfDay time;
  };
  // Each field has two digits. The hundredths may be left out and are then 0. The last two rows
  // are the first and the last moment of a day.
  const Case cases[] = {
      {"--time-of-day=12:34:56.78", {12, 34, 56, 78}},
      {"--time-of-day=12:34:56", {12, 34, 56, 0}},
      {"--time-of-day=00:00:00.00", {0, 0, 0, 0}},
      {"--time-of-day=23:59:59.99", {23, 59, 59, 99}},
  };
  for (const Case& c : cases) {
    ParseResult result = ParseOptions({c.argument});
    ASSERT_EQ(result.error, "") << c.argument;
    // This is an ASSERT because the optional is read just below and must hold a value.
    ASSERT_TRUE(result.options.timeOfDay) << c.argument;
    const platform::TimeOfDay& t = *result.options.timeOfDay;
    EXPECT_EQ((std::array{t.hours, t.minutes, t.seconds, t.hundredths}),
              (std::array{c.time.hours, c.time.minutes, c.time.seconds, c.time.hundredths}))
        << c.argument;
  }
  EXPECT_FALSE(ParseOptions({}).options.timeOfDay);
}

TEST(OptionsTest, StandardHandlesLeftToTheDisplay) {
  // --keys-from-display is an option apart from --keys: it takes no value and types nothing by
  // itself.
  Options options = ParseOptions({"--keys-from-display", "--text-to-display"}).options;
  EXPECT_TRUE(options.keysFromDisplay);
  EXPECT_TRUE(options.textToDisplay);
  Options plain = ParseOptions({}).options;
  EXPECT_FALSE(plain.keysFromDisplay);
  EXPECT_FALSE(plain.textToDisplay);
}

TEST(OptionsTest, AWindowToDrawIntoAndAShowThatPlaysItself) {
  using platform::window::TargetWindow;
  struct Case {
    std::vector<std::string_view> arguments;
    // Unset when neither --root nor --window-id is given.
    std::optional<TargetWindow> window;
  };
  // One id is written in three ways: 0x1A00003 is 27,262,979, and the case of the x and of the
  // digits does not matter. 0x1FFFFFFF is the highest id accepted, as X ids have 29 bits. An id
  // wins over --root whichever of them comes first.
  const Case cases[] = {
      {{}, std::nullopt},
      {{"--window-id=0x1A00003"}, TargetWindow{false, 0x1A00003}},
      {{"--window-id", "0X1a00003"}, TargetWindow{false, 0x1A00003}},
      {{"--window-id=27262979"}, TargetWindow{false, 27262979}},
      {{"--window-id=0x1FFFFFFF"}, TargetWindow{false, 0x1FFFFFFF}},
      {{"--root"}, TargetWindow{true, 0}},
      {{"--ro"}, TargetWindow{true, 0}},
      {{"--root", "--window-id=5"}, TargetWindow{false, 5}},
      {{"--window-id=5", "--root"}, TargetWindow{false, 5}},
  };
  for (const Case& c : cases) {
    ParseResult result = ParseOptions(c.arguments);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(WindowToDrawInto(result.options), c.window);
    // Naming a window to draw into does not by itself turn on autoplay.
    EXPECT_FALSE(result.options.autoplay);
  }
  EXPECT_TRUE(ParseOptions({"--autoplay"}).options.autoplay);
  EXPECT_TRUE(ParseOptions({"--auto"}).options.autoplay);
}

TEST(OptionsTest, KeysTypedAtStart) {
  // The 'x' is one poll with a key, '~2' two polls without one, and '%2B' the character with the
  // hexadecimal code 2B, a '+'.
  Options options = ParseOptions({"--keys=x~2%2B", "--keys-from-display"}).options;
  std::string polls;
  // Each takePoll() uses up one poll, so the loop ends when all are taken. A '.' stands for a poll
  // without a key, so the keys typed in this test must not include one.
  while (!options.typedKeys.over()) {
    platform::keys::PolledKey key = options.typedKeys.takePoll();
    polls += key ? static_cast<char>(*key) : '.';
  }
  EXPECT_EQ(polls, "x..+");
  EXPECT_TRUE(options.keysFromDisplay) << "--keys is not a prefix of --keys-from-display";
  EXPECT_TRUE(ParseOptions({}).options.typedKeys.over());
}

TEST(OptionsTest, KeysGivenMoreThanOnceAreTypedOneAfterAnother) {
  // The values are joined in order: 'x++', two polls without a key, then 'xM'. With --display, by
  // contrast, the last value replaces the earlier ones.
  Options options = ParseOptions({"--keys=x++", "--keys=~2", "--keys", "xM"}).options;
  std::string polls;
  while (!options.typedKeys.over()) {
    platform::keys::PolledKey key = options.typedKeys.takePoll();
    polls += key ? static_cast<char>(*key) : '.';
  }
  EXPECT_EQ(polls, "x++..xM");
  // A flag apart from the keys, since '--keys=' also leaves nothing to type and could not be told
  // from no option at all.
  EXPECT_TRUE(options.keysGiven);
  EXPECT_TRUE(ParseOptions({"--keys="}).options.keysGiven) << "given, with no key in it";
  EXPECT_FALSE(ParseOptions({}).options.keysGiven);
}

// Some of these cases mark the edge of what is accepted. A name that is nothing but '.gif' has no
// part before its ending. Seconds need a digit on both sides of the point and at most six after
// it. Adapter names must match in case. The '~' in 'x~' is character 2 because characters are
// counted from 1.
TEST(OptionsTest, RefusedArgumentsNameTheProblem) {
  struct Case {
    std::vector<std::string_view> arguments;
    // The whole message is compared, so new wording has to be entered here too. An empty one means
    // accepted, as for a '--' alone.
    const char* error;
  };
  // Messages give an option's full name even when a prefix was typed, and an ambiguous prefix
  // lists each option it fits. Control characters are quoted as hexadecimal codes, such as \x1B
  // for escape, so that printing the message does not send them to the terminal.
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
      {{"--\x1b[31m"}, "unknown option '--\\x1B[31m'"},
      {{"--display=\r\x7f"}, "unknown display '\\x0D\\x7F'"},
      {{"--record=show.png"}, "--record needs a file name ending in .gif or .mp4"},
      {{"--record=.gif"}, "--record needs a file name ending in .gif or .mp4"},
      {{"--shape=wide"}, "unknown shape 'wide'"},
      {{"--record-seconds=10"}, "--record-seconds needs --record"},
      {{"--record=a.gif", "--record-seconds=0"},
       "--record-seconds needs a number of seconds greater than 0, not '0'"},
      {{"--record=a.gif", "--record-seconds=-1"},
       "--record-seconds needs a number of seconds greater than 0, not '-1'"},
      {{"--record=a.gif", "--record-seconds=1."},
       "--record-seconds needs a number of seconds greater than 0, not '1.'"},
      {{"--record=a.gif", "--record-seconds=.5"},
       "--record-seconds needs a number of seconds greater than 0, not '.5'"},
      {{"--record=a.gif", "--record-seconds=1.0000001"},
       "--record-seconds needs a number of seconds greater than 0, not '1.0000001'"},
      {{"--record=a.gif", "--record-seconds=1000000000"},
       "--record-seconds needs a number of seconds greater than 0, not '1000000000'"},
      {{"--record=a.gif", "--record-seconds=1e3"},
       "--record-seconds needs a number of seconds greater than 0, not '1e3'"},
      {{"--rec=a.gif"},
       "option '--rec' is ambiguous; possibilities: '--record' '--record-seconds'"},
      {{"--scale=smooth"}, "unknown scaling 'smooth'"},
      {{"--adapter=EGA"}, "unknown adapter 'EGA'"},
      {{"--adapter=hercules"}, "unknown adapter 'hercules'"},
      {{"--keys=x~"},
       "--keys: '~' at character 2 needs the number of polls without a key after it"},
      {{"--key=x"}, "option '--key' is ambiguous; possibilities: '--keys' '--keys-from-display'"},
      {{"--time-of-day=24:00:00"}, "--time-of-day needs HH:MM:SS or HH:MM:SS.hh, not '24:00:00'"},
      {{"--time-of-day=12:60:00"}, "--time-of-day needs HH:MM:SS or HH:MM:SS.hh, not '12:60:00'"},
      {{"--time-of-day=12:34:60"}, "--time-of-day needs HH:MM:SS or HH:MM:SS.hh, not '12:34:60'"},
      {{"--time-of-day=1:02:03"}, "--time-of-day needs HH:MM:SS or HH:MM:SS.hh, not '1:02:03'"},
      {{"--time-of-day=12:34:56.7"},
       "--time-of-day needs HH:MM:SS or HH:MM:SS.hh, not '12:34:56.7'"},
      {{"--time-of-day=12-34-56"}, "--time-of-day needs HH:MM:SS or HH:MM:SS.hh, not '12-34-56'"},
      {{"--time-of-day=12:34:5x"}, "--time-of-day needs HH:MM:SS or HH:MM:SS.hh, not '12:34:5x'"},
      {{"--time-of-day="}, "--time-of-day needs HH:MM:SS or HH:MM:SS.hh, not ''"},
      {{"--t=x"},
       "option '--t' is ambiguous; possibilities: '--terminal-graphics' '--text-to-display' "
       "'--time-of-day'"},
      {{"--te"},
       "option '--te' is ambiguous; possibilities: '--terminal-graphics' '--text-to-display'"},
      {{"--r"}, "option '--r' is ambiguous; possibilities: '--record' '--record-seconds' '--root'"},
      {{"--root=yes"}, "option '--root' takes no value"},
      {{"--autoplay=on"}, "option '--autoplay' takes no value"},
  };
  // Here are 0, which in X stands for no window, and 0x20000000 in both notations, one above the
  // highest id. The others have no digits after 0x, hexadecimal digits without 0x, a sign, a
  // space, nothing at all, or a number too large for 32 bits.
  for (std::string_view id :
       {"0", "0x", "x12", "12a", "0x20000000", "536870912", "-5", "+5", "99999999999", " 12", ""}) {
    std::string argument = "--window-id=" + std::string(id);
    EXPECT_EQ(ParseOptions({argument}).error,
              "--window-id needs an X window id (decimal, or hexadecimal after 0x), not '" +
                  std::string(id) + "'");
  }
  for (const Case& c : cases) EXPECT_EQ(ParseOptions(c.arguments).error, c.error);
}

}  // namespace
}  // namespace orbivane::cli
