#pragma once

// surfaces/: where the screen is shown, one folder a surface, each
// implementing platform/Surface.h; and here, which one a run gets.

#include <memory>
#include <optional>
#include <string>

#include "capture/picture/Shape.h"
#include "platform/Surface.h"
#include "surfaces/terminal/GraphicsKind.h"
#include "surfaces/window/Scaling.h"
#include "surfaces/window/TargetWindow.h"

namespace orbivane::platform {

// Automatic: the window where a graphical display is named, else the
// terminal, else a process without a screen.
enum class SurfaceChoice { Automatic, Window, Terminal, Offscreen, None };

// What the user asked of the surface.
struct SurfaceRequest {
  SurfaceChoice choice = SurfaceChoice::Automatic;
  // The machine of the day the surface stands for; none: an EGA's, or what
  // a terminal's colours and size make of it.
  std::optional<Adapter> adapter;
  bool fullScreen = false;
  window::ScaleMode scale = window::ScaleMode::Sharp;
  // How the terminal shows pixels; none: as the terminal suggests.
  std::optional<terminal::GraphicsKind> terminalGraphics;
  // The shape of what the window saves by its own keys; none: its default.
  std::optional<PictureShape> shape;
  // Keys from the surface even when standard input is redirected.
  bool keysFromDisplay = false;
  // Nobody types: the show plays itself, and the offscreen display needs
  // no keys on standard input.
  bool autoplay = false;
  // An X window of another program's to draw into; none: a surface of the
  // program's own.
  std::optional<window::TargetWindow> drawInto;
};

// A screensaver host names the window its screensaver draws into in the
// environment's XSCREENSAVER_WINDOW. That window stands for the root window
// (it is the host's virtual root), and is drawn into when no display or
// window is asked for. False, with the reason in error, when the variable
// names no window.
bool FollowScreensaverHost(SurfaceRequest& request, std::string& error);

// The surface asked for; nothing, with the reason in error, when the one
// named cannot be had or does not fit the other options. The automatic
// choice never fails: with no surface it gives a process without a screen
// and says why on standard error.
std::unique_ptr<Surface> OpenSurface(const SurfaceRequest& request, std::string& error);

}  // namespace orbivane::platform
