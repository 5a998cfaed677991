/*
 * Checks the text helpers against fixed values, running each call that must fail inside ErrorFrom,
 * which gives back the error number to compare.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/text/Texts.h"
#include "tests/RunTimeFixture.h"

namespace orbivane {
namespace {

class TextsTest : public testing::RunTimeTest {};

TEST(NumberTextTest, SignPlaceDigitsAndTrailingSpace) {
  struct Case {
    std::int32_t value;
    const char* text;
  };
  // A space stands where the minus sign would, so 5 gives " 5 " and -7 gives "-7 ". The smallest
  // value is written as a subtraction because 2147483648 does not fit in a 32-bit int.
  const Case cases[] = {{5, " 5 "},
                        {-7, "-7 "},
                        {0, " 0 "},
                        {1091, " 1091 "},
                        {-32768, "-32768 "},
                        {65535, " 65535 "},
                        {-2147483647 - 1, "-2147483648 "}};
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text);
}

TEST_F(TextsTest, RepeatCharAndCharText) {
  EXPECT_EQ(RepeatChar(35, 196), std::string(35, '\xC4'));
  EXPECT_EQ(RepeatChar(0, 196), "");
  EXPECT_EQ(ErrorFrom([] { RepeatChar(-1, 196); }), 5);
  EXPECT_EQ(CharText(27), "\x1B");
  EXPECT_EQ(ErrorFrom([] { CharText(256); }), 5);
  EXPECT_EQ(ErrorFrom([] { CharText(-1); }), 5);
}

TEST(TextEqualsTest, ComparesWholeTextsWithoutFoldingCase) {
  using namespace std::string_literals;
  EXPECT_FALSE(TextEquals("f", "F"));
  // The s suffix keeps the NUL and the character after it; a plain literal would end at the NUL
  // and compare as empty.
  EXPECT_FALSE(TextEquals("", "\0\x48"s));
  EXPECT_FALSE(TextEquals("b", "bb"));
  EXPECT_TRUE(TextEquals("", ""));
  EXPECT_TRUE(TextEquals("\0\x48"s, "\0\x48"s));
}

TEST_F(TextsTest, RightCharsTakesTheSecondsOfTheTimeText) {
  EXPECT_EQ(RightChars("12:34:56", 2), "56");
  EXPECT_EQ(RightChars("12:34:56", 0), "");
  EXPECT_EQ(RightChars("12:34:56", 9), "12:34:56");
  EXPECT_EQ(ErrorFrom([] { RightChars("12:34:56", -1); }), 5);
  EXPECT_EQ(TextToNumber("07"), 7.0);
}

}  // namespace
}  // namespace orbivane
