/*
 * Runs ChooseVideoDriver over a table of environments and compares the driver, problem and note it
 * returns. The seat comes from a fake probe that shares two variables with the test loop: one
 * carries the row's answer in, the other reports whether the probe was called. Both must be set
 * before each call.
 */
#include <gtest/gtest.h>

#include "surfaces/window/VideoDriver.h"

namespace orbivane::platform::window {
namespace {

// What the probe answers, and whether it was asked.
WaylandSeat answer = WaylandSeat::Keyboard;
bool probed = false;

WaylandSeat Probe() {
  probed = true;
  return answer;
}

TEST(VideoDriverTest, OnlyTheNamedWindowSystemIsTriedAndWaylandOnlyWithAKeyboard) {
  struct Case {
    const char* name;
    // Matching is expected to ignore case and look inside comma-separated lists: "Wayland" and
    // "kmsdrm,wayland" both lead to a probe, "x11,kmsdrm" does not.
    const char* asked;  // SDL_VIDEODRIVER
    bool xNamed;
    bool waylandNamed;
    // Counts only in rows that expect a probe; "both: X, as SDL prefers" has NoKeyboard and still
    // expects x11.
    WaylandSeat seat;
    VideoDriverChoice expected;
    bool probes;
  };
  using enum WaylandSeat;
  // Serves as the whole problem when X is not named, and as the start of the note when X takes
  // over.
  const std::string noKeyboard = "no keyboard on this Wayland display";
  const std::string unreachable = "cannot open a window: no Wayland display answers";
  const Case cases[] = {
      {"X alone", "", true, false, Keyboard, {"x11", "", ""}, false},
      {"both: X, as SDL prefers", "", true, true, NoKeyboard, {"x11", "", ""}, false},
      {"Wayland alone, with a keyboard", "", false, true, Keyboard, {"wayland", "", ""}, true},
      {"Wayland alone, without one", "", false, true, NoKeyboard, {"", noKeyboard, ""}, true},
      {"Wayland alone, not answering", "", false, true, Unreachable, {"", unreachable, ""}, true},
      {"neither",
       "",
       false,
       false,
       Keyboard,
       {"", "cannot open a window: neither DISPLAY nor WAYLAND_DISPLAY is set", ""},
       false},
      {"the user's own driver", "x11", false, true, NoKeyboard, {"", "", ""}, false},
      {"the user's Wayland, with a keyboard", "wayland", true, true, Keyboard, {}, true},
      {"the user's Wayland, without one, X named",
       "Wayland",
       true,
       true,
       NoKeyboard,
       {"x11", "", noKeyboard + ": the window opens on X instead"},
       true},
      {"the user's Wayland, without one, no X",
       "wayland",
       false,
       true,
       NoKeyboard,
       {"", noKeyboard, ""},
       true},
      {"Wayland in the user's list",
       "kmsdrm,wayland",
       false,
       true,
       NoKeyboard,
       {"", noKeyboard, ""},
       true},
      {"a list without Wayland", "x11,kmsdrm", false, true, NoKeyboard, {}, false},
  };
  for (const Case& c : cases) {
    answer = c.seat;
    // Probe only ever sets this to true, so without the reset the "neither" row would see the
    // previous row's call.
    probed = false;
    VideoDriverChoice choice = ChooseVideoDriver(c.asked, c.xNamed, c.waylandNamed, Probe);
    EXPECT_EQ(choice.driver, c.expected.driver) << c.name;
    EXPECT_EQ(choice.problem, c.expected.problem) << c.name;
    EXPECT_EQ(choice.note, c.expected.note) << c.name;
    EXPECT_EQ(probed, c.probes) << c.name;
  }
}

}  // namespace
}  // namespace orbivane::platform::window
