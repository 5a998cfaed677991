#include "surfaces/web/WebSurface.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "surfaces/web/KeyTranslation.h"

// The canvas is Module.canvas, set by the page. Rows [first, last) of the
// width × height RGBA picture at rgba are put on it; a new size resizes it.
// clang-format off
EM_JS(void, orbivane_put_rows, (const void* rgba, int width, int height, int first, int last), {
  var canvas = Module.canvas;
  if (Module.pictureHeld) return;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba + first * width * 4,
                                    (last - first) * width * 4);
  canvas.getContext('2d').putImageData(new ImageData(bytes, width, last - first), 0, first);
  if (Module.onPicture) Module.onPicture(width, height);
});

EM_JS(void, orbivane_hold_picture, (), {
  Module.pictureHeld = true;
});

EM_JS(void, orbivane_show_paused, (int paused), {
  if (Module.onPause) Module.onPause(paused !== 0);
});

EM_JS(int, orbivane_page_hidden, (), {
  return document.hidden ? 1 : 0;
});

// Gives the browser its turn for at most milliseconds, or until
// orbivane_wake_sleeper() is called or the page is hidden or shown.
EM_ASYNC_JS(void, orbivane_sleep_until_woken, (int milliseconds), {
  await new Promise(function (resolve) {
    var shownOrHidden = function () { if (Module.wakeSleeper) Module.wakeSleeper(); };
    var timer = setTimeout(function () { Module.wakeSleeper(); }, milliseconds);
    Module.wakeSleeper = function () {
      Module.wakeSleeper = null;
      clearTimeout(timer);
      document.removeEventListener('visibilitychange', shownOrHidden);
      resolve();
    };
    document.addEventListener('visibilitychange', shownOrHidden);
  });
});

// Called from a key's listener while the program sleeps: the program goes on
// after the listener has returned.
EM_JS(void, orbivane_wake_sleeper, (), {
  if (Module.wakeSleeper) queueMicrotask(Module.wakeSleeper);
});
// clang-format on

namespace orbivane::platform::web {
namespace {

// The browser presents at its own refresh rate; more often is never seen.
constexpr auto kPresentInterval = std::chrono::microseconds(1'000'000 / 60);

std::uint32_t Rgba(Rgb colour) {
  // ImageData is R, G, B, A in memory order; wasm is little-endian.
  return std::uint32_t{colour.red} | std::uint32_t{colour.green} << 8 |
         std::uint32_t{colour.blue} << 16 | 0xFF000000u;
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* displayPointer) {
  auto& display = *static_cast<WebSurface*>(displayPointer);
  switch (PauseRoleOf(event->code)) {
    case PauseRole::Pause:
      display.pause();
      return EM_TRUE;
    case PauseRole::EndsPause:
      if (!display.pauseEndedBy()) break;
      orbivane_wake_sleeper();
      return EM_TRUE;
    case PauseRole::None:
      break;
  }
  BrowserKey press{event->key,          event->code,        event->shiftKey != 0,
                   event->ctrlKey != 0, event->altKey != 0, event->metaKey != 0};
  std::optional<KeyStroke> stroke = TranslateBrowserKey(press);
  if (!stroke) return EM_FALSE;
  display.typed(*stroke);
  orbivane_wake_sleeper();
  // The browser's own Ctrl combinations (reload, find, ...) still work.
  return event->ctrlKey ? EM_FALSE : EM_TRUE;
}

}  // namespace

WebSurface::WebSurface(Adapter adapter) : adapter_(adapter) {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnKeyDown);
}

WebSurface::~WebSurface() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
}

// An EGA adapter with an enhanced colour display, in its colour text mode.
DisplayReport WebSurface::report() const {
  return MachineReport(adapter_);
}

void WebSurface::takeOver(const DisplayMemory& memory) {
  memory_ = &memory;
  painter_.forget();
}

void CanvasPainter::paint(const DisplayMemory& memory, BlinkPhase phase) {
  RenderPicture(memory, phase, picture_);
  const int width = picture_.width;
  const int height = picture_.height;
  if (width == 0 || height == 0) return;
  const auto rowBytes = static_cast<std::size_t>(width);
  const bool whole = shown_.size() != picture_.pixels.size() || shownPalette_ != picture_.palette;
  if (whole) {
    shown_.assign(picture_.pixels.size(), 0);
    rgba_.assign(picture_.pixels.size(), 0);
    shownPalette_ = picture_.palette;
  }
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = Rgba(picture_.palette[i]);
  int first = height;
  int last = 0;
  for (int y = 0; y < height; ++y) {
    std::size_t at = static_cast<std::size_t>(y) * rowBytes;
    const std::uint8_t* row = picture_.pixels.data() + at;
    if (!whole && std::memcmp(row, shown_.data() + at, rowBytes) == 0) continue;
    std::memcpy(shown_.data() + at, row, rowBytes);
    for (std::size_t x = 0; x < rowBytes; ++x) rgba_[at + x] = colours[row[x] & 0x0F];
    first = std::min(first, y);
    last = y + 1;
  }
  if (first < last) orbivane_put_rows(rgba_.data(), width, height, first, last);
}

void WebSurface::present() {
  if (memory_ == nullptr) return;
  painter_.paint(*memory_, blinking_.presenting(*memory_, MonotonicClock::now()));
}

void WebSurface::pause() {
  pause_.press();
  orbivane_show_paused(1);
}

bool WebSurface::pauseEndedBy() {
  if (!pause_.endedBy()) return false;
  orbivane_show_paused(0);
  return true;
}

std::chrono::microseconds WebSurface::presentInterval() const {
  return kPresentInterval;
}

HostEvents WebSurface::pump(KeyQueue& keys) {
  for (KeyStroke key : typed_) keys.push(key);
  typed_.clear();
  HostEvents found;
  found.repaintNeeded = blinking_.repaintDue(MonotonicClock::now());
  // A hidden page holds the show, as a window out of sight does.
  found.holdShow = orbivane_page_hidden() != 0;
  found.paused = pause_.held();
  return found;
}

void WebSurface::waitForEvents(MonotonicClock::time_point deadline) {
  const MonotonicClock::time_point now = MonotonicClock::now();
  orbivane_sleep_until_woken(MillisecondsUntil(blinking_.wakeBy(deadline, now), now));
}

void WebSurface::giveBack() {
  present();
  memory_ = nullptr;
}

void HoldLastScreen(const DisplayMemory& memory) {
  CanvasPainter().paint(memory, BlinkPhase::Shown);
  orbivane_hold_picture();
}

}  // namespace orbivane::platform::web
