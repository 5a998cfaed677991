#include "surfaces/Choice.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/Messages.h"
#include "platform/Process.h"
#include "surfaces/memory/MemorySurface.h"
#include "surfaces/terminal/TerminalSurface.h"
#include "surfaces/window/GivenWindowSurface.h"
#include "surfaces/window/WindowIcon.h"
#include "surfaces/window/WindowSurface.h"

namespace orbivane::platform {
namespace {

using SurfacePointer = std::unique_ptr<Surface>;
using Opener = SurfacePointer (*)(const SurfaceRequest&);

SurfacePointer OpenWindow(const SurfaceRequest& request) {
  return std::make_unique<WindowSurface>(WindowOptions{
      request.fullScreen, ProgramIcon(), request.shape.value_or(PictureShape::Monitor),
      request.scale, request.adapter.value_or(Adapter::Ega)});
}

SurfacePointer OpenGivenWindow(const SurfaceRequest& request) {
  return std::make_unique<GivenWindowSurface>(*request.drawInto, request.scale,
                                              request.adapter.value_or(Adapter::Ega));
}

SurfacePointer OpenTerminal(const SurfaceRequest& request) {
  return std::make_unique<terminal::TerminalSurface>(request.terminalGraphics, request.adapter);
}

// The surface, or nothing with the reason in error.
SurfacePointer Open(Opener open, const SurfaceRequest& request, std::string& error) {
  try {
    return open(request);
  } catch (const std::runtime_error& problem) {
    error = problem.what();
    return nullptr;
  }
}

bool Always() {
  return true;
}

// The surfaces the automatic choice tries, in order, and what it says of
// one it could not have.
struct Candidate {
  bool (*reachable)();
  const char* unreachable;
  Opener open;
  const char* failed;
};

constexpr Candidate kAutomaticChoice[] = {
    {WindowSystemNamed, "DISPLAY/WAYLAND_DISPLAY unset", OpenWindow, "no window"},
    {Always, "", OpenTerminal, "no terminal"},
};

// The first surface of the automatic choice that opens; with none, the
// reasons on standard error, and nothing.
SurfacePointer OpenAutomatically(const SurfaceRequest& request) {
  std::string reasons;
  for (const Candidate& candidate : kAutomaticChoice) {
    std::string ignored;
    bool reachable = candidate.reachable();
    if (reachable) {
      if (auto surface = Open(candidate.open, request, ignored)) return surface;
    }
    reasons += reasons.empty() ? "" : " and ";
    reasons += reachable ? candidate.failed : candidate.unreachable;
  }
  LogFailure("no display: " + reasons, 0);
  return nullptr;
}

constexpr const char* kScreensaverWindow = "XSCREENSAVER_WINDOW";

// The window given to draw into, if the options allow one.
SurfacePointer OpenGivenWindow(const SurfaceRequest& request, std::string& error) {
  if (request.choice != SurfaceChoice::Automatic && request.choice != SurfaceChoice::Window) {
    error = "--root and --window-id draw into an X window: leave out --display";
    return nullptr;
  }
  if (request.fullScreen) {
    error = "a window given to draw into keeps its size: leave out --full-screen";
    return nullptr;
  }
  return Open(OpenGivenWindow, request, error);
}

}  // namespace

bool FollowScreensaverHost(SurfaceRequest& request, std::string& error) {
  const char* named = std::getenv(kScreensaverWindow);
  if (named == nullptr || *named == '\0') return true;
  bool rootAsked = request.drawInto && request.drawInto->root;
  bool nothingAsked =
      !request.drawInto && request.choice == SurfaceChoice::Automatic && !request.fullScreen;
  if (!rootAsked && !nothingAsked) return true;
  std::optional<std::uint32_t> id = window::WindowIdNamed(named);
  if (!id) {
    error = std::string(kScreensaverWindow) + " is '" + Printable(named) + "', not a window id";
    return false;
  }
  request.drawInto = window::TargetWindow{false, *id};
  return true;
}

std::unique_ptr<Surface> OpenSurface(const SurfaceRequest& request, std::string& error) {
  if (request.drawInto) return OpenGivenWindow(request, error);
  switch (request.choice) {
    case SurfaceChoice::Offscreen:
      if (request.keysFromDisplay) {
        error = "--display=offscreen has no keys of its own: leave out --keys-from-display";
        return nullptr;
      }
      // A show that plays itself takes no keys from standard input.
      if (!request.autoplay && QueryHandleKind(0) == HandleKind::Console) {
        error = "--display=offscreen takes its keys from standard input: redirect it";
        return nullptr;
      }
      return std::make_unique<MemorySurface>(MachineReport(request.adapter.value_or(Adapter::Ega)));
    case SurfaceChoice::Window:
      return Open(OpenWindow, request, error);
    case SurfaceChoice::Terminal:
      return Open(OpenTerminal, request, error);
    case SurfaceChoice::Automatic:
      if (auto surface = OpenAutomatically(request)) return surface;
      break;
    case SurfaceChoice::None:
      break;
  }
  DisplayReport detached;
  detached.detached = true;
  return std::make_unique<MemorySurface>(detached);
}

}  // namespace orbivane::platform
