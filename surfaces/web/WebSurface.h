#pragma once

// web/: the surface of a page's canvas: the picture at the screen's own
// resolution, drawn through the palette into an ImageData, only the
// rectangles that changed, put at the browser's animation frame; keys from
// the page's keyboard events (its on-screen keys send the same events), the
// Pause key as the window's. The page scales the canvas and says when the
// show is paused and when the program has ended.

#include <array>
#include <cstdint>
#include <vector>

#include "capture/picture/Blinking.h"
#include "capture/picture/Picture.h"
#include "capture/picture/TextPicture.h"
#include "platform/PauseKey.h"
#include "platform/Surface.h"

namespace orbivane::platform::web {

// Draws display memory on the canvas: only what changed since it last drew,
// which the browser puts on the canvas at its next animation frame.
class CanvasPainter {
 public:
  CanvasPainter() = default;
  CanvasPainter(const CanvasPainter&) = delete;
  CanvasPainter& operator=(const CanvasPainter&) = delete;
  ~CanvasPainter();

  void paint(const DisplayMemory& memory, BlinkPhase phase);
  // What the last paints drew goes on the canvas now.
  void putNow();
  // The next paint draws all of it.
  void forget() { rgba_.clear(); }

 private:
  TextPicture text_;
  // How far the plane's record of changes was read.
  ChangedArea::Stamp planeShown_ = 0;
  // The picture as the canvas is to show it, RGBA, in shownPalette_, whose
  // colours are shownColours_.
  std::vector<std::uint32_t> rgba_;
  int shownWidth_ = 0;
  Palette shownPalette_{};
  std::array<std::uint32_t, 16> shownColours_{};
};

class WebSurface final : public Surface {
 public:
  // The page stands for a machine with this adapter.
  explicit WebSurface(Adapter adapter = Adapter::Ega);
  ~WebSurface() override;

  DisplayReport report() const override;
  void takeOver(const DisplayMemory& memory) override;
  void present() override;
  std::chrono::microseconds presentInterval() const override;
  // While the page is hidden, pumps report that the show is held.
  HostEvents pump(KeyQueue& keys) override;
  // Gives the browser its turn until deadline, or until a key is typed.
  void waitForEvents(MonotonicClock::time_point deadline) override;
  bool waitsEndOnEvents() const override { return true; }
  void giveBack() override;

  // Called by the page's keyboard listener.
  void typed(KeyStroke key) { typed_.push_back(key); }
  // The Pause key, or what the page does in its place: the show holds at its
  // next key poll until the next key, which only ends the pause.
  void pause();
  // A key ended the pause, if there was one: true when it did, and so is
  // used up.
  bool pauseEndedBy();
  bool paused() const { return pause_.held(); }

 private:
  Adapter adapter_;
  const DisplayMemory* memory_ = nullptr;
  CanvasPainter painter_;
  // Blinking text as the window shows it.
  ShownBlinking blinking_;
  std::vector<KeyStroke> typed_;
  PauseKey pause_;
};

// Puts memory on the canvas and holds it there: the page keeps showing the
// program's last screen after the program has ended.
void HoldLastScreen(const DisplayMemory& memory);

}  // namespace orbivane::platform::web
