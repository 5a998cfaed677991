// The window's cost of presenting one frame. Needs a graphical display;
// bench/window-measure.sh runs it under Xvfb on a 1440×1080 screen, where
// the window opens at 960×720.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/BouncingTrail.h"
#include "platform/DisplayMemory.h"
#include "runtime/screen/Line.h"
#include "surfaces/window/Scaling.h"
#include "surfaces/window/WindowSurface.h"

namespace orbivane::platform {
namespace {

DisplayMemory GraphicsMemory() {
  DisplayMemory memory;
  memory.mode = {ibm::kGraphics640x350, 80, 25, 640, 350};
  memory.plane.resize(640, 350);
  memory.changed.resize(640, 350);
  memory.background = 1;
  return memory;
}

void Scatter(DisplayMemory& memory, unsigned seed) {
  std::mt19937 random(seed);
  for (auto& pixel : memory.plane.bytes()) pixel = static_cast<std::uint8_t>(random() % 16);
}

// The show's trail, drawn with the drawing services' line.
class Trail {
 public:
  void step(IndexedPlane& plane, ChangedArea& changed) {
    trail_.step([&](Segment s, std::uint8_t colour) { StepLine(plane, s, colour, changed); });
  }

 private:
  bench::BouncingTrail<Segment> trail_;
};

std::chrono::nanoseconds ThreadCpuTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Presents are paced one display refresh apart, as the run time paces them:
// back to back, each one's writes would meet the window system still reading
// the last, which no real run does. The time reported is the wall time of
// present(); "cpu_us" is the processor time it took.
void Present(benchmark::State& state, DisplayMemory memory,
             const std::function<void(DisplayMemory&)>& change) {
  WindowSurface display({});
  display.takeOver(memory);
  KeyQueue keys;
  display.pump(keys);
  display.present();
  std::chrono::nanoseconds cpu{0};
  auto next = std::chrono::steady_clock::now();
  for (auto _ : state) {
    next += display.presentInterval();
    std::this_thread::sleep_until(next);
    change(memory);
    ++memory.generation;
    auto startCpu = ThreadCpuTime();
    auto start = std::chrono::steady_clock::now();
    display.present();
    auto end = std::chrono::steady_clock::now();
    cpu += ThreadCpuTime() - startCpu;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    display.pump(keys);
  }
  state.counters["cpu_us"] =
      benchmark::Counter(std::chrono::duration<double, std::micro>(cpu).count() /
                         static_cast<double>(state.iterations()));
  state.SetLabel(display.rendererName());
  display.giveBack();
}

// Every pixel changes: the worst case, as after a change of palette.
void BM_PresentWholeGraphicsFrame(benchmark::State& state) {
  DisplayMemory frames[2] = {GraphicsMemory(), GraphicsMemory()};
  Scatter(frames[0], 1);
  Scatter(frames[1], 2);
  int next = 0;
  Present(state, frames[0], [&frames, &next](DisplayMemory& memory) {
    next = 1 - next;
    memory.plane = frames[next].plane;
    memory.changed.markAll();
  });
}
BENCHMARK(BM_PresentWholeGraphicsFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(300);

// The show at its start speed: about 260 segments a second, so four or five
// new segments (and as many erased) between two presents.
void BM_PresentShowFrame(benchmark::State& state) {
  Trail trail;
  DisplayMemory memory = GraphicsMemory();
  for (int i = 0; i < 300; ++i) trail.step(memory.plane, memory.changed);
  Present(state, memory, [&trail](DisplayMemory& shown) {
    for (int i = 0; i < 4; ++i) trail.step(shown.plane, shown.changed);
  });
}
BENCHMARK(BM_PresentShowFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(600);

// The conversion alone, of a whole frame into memory of its own, with no
// window: state.range(0) microseconds of sleep before each, the paced case
// at one display refresh, where caches and clocks have cooled since the last.
void BM_ScaleWholeGraphicsFrame(benchmark::State& state) {
  DisplayMemory memory = GraphicsMemory();
  Scatter(memory, 3);
  window::WindowColours colours{};
  for (std::uint32_t i = 0; i < colours.size(); ++i) colours[i] = i * 0x0A0B0Cu;
  PixelRect box{0, 0, 960, 720};
  window::PictureScaler scaler;
  scaler.layout(640, 350, box, window::ScaleMode::Sharp);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(box.width() * box.height()));
  const IndexedPlane& plane = memory.plane;
  window::IndexedSource source{plane.bytes().data(), plane.width(), plane.height(), plane.pitch()};
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::microseconds(state.range(0)));
    auto start = std::chrono::steady_clock::now();
    scaler.draw(source, colours, box, {out.data(), box.width()});
    benchmark::DoNotOptimize(out.data());
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_ScaleWholeGraphicsFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Arg(0)
    ->Arg(16667)
    ->Iterations(300);

// Every cell changes colour: the title screen's first present.
void BM_PresentWholeTextFrame(benchmark::State& state) {
  DisplayMemory memory;
  for (std::size_t i = 0; i < memory.cells.size(); ++i) {
    memory.cells[i] = {static_cast<std::uint8_t>('A' + i % 26), 0x1E};
  }
  Present(state, memory, [](DisplayMemory& shown) {
    for (TextCell& cell : shown.cells) cell.attribute ^= 0x10;
  });
}
BENCHMARK(BM_PresentWholeTextFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(120);

}  // namespace
}  // namespace orbivane::platform
