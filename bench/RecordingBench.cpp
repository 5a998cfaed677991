// The cost of recording the show: frames of the show at the start speed,
// unpaced, beside the same frames without a recording, and what a minute of
// show costs in file size and real time.

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/ShowRun.h"
#include "capture/recording/Recorder.h"

namespace orbivane {
namespace {

// A minute of show at the start speed: frames of 333 µs + 500 × 7 µs.
constexpr int kFramesInAMinute = 60'000'000 / 3833;

class UnpacedShow {
 public:
  explicit UnpacedShow(platform::ProgramTimeObserver* observer) {
    show_.run().handles.inputRedirected = false;
    show_.run().pacing.unpaced = true;
    show_.run().pacing.observer = observer;
  }
  void frame() { RunFrame(show_.segment(), show_.trail()); }
  const platform::DisplayMemory& memory() const { return show_.memory(); }

 private:
  ShowRun show_;
};

void ShowFrames(benchmark::State& state) {
  UnpacedShow show(nullptr);
  for (auto _ : state) show.frame();
}

void RecordedShowFrames(benchmark::State& state, const char* extension) {
  std::string path = std::string("/tmp/orbivane-bench-recording") + extension;
  std::string problem;
  auto recorder = platform::recording::Recorder::Start(platform::FileName::Replacing(path),
                                                       platform::PictureShape::Monitor, problem);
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
