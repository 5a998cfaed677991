#include <gtest/gtest.h>

#include "surfaces/terminal/ProtocolQuery.h"

namespace orbivane::platform::terminal {
namespace {

TEST(ProtocolQueryTest, ReadsTheAnswersOfTerminals) {
  struct Case {
    const char* name;
    std::string_view bytes;
    ProtocolAnswers answers;
    std::string other;
  };
  const Case cases[] = {
      {"a VT340-class xterm", "\x1b[?63;1;2;4;6;9;15;22c", {true, true, false}, ""},
      {"a terminal without sixels", "\x1b[?62;22c", {true, false, false}, ""},
      {"14 is not 4", "\x1b[?64;14;44c", {true, false, false}, ""},
      {"4 last", "\x1b[?62;4c", {true, true, false}, ""},
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", {true, false, true}, ""},
      {"kitty's protocol refused",
       "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c",
       {true, false, false},
       ""},
      {"no answer yet", "", {false, false, false}, ""},
      {"half an answer", "\x1b[?63;1;", {false, false, false}, ""},
      {"keys typed before and after", "ab\x1b[?1;2cq", {true, false, false}, "abq"},
      {"an Esc key before", "\x1b\x1b[?1;4c", {true, true, false}, "\x1b"},
  };
  for (const Case& c : cases) {
    std::string other;
    EXPECT_EQ(ReadProtocolAnswers(c.bytes, other), c.answers) << c.name;
    EXPECT_EQ(other, c.other) << c.name;
  }
}

}  // namespace
}  // namespace orbivane::platform::terminal
