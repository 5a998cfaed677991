#include <gtest/gtest.h>

#include "platform/Messages.h"

namespace orbivane::platform {
namespace {

TEST(MessagesTest, RepeatedTextShowsNoControlCharacter) {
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
}  // namespace orbivane::platform
