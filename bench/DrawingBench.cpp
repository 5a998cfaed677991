// Drawing costs, each beside a simple reference measured in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "app/Show.h"
#include "bench/BresenhamWalk.h"
#include "runtime/RunTime.h"
#include "runtime/lifecycle/ProgramRunner.h"
#include "runtime/random/Random.h"
#include "runtime/screen/Line.h"
#include "runtime/screen/Screen.h"
#include "surfaces/memory/MemorySurface.h"

namespace orbivane {
namespace {

// A run in the 640×350 mode, made current for one benchmark.
class ShowScreen {
 public:
  ShowScreen() : run_(display_), scope_(run_) {
    StartRuntime(run_);
    SetScreenMode(1, 0);
    SetScreenMode(9);
  }
  platform::IndexedPlane& plane() { return run_.memory.plane; }

 private:
  platform::MemorySurface display_;
  RunTime run_;
  RunTimeScope scope_;
};

std::vector<Segment> RandomSegments(int count) {
  std::mt19937 random(1);
  std::uniform_int_distribution<int> x(0, 639);
  std::uniform_int_distribution<int> y(0, 349);
  std::vector<Segment> segments;
  for (int i = 0; i < count; ++i) segments.push_back({x(random), y(random), x(random), y(random)});
  return segments;
}

std::vector<Segment> HorizontalSegments(int count) {
  std::mt19937 random(2);
  std::uniform_int_distribution<int> x(0, 639);
  std::uniform_int_distribution<int> y(0, 349);
  std::vector<Segment> segments;
  for (int i = 0; i < count; ++i) {
    int row = y(random);
    segments.push_back({x(random), row, x(random), row});
  }
  return segments;
}

std::int16_t Narrow(int value) {
  return static_cast<std::int16_t>(value);
}

void DrawAll(const std::vector<Segment>& segments) {
  std::int16_t colour = 1;
  for (const Segment& s : segments) {
    DrawLine(Narrow(s.x1), Narrow(s.y1), Narrow(s.x2), Narrow(s.y2), colour);
    colour = static_cast<std::int16_t>(colour % 15 + 1);
  }
}

// The reference: the textbook all-octant integer Bresenham line, no
// clipping, one write per pixel at base[y * pitch + x]. The plane's base and
// pitch are read once: a byte store through the plane's accessor would make
// the compiler load them again after every pixel.
void TextbookBresenham(platform::IndexedPlane& plane, Segment s, std::uint8_t colour) {
  std::uint8_t* const base = plane.bytes().data();
  const std::ptrdiff_t pitch = plane.pitch();
  bench::BresenhamWalk(s, [&](int x, int y) { base[y * pitch + x] = colour; });
}

// The same walk with a pointer that steps by one pixel or one row.
void PointerBresenham(platform::IndexedPlane& plane, Segment s, std::uint8_t colour) {
  const std::ptrdiff_t pitch = plane.pitch();
  std::uint8_t* pixel = plane.bytes().data() + s.y1 * pitch + s.x1;
  int dx = std::abs(s.x2 - s.x1);
  int sx = s.x1 < s.x2 ? 1 : -1;
  int dy = -std::abs(s.y2 - s.y1);
  std::ptrdiff_t rowStep = s.y1 < s.y2 ? pitch : -pitch;
  int error = dx + dy;
  for (int left = std::max(dx, -dy);; --left) {
    *pixel = colour;
    if (left == 0) return;
    int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      pixel += sx;
    }
    if (twice <= dx) {
      error += dx;
      pixel += rowStep;
    }
  }
}

void BM_DrawLine(benchmark::State& state) {
  ShowScreen screen;
  std::vector<Segment> segments = RandomSegments(10000);
  for (auto _ : state) {
    DrawAll(segments);
    benchmark::DoNotOptimize(screen.plane().bytes().data());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DrawLine);

// 10000 random segments drawn with a reference line, in the show's colours.
template <auto Draw>
void DrawWithReference(benchmark::State& state) {
  ShowScreen screen;
  std::vector<Segment> segments = RandomSegments(10000);
  for (auto _ : state) {
    std::uint8_t colour = 1;
    for (const Segment& s : segments) {
      Draw(screen.plane(), s, colour);
      colour = static_cast<std::uint8_t>(colour % 15 + 1);
    }
    benchmark::DoNotOptimize(screen.plane().bytes().data());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}

void BM_TextbookBresenham(benchmark::State& state) {
  DrawWithReference<TextbookBresenham>(state);
}
BENCHMARK(BM_TextbookBresenham);

void BM_PointerBresenham(benchmark::State& state) {
  DrawWithReference<PointerBresenham>(state);
}
BENCHMARK(BM_PointerBresenham);

void BM_DrawLineHorizontal(benchmark::State& state) {
  ShowScreen screen;
  std::vector<Segment> segments = HorizontalSegments(10000);
  for (auto _ : state) {
    DrawAll(segments);
    benchmark::DoNotOptimize(screen.plane().bytes().data());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DrawLineHorizontal);

void BM_MemsetHorizontal(benchmark::State& state) {
  ShowScreen screen;
  std::vector<Segment> segments = HorizontalSegments(10000);
  for (auto _ : state) {
    std::uint8_t colour = 1;
    for (const Segment& s : segments) {
      int left = std::min(s.x1, s.x2);
      std::memset(&screen.plane().at(left, s.y1), colour,
                  static_cast<std::size_t>(std::abs(s.x2 - s.x1) + 1));
      colour = static_cast<std::uint8_t>(colour % 15 + 1);
    }
    benchmark::DoNotOptimize(screen.plane().bytes().data());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_MemsetHorizontal);

// What changed in a frame of the show, found two ways: the tiles the
// drawing services marked, made into rectangles; or the plane compared with
// a copy kept from the last frame, which must then be copied again.
void BM_ChangesFromRecord(benchmark::State& state) {
  ShowScreen screen;
  SeedRandom(0.0);
  SegmentState segment;
  TrailRing trail;
  PlaceFirst(segment);
  const platform::ChangedArea& changed = CurrentRunTime().memory.changed;
  platform::ChangedArea::Stamp shown = 0;
  for (int i = 0; i < 300; ++i) DrawAndStore(segment, trail), Advance(segment);
  for (auto _ : state) {
    state.PauseTiming();
    shown = changed.stamp();
    for (int i = 0; i < 4; ++i) DrawAndStore(segment, trail), Advance(segment);
    state.ResumeTiming();
    benchmark::DoNotOptimize(changed.since(shown).rectangles());
  }
}
BENCHMARK(BM_ChangesFromRecord);

void BM_ChangesByComparing(benchmark::State& state) {
  ShowScreen screen;
  SeedRandom(0.0);
  SegmentState segment;
  TrailRing trail;
  PlaceFirst(segment);
  for (int i = 0; i < 300; ++i) DrawAndStore(segment, trail), Advance(segment);
  std::vector<std::uint8_t> shown(screen.plane().bytes().begin(), screen.plane().bytes().end());
  platform::ChangedArea found;
  found.resize(640, 350);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 4; ++i) DrawAndStore(segment, trail), Advance(segment);
    state.ResumeTiming();
    platform::ChangedArea::Stamp compared = found.stamp();
    platform::MarkDifferences(screen.plane().bytes().data(), shown.data(), 640, 350, found);
    benchmark::DoNotOptimize(found.since(compared).rectangles());
    std::copy(screen.plane().bytes().begin(), screen.plane().bytes().end(), shown.begin());
  }
}
BENCHMARK(BM_ChangesByComparing);

// One frame of the show without its pacing and key step: draw, erase,
// motion and re-placement.
void BM_ShowFrame(benchmark::State& state) {
  ShowScreen screen;
  SeedRandom(0.0);
  SegmentState segment;
  TrailRing trail;
  PlaceFirst(segment);
  for (auto _ : state) {
    DrawAndStore(segment, trail);
    Advance(segment);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShowFrame);

}  // namespace
}  // namespace orbivane
