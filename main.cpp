// orbivane: parses the options, picks the surface, runs the program on it,
// and reports what it left behind.

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/MainRoutine.h"
#include "capture/recording/RequestedRecording.h"
#include "capture/screenshot/Png.h"
#include "cli/Options.h"
#include "cli/Outputs.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "runtime/lifecycle/ProgramRunner.h"
#include "surfaces/Choice.h"

namespace {

namespace cli = orbivane::cli;
namespace platform = orbivane::platform;
using orbivane::kFailureStatus;
using platform::PictureShape;

platform::SurfaceRequest SurfaceRequested(const cli::Options& options) {
  return {options.display,         options.adapter,          options.fullScreen,
          options.scale,           options.terminalGraphics, options.shape,
          options.keysFromDisplay, options.autoplay,         cli::WindowToDrawInto(options)};
}

// A screensaver gets no keys: drawn into a window given to it, the show
// plays itself, unless keys are given to type.
bool PlaysItself(const cli::Options& options, const platform::SurfaceRequest& request) {
  return options.autoplay || (request.drawInto.has_value() && !options.keysGiven);
}

// Runs the program on the surface asked for: the status of the run, or 1
// when what it was to leave behind (a recording, the last screen) is missing.
int Run(const cli::Options& options) {
  platform::recording::RequestedRecording recording;
  if (!recording.start(options.record, options.shape.value_or(PictureShape::Monitor),
                       options.recordLength)) {
    return kFailureStatus;
  }
  std::string error;
  platform::SurfaceRequest request = SurfaceRequested(options);
  if (!platform::FollowScreensaverHost(request, error)) {
    platform::Say(error);
    return cli::kUsageStatus;
  }
  request.autoplay = PlaysItself(options, request);
  std::unique_ptr<platform::Surface> surface = platform::OpenSurface(request, error);
  if (!surface) {
    platform::Say(error);
    return cli::kUsageStatus;
  }

  if (options.timeOfDay) platform::StartClockAt(*options.timeOfDay);
  std::optional<orbivane::Autoplay> autoplay;
  if (request.autoplay) autoplay.emplace(orbivane::AutoplaySeed(platform::LocalTimeOfDay()));
  orbivane::RunHooks hooks;
  hooks.typedKeys = options.typedKeys;
  if (autoplay) hooks.keyFeeds.push_back(&*autoplay);
  // Nobody types to a show that plays itself, and a window given to draw
  // into is the program's whole screen: standard input is not read for
  // keys, nor standard output written with the program's text.
  hooks.keysFromDisplay =
      options.keysFromDisplay || request.autoplay || request.drawInto.has_value();
  hooks.textToDisplay = options.textToDisplay || request.drawInto.has_value();
  bool screenshotFailed = false;
  if (options.screenshot) {
    hooks.beforeGiveBack = [&options, &screenshotFailed](const platform::DisplayMemory& memory) {
      screenshotFailed = !platform::SaveRequestedScreenshot(
          *options.screenshot, memory, options.shape.value_or(PictureShape::Native));
    };
  }
  hooks.observer = recording.observer();
  // Nobody watches the offscreen surface: a recording need not wait, and
  // once it has its length the run has done all it was for.
  bool offscreen = options.display == platform::SurfaceChoice::Offscreen;
  hooks.unpaced = hooks.observer != nullptr && offscreen;
  hooks.endWithObserver = offscreen;
  std::uint16_t status = orbivane::RunProgram(*surface, orbivane::MainRoutine, hooks);
  if (!recording.finishedWell()) return kFailureStatus;
  // A process's exit status keeps the low 8 bits: 0xFFFF ends as 255.
  int exitStatus = status & 0xFF;
  return exitStatus == 0 && screenshotFailed ? kFailureStatus : exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
  platform::OpenClosedStandardHandles();
  cli::ParseResult parsed = cli::ParseOptions(std::vector<std::string_view>(argv + 1, argv + argc));
  if (auto answered = cli::AnswerWithoutRunning(parsed)) return *answered;
  const cli::Options& options = parsed.options;
  if (std::string problem = cli::OutputsProblem(options); !problem.empty()) {
    return cli::UsageError(problem);
  }
  try {
    return Run(options);
  } catch (const std::exception& failure) {
    // Leaving Run has given the surface back.
    return orbivane::FailUnexpectedly(failure.what());
  }
}
