/*
 * Takes a page's query string apart in the steps a caller would: a named value is found, its
 * percent escapes become key bytes, and a time of day is parsed and moved on. Each test feeds
 * literals straight to one function, and no state is shared between them.
 */
#include "platform/web/ScriptParameters.h"

#include <gtest/gtest.h>

namespace orbivane::platform::web {
namespace {

// The value comes back undecoded, so "x%2B" keeps its escape for DecodeKeyBytes. It runs from the
// first '=' to the next '&'; a name without '=' gives an empty value, an absent one nullopt.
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

TEST(DecodeKeyBytesTest, PercentEscapesAreBytesAndTheRestIsItself) {
  EXPECT_EQ(DecodeKeyBytes("xBbB"), "xBbB");
  EXPECT_EQ(DecodeKeyBytes("++--"), "++--");
  // The length is given because the bytes include a zero, where a plain literal would end.
  EXPECT_EQ(DecodeKeyBytes("%1b%1B%00%ff"), std::string("\x1b\x1b\0\xff", 4));
  EXPECT_EQ(DecodeKeyBytes("%2"), "%2");
  EXPECT_EQ(DecodeKeyBytes("%zz%"), "%zz%");
  // The first '%' lacks two hex digits and stands for itself; reading resumes at the second, whose
  // 41 is 'A'.
  EXPECT_EQ(DecodeKeyBytes("%%41"), "%A");
  EXPECT_EQ(DecodeKeyBytes(""), "");
}

TEST(ParseTimeOfDayTest, ReadsHoursMinutesSecondsAndHundredths) {
  auto noon = ParseTimeOfDay("12:00:00");
  ASSERT_TRUE(noon);
  EXPECT_EQ(noon->hours, 12);
  EXPECT_EQ(noon->hundredths, 0);
  auto late = ParseTimeOfDay("23:59:59.99");
  ASSERT_TRUE(late);
  EXPECT_EQ(late->minutes, 59);
  EXPECT_EQ(late->seconds, 59);
  EXPECT_EQ(late->hundredths, 99);
  // Fields are exactly two digits wide, the optional hundredths too.
  for (const char* bad : {"24:00:00", "12:60:00", "12:00:60", "1:00:00", "12:00", "12-00-00",
                          "12:00:00.5", "12:00:00,50", "ab:cd:ef", ""}) {
    EXPECT_FALSE(ParseTimeOfDay(bad)) << bad;
  }
}

TEST(AddHundredthsTest, RunsOnRoundTheClock) {
  // 6150 hundredths are 61.50 seconds: one minute, one second and 50.
  TimeOfDay moved = AddHundredths({12, 0, 0, 0}, 6150);
  EXPECT_EQ(moved.minutes, 1);
  EXPECT_EQ(moved.seconds, 1);
  EXPECT_EQ(moved.hundredths, 50);
  TimeOfDay wrapped = AddHundredths({23, 59, 59, 99}, 2);
  EXPECT_EQ(wrapped.hours, 0);
  EXPECT_EQ(wrapped.minutes, 0);
  EXPECT_EQ(wrapped.seconds, 0);
  EXPECT_EQ(wrapped.hundredths, 1);
}

}  // namespace
}  // namespace orbivane::platform::web
