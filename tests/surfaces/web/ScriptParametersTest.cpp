#include <gtest/gtest.h>

#include "surfaces/web/ScriptParameters.h"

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

TEST(DecodeKeyBytesTest, PercentEscapesAreBytesAndTheRestIsItself) {
  EXPECT_EQ(DecodeKeyBytes("xBbB"), "xBbB");
  EXPECT_EQ(DecodeKeyBytes("++--"), "++--");
  EXPECT_EQ(DecodeKeyBytes("%1b%1B%00%ff"), std::string("\x1b\x1b\0\xff", 4));
  EXPECT_EQ(DecodeKeyBytes("%2"), "%2");
  EXPECT_EQ(DecodeKeyBytes("%zz%"), "%zz%");
  EXPECT_EQ(DecodeKeyBytes("%%41"), "%A");
  EXPECT_EQ(DecodeKeyBytes(""), "");
}

}  // namespace
}  // namespace orbivane::platform::web
