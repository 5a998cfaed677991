#pragma once

// A surface that shows the display memory: an in-memory one, a window, a
// terminal. The run time calls it from one thread only, and only from the
// places where the program waits or polls (the keyboard poll, the pacing of
// a frame, the exit prompt); between those calls a surface does nothing.

#include <chrono>
#include <cstdint>

#include "platform/DisplayMemory.h"
#include "platform/Keyboard.h"

namespace orbivane::platform {

enum class Adapter { Monochrome, Cga, Ega, Vga };
// Colour is a CGA-class colour display (200 lines); EnhancedColour shows
// the EGA's 350-line modes.
enum class Monitor { Monochrome, Colour, EnhancedColour };

// What the platform reports about the display at program start.
struct DisplayReport {
  // The process has no screen of its own: every screen service fails.
  bool detached = false;
  Adapter adapter = Adapter::Ega;
  Monitor monitor = Monitor::EnhancedColour;
  // The mode found at start.
  bool graphics = false;
  int colourBits = 4;  // 0 on a monochrome display
  bool colourBurstOff = false;
  int columns = 80;
  int rows = 25;
  // The display cursor at start, counted from 0 at the top left.
  int cursorRow = 0;
  int cursorColumn = 0;
  // Its shape at start: whether it shows at all.
  bool cursorVisible = true;
  // A keyboard of 101/102 keys, whose grey keys give character code 224.
  bool enhancedKeyboard = true;
};

// What a pump found besides key strokes.
struct HostEvents {
  bool closeRequested = false;  // the user closed the window: the program ends
  bool repaintNeeded = false;   // exposed, resized, blink phase: present again
};

using MonotonicClock = std::chrono::steady_clock;

class Display {
 public:
  Display() = default;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  virtual ~Display() = default;

  // Asked once, at program start, before anything is shown.
  virtual DisplayReport report() const = 0;

  // The first screen service of the run takes the display over. memory stays
  // valid until giveBack() and is what every later present() shows.
  virtual void takeOver(const DisplayMemory& memory) = 0;

  // Show the memory as it stands. Called only after takeOver(), when the
  // memory changed since the last present or pump() asked for a repaint,
  // and never sooner than presentInterval() after the previous present.
  virtual void present() = 0;
  virtual std::chrono::microseconds presentInterval() const = 0;

  // Collect waiting host events without blocking: key strokes go to keys.
  // Called about once a millisecond at most, before and after takeOver().
  virtual HostEvents pump(KeyQueue& keys) = 0;

  // Block until a host event may be waiting or until deadline, whichever
  // comes first; never later than deadline, except while the host holds the
  // program as it would a stopped process (a hidden web page).
  virtual void waitForEvents(MonotonicClock::time_point deadline) = 0;

  // How long a key poll may wait for a key once the program is seen doing
  // nothing but poll. A surface whose waits end at once for a key, a host
  // event or a termination signal may give a long time; one without such
  // a source of events keeps it short, so the program still runs on.
  virtual std::chrono::microseconds idleWait() const { return std::chrono::milliseconds(1); }

  // The run time gives the display back; memory holds the restored start
  // screen. No other call follows.
  virtual void giveBack() = 0;
};

}  // namespace orbivane::platform
