#include "surfaces/window/GivenWindow.h"

#include <X11/Xlib.h>

#include <set>
#include <stdexcept>

#include "platform/Messages.h"
#include "platform/Process.h"
#include "surfaces/window/HostConnection.h"

namespace orbivane::platform::window {
namespace {

// One window is watched at a time. An error on one of the program's own
// connections that names it (a drawing that finds it destroyed, say) means
// it is gone; any other error is said once and passed over, never ending
// the program as Xlib's own handler would.
std::uint32_t watchedWindow = 0;
bool watchedWindowGone = false;

int NoteError(Display* display, XErrorEvent* error) {
  if ((error->error_code == BadWindow || error->error_code == BadDrawable) &&
      error->resourceid == watchedWindow) {
    watchedWindowGone = true;
    return 0;
  }
  static std::set<int> said;
  if (said.insert(error->error_code).second) {
    char text[128] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    Say(std::string("window: the X server refused a request: ") + text);
  }
  return 0;
}

}  // namespace

struct GivenWindow::X {
  Display* display = nullptr;
  std::string displayName;
  Window window = 0;
  int width = 0;
  int height = 0;
  bool mapped = false;
  XErrorHandler kept = nullptr;

  ~X() {
    XCloseDisplay(display);
    XSetErrorHandler(kept);
    watchedWindow = 0;
  }
};

GivenWindow::GivenWindow(TargetWindow target) {
  std::string what = "cannot draw into " + TargetWindowName(target);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) throw std::runtime_error(what + ": no X server answers at DISPLAY");
  auto x = std::make_unique<X>();
  x->display = display;
  x->displayName = DisplayString(display);
  x->window = target.root ? DefaultRootWindow(display) : target.id;
  x->kept = XSetErrorHandler(NoteError);
  watchedWindow = static_cast<std::uint32_t>(x->window);
  watchedWindowGone = false;
  KeepOnHostLoss(display);
  // Selected before the size is read, so no change between is missed.
  XSelectInput(display, x->window, StructureNotifyMask | ExposureMask);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, x->window, &attributes) == 0 || watchedWindowGone) {
    throw std::runtime_error(what + ": there is no such window");
  }
  x->width = attributes.width;
  x->height = attributes.height;
  x->mapped = attributes.map_state != IsUnmapped;
  x_ = std::move(x);
}

GivenWindow::~GivenWindow() = default;

const std::string& GivenWindow::displayName() const {
  return x_->displayName;
}

std::uint32_t GivenWindow::id() const {
  return static_cast<std::uint32_t>(x_->window);
}

int GivenWindow::width() const {
  return x_->width;
}

int GivenWindow::height() const {
  return x_->height;
}

bool GivenWindow::mapped() const {
  return x_->mapped;
}

GivenWindow::News GivenWindow::collect() {
  News news;
  X& x = *x_;
  while (XPending(x.display) > 0) {
    XEvent event;
    XNextEvent(x.display, &event);
    switch (event.type) {
      case ConfigureNotify:
        if (event.xconfigure.width != x.width || event.xconfigure.height != x.height) {
          x.width = event.xconfigure.width;
          x.height = event.xconfigure.height;
          news.redrawDue = true;
        }
        break;
      case Expose:
        news.redrawDue = true;
        break;
      case MapNotify:
        x.mapped = true;
        news.redrawDue = true;
        break;
      case UnmapNotify:
        x.mapped = false;
        break;
      case DestroyNotify:
        if (event.xdestroywindow.window == x.window) watchedWindowGone = true;
        break;
      default:
        break;
    }
  }
  news.gone = watchedWindowGone;
  return news;
}

void GivenWindow::waitUntil(MonotonicClock::time_point deadline) {
  if (XEventsQueued(x_->display, QueuedAlready) > 0) return;
  if (deadline <= MonotonicClock::now()) return;
  WaitForReadable(ConnectionNumber(x_->display), deadline);
}

}  // namespace orbivane::platform::window
