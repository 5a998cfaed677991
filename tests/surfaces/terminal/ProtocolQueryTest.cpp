/*
 * Checks how a terminal's answers to queries are picked out of the bytes it sends, with whatever
 * belongs to no answer handed back apart. Each case gives the bytes, the answers expected from
 * them and the bytes left over. Answers may come together and mixed with typed keys, and an
 * unfinished one yields neither an answer nor leftover bytes.
 */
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
  // Sixels are known by a parameter that is exactly 4, so 14 and 44 do not count. The cell size
  // arrives height first: 6;17;8 means 8 wide and 17 high. A name loses its control characters but
  // keeps the text between them.
  const Case cases[] = {
      {"a VT340-class xterm", "\x1b[?63;1;2;4;6;9;15;22c", {true, true, false, "", 0, 0}, ""},
      {"a terminal without sixels", "\x1b[?62;22c", {true, false, false, "", 0, 0}, ""},
      {"14 is not 4", "\x1b[?64;14;44c", {true, false, false, "", 0, 0}, ""},
      {"4 last", "\x1b[?62;4c", {true, true, false, "", 0, 0}, ""},
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", {true, false, true, "", 0, 0}, ""},
      {"kitty's protocol refused",
       "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c",
       {true, false, false, "", 0, 0},
       ""},
      {"its name and version",
       "\x1bP>|XTerm(379)\x1b\\\x1b[?63;1;2;4c",
       {true, true, false, "XTerm(379)", 0, 0},
       ""},
      {"a version with controls in it",
       "\x1bP>|evil\x07\x1b]0;x\x1b\\\x1b[?62c",
       {true, false, false, "evil]0;x", 0, 0},
       ""},
      {"its cells' size", "\x1b[6;17;8t\x1b[?62c", {true, false, false, "", 8, 17}, ""},
      {"a cell size that is no answer",
       "\x1b[6;17t\x1b[?62c",
       {true, false, false, "", 0, 0},
       "\x1b[6;17t"},
      {"all of it, as tmux passes the terminal's answers on",
       "\x1bP>|WezTerm 20240203-110809-5046fc22\x1b\\\x1b[6;20;10t\x1b[?65;4;6;18;22c",
       {true, true, false, "WezTerm 20240203-110809-5046fc22", 10, 20},
       ""},
      {"no answer yet", "", {false, false, false, "", 0, 0}, ""},
      {"half an answer", "\x1b[?63;1;", {false, false, false, "", 0, 0}, ""},
      {"half a version", "\x1bP>|foot(1.1", {false, false, false, "", 0, 0}, ""},
      {"keys typed before and after", "ab\x1b[?1;2cq", {true, false, false, "", 0, 0}, "abq"},
      {"an Esc key before", "\x1b\x1b[?1;4c", {true, true, false, "", 0, 0}, "\x1b"},
  };
  for (const Case& c : cases) {
    // Starts empty for each case and collects the other bytes in order: "ab" before an answer and
    // "q" after it give "abq".
    std::string other;
    EXPECT_EQ(ReadProtocolAnswers(c.bytes, other), c.answers) << c.name;
    EXPECT_EQ(other, c.other) << c.name;
  }
}

}  // namespace
}  // namespace orbivane::platform::terminal
