#include <gtest/gtest.h>

#include <string>

#include "surfaces/web/PageParameters.h"

namespace orbivane::platform::web {
namespace {

TEST(QueryValueTest, FindsTheNamedValueAsWritten) {
  EXPECT_EQ(QueryValue("?keys=x%2B&time=12:00:00", "keys"), "x%2B");
  EXPECT_EQ(QueryValue("?keys=x&time=12:00:00", "time"), "12:00:00");
  EXPECT_EQ(QueryValue("keys=a=b", "keys"), "a=b");
  EXPECT_EQ(QueryValue("?keys", "keys"), "");
  EXPECT_EQ(QueryValue("?keys=", "keys"), "");
  EXPECT_EQ(QueryValue("?a=1&keys=first&keys=second", "keys"), "first");
  EXPECT_EQ(QueryValue("?monkeys=1", "keys"), std::nullopt);
  EXPECT_EQ(QueryValue("", "keys"), std::nullopt);
}

// What the polls of a script find, "." for a poll without a key.
std::string Polls(std::optional<keys::KeyScript> script) {
  if (!script) return "none";
  std::string found;
  while (!script->over()) {
    keys::PolledKey key = script->takePoll();
    found += key ? static_cast<char>(*key) : '.';
  }
  return found;
}

TEST(PageParametersTest, TheParametersOfARun) {
  PageParameters read = ReadPageParameters("?play=x~2B&time=12:34:56.78&shape=native");
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(Polls(read.play), "x..B");
  EXPECT_EQ(Polls(read.input), "none");
  ASSERT_TRUE(read.time);
  EXPECT_EQ(TimeOfDayWithHundredths(*read.time), "12:34:56.78");
  EXPECT_EQ(read.shape, PictureShape::Native);

  read = ReadPageParameters("?keys=x~2%2B&utm_source=elsewhere");
  EXPECT_EQ(read.error, "") << "a parameter of someone else's is left alone";
  EXPECT_EQ(Polls(read.input), "x~2+") << "keys= has no runs of empty polls: ~ is a key";
  EXPECT_FALSE(read.time);
  EXPECT_EQ(read.shape, PictureShape::Monitor) << "screenshots are 4:3 unless asked";
}

TEST(PageParametersTest, ALinkSetsTheRunUpAgain) {
  EXPECT_EQ(RunSettingsQuery({9, 5, 0, 7}, std::nullopt), "?time=09:05:00.07");
  PageParameters read = ReadPageParameters(RunSettingsQuery({23, 59, 59, 99}, Adapter::Cga));
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(TimeOfDayWithHundredths(*read.time), "23:59:59.99");
  EXPECT_EQ(read.adapter, Adapter::Cga);
}

TEST(PageParametersTest, WhatIsWrongInThePagesWords) {
  struct Case {
    std::string query;
    std::string error;
  };
  const Case cases[] = {
      {"?time=25:00:00", "time= in the address needs HH:MM:SS or HH:MM:SS.hh, not '25:00:00'"},
      {"?time=12:00:00&time=x", ""},
      {"?time=" + std::string(100, '1'),
       "time= in the address needs HH:MM:SS or HH:MM:SS.hh, not '111111111111...'"},
      {"?time=%1B", "time= in the address needs HH:MM:SS or HH:MM:SS.hh, not '%1B'"},
      {"?shape=wide", "shape= in the address is native or 4:3, not 'wide'"},
      {"?adapter=hercules", "adapter= in the address is ega, vga, cga or mono, not 'hercules'"},
      {"?keys=x%4", "keys= in the address: '%4' at character 2: '%' needs two hex digits after it"},
      {"?play=x~",
       "play= in the address: '~' at character 2 needs the number of polls without a key "
       "after it"},
      {"?play=" + std::string(70000, 'q'),
       "play= in the address: is 70000 characters long, more than 65536"},
      {"?keys=x&play=x",
       "keys= and play= in the address do not go together: keys= is the whole of "
       "a run's input, play= only its start"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadPageParameters(c.query).error, c.error) << c.query;
}

}  // namespace
}  // namespace orbivane::platform::web
