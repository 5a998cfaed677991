#pragma once

// platform/: stand-ins for what the old system offered (display memory,
// keyboard buffer, process, clock), and this contract, which each surface
// under surfaces/ implements.
//
// A surface shows the display memory: in memory, in a window, on a
// terminal, on a page. The run time calls it from one thread only, and only from the
// places where the program waits or polls (the keyboard poll, the pacing of
// a frame, the exit prompt); between those calls a surface does nothing.

#include <chrono>
#include <cstdint>

#include "platform/Clock.h"
#include "platform/DisplayMemory.h"
#include "platform/Keyboard.h"
#include "platform/ProgramTime.h"

namespace orbivane::platform {

enum class Adapter { Monochrome, Cga, Ega, Vga };
// Colour is a CGA-class colour display (200 lines); EnhancedColour shows
// the EGA's 350-line modes.
enum class Monitor { Monochrome, Colour, EnhancedColour };

// What the platform reports about the display at program start. The
// defaults are an EGA adapter with an enhanced colour display in its 80 × 25
// colour text mode, with an enhanced keyboard.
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

// What a machine of the day with this adapter reports at program start:
// the adapter with the display it went with, in its usual text mode. A CGA
// has a colour display without the 350-line modes; a VGA a colour display
// that shows them, as the EGA's does; the monochrome adapter its monochrome
// display in the monochrome text mode. An EGA's is the default report.
DisplayReport MachineReport(Adapter adapter);

// What a pump found besides key strokes.
struct HostEvents {
  bool closeRequested = false;  // the user closed the window: the program ends
  bool hostLost = false;        // the terminal or window system is gone: ends as a hang-up
  bool repaintNeeded = false;   // exposed, resized, blink phase: present again
  // The show waits: the window or page is out of sight. The program's
  // poll or frame does not return until a pump reports otherwise.
  bool holdShow = false;
  // The Pause key was pressed and no key since: the show waits from the
  // program's next key poll on, so it holds at a point a run's keys can
  // bring it to again, until a pump reports otherwise.
  bool paused = false;
};

class Surface {
 public:
  Surface() = default;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  virtual ~Surface() = default;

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
  // Called before and after takeOver(): while the program polls, about once
  // a millisecond at most; while it waits, once before every waitForEvents()
  // and once after it returns, however soon.
  virtual HostEvents pump(KeyQueue& keys) = 0;

  // Drop the keys typed that no pump has collected yet (the exit prompt
  // discards what was typed ahead).
  virtual void discardTypedKeys() {}

  // Block until a host event may be waiting, WakeWaits() is called (a
  // termination signal) or deadline comes, whichever is first; never later
  // than deadline. The run time does not cut its waits short: deadline may
  // be far off, or the end of time while the show is held.
  virtual void waitForEvents(MonotonicClock::time_point deadline) = 0;

  // Whether waitForEvents() ends at once when a key, a host event or a
  // termination signal arrives. On such a surface the run time may sleep
  // long: a program seen doing nothing but poll waits there for its key, and
  // frames shorter than a present sleep on to the next present, then run one
  // after another. Without it, waits stay short so the program runs on.
  virtual bool waitsEndOnEvents() const { return false; }

  // What follows the screen through program time on the surface's own
  // behalf (the window's recordings), told as the run's recording is; none
  // by default. It is told only after takeOver(), from the pacing of a frame
  // and from waits for a key, and of the program's end before the start
  // screen is put back.
  virtual ProgramTimeObserver* programTimeObserver() { return nullptr; }

  // The run time gives the display back; memory holds the restored start
  // screen. No other call follows.
  virtual void giveBack() = 0;
};

}  // namespace orbivane::platform
