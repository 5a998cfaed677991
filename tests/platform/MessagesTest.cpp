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
      // Bidirectional controls, which would reorder the message around them.
      {"gpj.\xe2\x80\xae"
       "exe",
       "gpj.\\xE2\\x80\\xAEexe"},  // U+202E, right-to-left override
      {"\xe2\x80\xaa\xe2\x80\xac", "\\xE2\\x80\\xAA\\xE2\\x80\\xAC"},    // U+202A, U+202C
      {"\xe2\x81\xa6x\xe2\x81\xa9", "\\xE2\\x81\\xA6x\\xE2\\x81\\xA9"},  // U+2066, U+2069
      {"\xe2\x80\x8f\xd8\x9c", "\\xE2\\x80\\x8F\\xD8\\x9C"},             // U+200F, U+061C marks
      {"\xe2\x80\xb0\xe2\x81\xb0", "\xe2\x80\xb0\xe2\x81\xb0"},          // U+2030, U+2070 stay
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace orbivane::platform
