// orbivane: parses the options, picks the surface, runs the program on it,
// and reports what it left behind.

#include <exception>
#include <string>
#include <vector>

#include "app/MainRoutine.h"
#include "capture/recording/RequestedRecording.h"
#include "capture/screenshot/Png.h"
#include "cli/Options.h"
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
  return {options.display,          options.adapter, options.fullScreen,     options.scale,
          options.terminalGraphics, options.shape,   options.keysFromDisplay};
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
  std::unique_ptr<platform::Surface> surface =
      platform::OpenSurface(SurfaceRequested(options), error);
  if (!surface) {
    platform::Say(error);
    return cli::kUsageStatus;
  }

  if (options.timeOfDay) platform::StartClockAt(*options.timeOfDay);
  orbivane::RunHooks hooks;
  hooks.keysFromDisplay = options.keysFromDisplay;
  hooks.textToDisplay = options.textToDisplay;
  hooks.typedKeys = options.typedKeys;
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
  if (options.screenshot) {
    std::string problem = platform::ScreenshotPathProblem(*options.screenshot);
    if (!problem.empty()) {
      return cli::UsageError("cannot write " + platform::Printable(*options.screenshot) + ": " +
                             problem);
    }
  }
  try {
    return Run(options);
  } catch (const std::exception& failure) {
    // Leaving Run has given the surface back.
    return orbivane::FailUnexpectedly(failure.what());
  }
}
