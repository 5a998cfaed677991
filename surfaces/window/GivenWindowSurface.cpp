#include "surfaces/window/GivenWindowSurface.h"

#include <stdexcept>

#include "surfaces/window/FramebufferPresenter.h"
#include "surfaces/window/HostConnection.h"
#include "surfaces/window/ShownPicture.h"

namespace orbivane::platform {
namespace {

// The usual display refresh: a window of another's is not worth asking
// its monitor's rate, and a screensaver's picture needs no more.
constexpr std::chrono::microseconds kPresentInterval{1'000'000 / 60};

}  // namespace

struct GivenWindowSurface::Host {
  Host(window::TargetWindow target, window::ScaleMode scale) : window(target), presenter(scale) {
    if (!presenter.attach(window.displayName().c_str(), window.id())) {
      throw std::runtime_error("cannot draw into " + window::TargetWindowName(target) +
                               ": it does not take 24-bit true colour");
    }
  }

  window::GivenWindow window;
  window::FramebufferPresenter presenter;
  window::ShownPicture shown;
  const DisplayMemory* memory = nullptr;
};

GivenWindowSurface::GivenWindowSurface(window::TargetWindow target, window::ScaleMode scale,
                                       Adapter adapter)
    : host_(std::make_unique<Host>(target, scale)), adapter_(adapter) {}

GivenWindowSurface::~GivenWindowSurface() = default;

void GivenWindowSurface::takeOver(const DisplayMemory& memory) {
  host_->memory = &memory;
  host_->presenter.redrawAll();
}

void GivenWindowSurface::present() {
  Host& host = *host_;
  if (host.memory == nullptr) return;
  window::ShownPicture::Frame frame = host.shown.take(*host.memory);
  if (frame.source.width == 0 || frame.source.height == 0) return;
  host.presenter.present(host.window.width(), host.window.height(), frame.source, frame.palette,
                         frame.changed);
}

std::chrono::microseconds GivenWindowSurface::presentInterval() const {
  return kPresentInterval;
}

HostEvents GivenWindowSurface::pump(KeyQueue&) {
  Host& host = *host_;
  HostEvents found;
  window::GivenWindow::News news = host.window.collect();
  if (news.redrawDue) {
    host.presenter.redrawAll();
    found.repaintNeeded = true;
  }
  if (host.shown.blinking().repaintDue(MonotonicClock::now())) found.repaintNeeded = true;
  found.hostLost = news.gone || window::HostLost();
  found.holdShow = !host.window.mapped() && !news.gone;
  return found;
}

void GivenWindowSurface::waitForEvents(MonotonicClock::time_point deadline) {
  host_->window.waitUntil(host_->shown.blinking().wakeBy(deadline, MonotonicClock::now()));
}

void GivenWindowSurface::giveBack() {
  host_->presenter.release();
  host_->memory = nullptr;
  host_->shown.forget();
}

}  // namespace orbivane::platform
