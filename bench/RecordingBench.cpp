// The cost of recording the show: frames of the show at the start speed,
// unpaced, beside the same frames without a recording, and what a minute of
// show costs in file size and real time.

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/Show.h"
#include "platform/memory/MemoryDisplay.h"
#include "platform/recording/Recorder.h"
#include "runtime/RunTime.h"
#include "runtime/lifecycle/ProgramRunner.h"
#include "runtime/pacing/Pacing.h"
#include "runtime/random/Random.h"
#include "runtime/screen/Screen.h"

namespace orbivane {
namespace {

// A minute of show at the start speed: frames of 333 µs + 500 × 7 µs.
constexpr int kFramesInAMinute = 60'000'000 / 3833;

class UnpacedShow {
 public:
  explicit UnpacedShow(platform::ProgramTimeObserver* observer) : run_(display_), scope_(run_) {
    StartRuntime(run_);
    run_.handles.inputRedirected = false;
    run_.pacing.unpaced = true;
    run_.pacing.observer = observer;
    SeedRandom(0);
    SetScreenMode(1, 0);
    PlaceFirst(segment_);
    SetScreenMode(9);
  }
  void frame() { RunFrame(segment_, trail_); }
  const platform::DisplayMemory& memory() const { return run_.memory; }

 private:
  platform::MemoryDisplay display_;
  RunTime run_;
  RunTimeScope scope_;
  SegmentState segment_;
  TrailRing trail_;
};

void ShowFrames(benchmark::State& state) {
  UnpacedShow show(nullptr);
  for (auto _ : state) show.frame();
}

void RecordedShowFrames(benchmark::State& state, const char* extension) {
  std::string path = std::string("/tmp/orbivane-bench-recording") + extension;
  std::string problem;
  auto recorder =
      platform::recording::Recorder::Start(path, platform::PictureShape::Monitor, problem);
  if (!recorder) {
    state.SkipWithError(problem.c_str());
    return;
  }
  UnpacedShow show(recorder.get());
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) show.frame();
  recorder->finish(show.memory());
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  struct stat file {};
  stat(path.c_str(), &file);
  std::remove(path.c_str());
  double showSeconds = static_cast<double>(state.iterations()) * 3833e-6;
  state.counters["KB_per_show_s"] = static_cast<double>(file.st_size) / 1000.0 / showSeconds;
  state.counters["real_s_per_show_minute"] = elapsed.count() / showSeconds * 60.0;
}

BENCHMARK(ShowFrames)->Iterations(kFramesInAMinute)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RecordedShowFrames, gif, ".gif")
    ->Iterations(kFramesInAMinute)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RecordedShowFrames, mp4, ".mp4")
    ->Iterations(kFramesInAMinute)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbivane
