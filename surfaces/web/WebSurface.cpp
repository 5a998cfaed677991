#include "surfaces/web/WebSurface.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <array>

#include "surfaces/web/KeyTranslation.h"

// The canvas is Module.canvas, set by the page. The rectangles (count of
// them at rects, each left, top, right, bottom) of the width × height RGBA
// picture at rgba are put on it, with those queued before unless whole (the
// picture is new: a new size resizes the canvas): at once inside an
// animation frame, else at the browser's next one. The picture stays where
// it is until then.
// clang-format off
EM_JS(void, orbivane_queue_rectangles, (const void* rgba, int width, int height, const void* rects,
                                        int count, int whole), {
  if (Module.pictureHeld) return;
  var queue = Module.putQueue;
  if (!queue || whole) {
    queue = Module.putQueue = { rgba: rgba, width: width, height: height, rects: [] };
  }
  for (var at = rects >> 2, end = at + 4 * count; at < end; at++) queue.rects.push(HEAP32[at]);
  Module.putQueued = Module.putQueued || function () {
    var queue = Module.putQueue;
    Module.putQueue = null;
    cancelAnimationFrame(Module.putFrame);
    Module.putFrame = 0;
    if (!queue) return;
    var canvas = Module.canvas;
    if (canvas.width !== queue.width || canvas.height !== queue.height) {
      canvas.width = queue.width;
      canvas.height = queue.height;
    }
    // One ImageData over the picture for as long as it stays where it is.
    var image = Module.putImage;
    if (!image || image.data.buffer !== HEAPU8.buffer || Module.putImageAt !== queue.rgba ||
        image.width !== queue.width || image.height !== queue.height) {
      var bytes = new Uint8ClampedArray(HEAPU8.buffer, queue.rgba, queue.width * queue.height * 4);
      image = Module.putImage = new ImageData(bytes, queue.width, queue.height);
      Module.putImageAt = queue.rgba;
    }
    var context = Module.putContext = Module.putContext || canvas.getContext('2d');
    for (var r = queue.rects, i = 0; i < r.length; i += 4) {
      context.putImageData(image, 0, 0, r[i], r[i + 1], r[i + 2] - r[i], r[i + 3] - r[i + 1]);
    }
    if (Module.onPicture) Module.onPicture(queue.width, queue.height);
  };
  if (Module.inAnimationFrame) {
    Module.putQueued();
  } else if (!Module.putFrame) {
    Module.putFrame = requestAnimationFrame(Module.putQueued);
  }
});

// Puts what is queued at once.
EM_JS(void, orbivane_put_queued, (), {
  if (Module.putQueued) Module.putQueued();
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

// Gives the browser its turn for at most milliseconds, or until the next
// animation frame where atFrame is set, or until orbivane_wake_sleeper() is
// called or the page is hidden or shown. The program goes on inside the
// frame that woke it, so what it presents there is put in that frame. The
// page's listener is added once: a listener added and removed at every
// sleep costs the browser's own processes work at every frame.
EM_ASYNC_JS(void, orbivane_sleep_until_woken, (int milliseconds, int atFrame), {
  Module.inAnimationFrame = false;
  if (!Module.wakesOnVisibility) {
    Module.wakesOnVisibility = true;
    document.addEventListener('visibilitychange', function () {
      if (Module.wakeSleeper) Module.wakeSleeper();
    });
  }
  await new Promise(function (resolve) {
    var timer = 0;
    var frame = 0;
    if (atFrame) {
      frame = requestAnimationFrame(function () {
        Module.inAnimationFrame = true;
        Module.wakeSleeper();
      });
    } else {
      timer = setTimeout(function () { Module.wakeSleeper(); }, milliseconds);
    }
    Module.wakeSleeper = function () {
      Module.wakeSleeper = null;
      clearTimeout(timer);
      cancelAnimationFrame(frame);
      resolve();
    };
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

// The browser shows at most one picture an animation frame, about 60 a
// second: a present is due at every frame, however late its wake-up falls.
constexpr auto kPresentInterval = std::chrono::milliseconds(12);
// Waits as short as a frame end at the next one, where presents are put.
constexpr int kFrameMilliseconds = 17;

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

CanvasPainter::~CanvasPainter() {
  // The picture queued must not outlive its pixels.
  orbivane_put_queued();
}

void CanvasPainter::paint(const DisplayMemory& memory, BlinkPhase phase) {
  ChangesSince changed = memory.changed.take(planeShown_);
  const std::uint8_t* pixels = memory.plane.bytes().data();
  int width = memory.plane.width();
  int height = memory.plane.height();
  if (memory.mode.isGraphics()) {
    text_.forget();
  } else {
    changed = text_.draw(memory, phase);
    const Picture& text = text_.picture();
    pixels = text.pixels.data();
    width = text.width;
    height = text.height;
  }
  if (width == 0 || height == 0) return;
  const Palette palette = PaletteOf(memory);
  const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const bool whole =
      changed.whole() || width != shownWidth_ || rgba_.size() != size || palette != shownPalette_;
  if (whole) {
    rgba_.assign(size, 0);
    shownWidth_ = width;
    shownPalette_ = palette;
    for (std::size_t i = 0; i < shownColours_.size(); ++i) shownColours_[i] = Rgba(palette[i]);
  }
  std::vector<PixelRect> rects =
      whole ? std::vector<PixelRect>{{0, 0, width, height}} : changed.rectangles();
  for (const PixelRect& rect : rects) {
    for (int y = rect.top; y < rect.bottom; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      for (std::size_t x = row + static_cast<std::size_t>(rect.left);
           x < row + static_cast<std::size_t>(rect.right); ++x) {
        rgba_[x] = shownColours_[pixels[x] & 0x0F];
      }
    }
  }
  if (rects.empty()) return;
  static_assert(sizeof(PixelRect) == 4 * sizeof(int));
  orbivane_queue_rectangles(rgba_.data(), width, height, rects.data(),
                            static_cast<int>(rects.size()), whole ? 1 : 0);
}

void CanvasPainter::putNow() {
  orbivane_put_queued();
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
  const int milliseconds = MillisecondsUntil(blinking_.wakeBy(deadline, now), now);
  orbivane_sleep_until_woken(milliseconds,
                             milliseconds > 0 && milliseconds <= kFrameMilliseconds ? 1 : 0);
}

void WebSurface::giveBack() {
  present();
  memory_ = nullptr;
}

void HoldLastScreen(const DisplayMemory& memory) {
  CanvasPainter painter;
  painter.paint(memory, BlinkPhase::Shown);
  painter.putNow();
  orbivane_hold_picture();
}

}  // namespace orbivane::platform::web
