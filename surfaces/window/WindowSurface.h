#pragma once

// window/: the surface of a desktop window: an EGA-class colour adapter with an
// enhanced colour monitor, its picture kept at the monitor's 4:3 shape and
// letterboxed in a resizable window. The window opens when the run time
// takes the display over and closes when it is given back.
//
// Keys kept by the window, never passed to the program:
//   Alt+Enter   full screen on and off; F11 the same
//   Ctrl+Alt+S  save the screen as orbivane-N.png, as the program sees it
//               in the shape asked for, never replacing a file
//   Ctrl+Alt+R  start or end a recording to orbivane-N.gif beside them, on
//               the program's clock; the title says while it records
//   Pause       hold the show until the next key, which only ends the pause
// What each did is said in a notice over the picture and on standard
// error. While the window is minimised or hidden the show holds as well.

#include <memory>

#include "capture/picture/Shape.h"
#include "platform/Surface.h"
#include "surfaces/window/Scaling.h"
#include "surfaces/window/WindowIcon.h"

namespace orbivane::platform {

struct WindowOptions {
  bool fullScreen = false;
  IconPicture icon;
  // Of what the window's keys save.
  PictureShape shape = PictureShape::Monitor;
  window::ScaleMode scale = window::ScaleMode::Sharp;
  // The machine the window stands for.
  Adapter adapter = Adapter::Ega;
};

// Whether the environment names a window system: DISPLAY or WAYLAND_DISPLAY
// set and not empty.
bool WindowSystemNamed();

class WindowSurface final : public Surface {
 public:
  // Throws std::runtime_error when no window can be opened (no graphical
  // display is reachable).
  explicit WindowSurface(WindowOptions options);
  ~WindowSurface() override;

  DisplayReport report() const override;
  void takeOver(const DisplayMemory& memory) override;
  void present() override;
  std::chrono::microseconds presentInterval() const override;
  HostEvents pump(KeyQueue& keys) override;
  void waitForEvents(MonotonicClock::time_point deadline) override;
  // Waits end at a key, a host event or a signal: the idle program sleeps.
  bool waitsEndOnEvents() const override { return true; }
  // The window's own recordings (Ctrl+Alt+R): a failure is told in a notice
  // and never ends the program; one running ends with the last screen.
  ProgramTimeObserver* programTimeObserver() override;
  void giveBack() override;

  // How the window draws: the name of the SDL renderer chosen at takeOver(),
  // empty before.
  const char* rendererName() const;

 private:
  struct Host;
  std::unique_ptr<Host> host_;
};

}  // namespace orbivane::platform
