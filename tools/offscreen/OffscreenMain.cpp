// Host tool: the program on its offscreen display alone, for a build that
// draws pictures with the program where the whole program is not built (the
// page's icons, in the web build). It takes the program's own command line,
// of which only the offscreen display and its screenshot, so
// packaging/make-pictures.sh draws with it as with the program.

#include <string>
#include <vector>

#include "app/MainRoutine.h"
#include "capture/screenshot/Png.h"
#include "cli/Options.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "runtime/lifecycle/ProgramRunner.h"
#include "surfaces/memory/MemorySurface.h"

namespace cli = orbivane::cli;
namespace platform = orbivane::platform;

int main(int argc, char** argv) {
  platform::OpenClosedStandardHandles();
  cli::ParseResult parsed = cli::ParseOptions(std::vector<std::string_view>(argv + 1, argv + argc));
  if (auto answered = cli::AnswerWithoutRunning(parsed)) return *answered;
  const cli::Options& options = parsed.options;
  if (options.display != platform::SurfaceChoice::Offscreen || !options.screenshot ||
      options.record) {
    return cli::UsageError("draws only with --display=offscreen and --screenshot");
  }
  platform::MemorySurface surface;
  if (options.timeOfDay) platform::StartClockAt(*options.timeOfDay);
  orbivane::RunHooks hooks;
  hooks.typedKeys = options.typedKeys;
  bool saved = false;
  hooks.beforeGiveBack = [&](const platform::DisplayMemory& memory) {
    saved = platform::SaveRequestedScreenshot(
        *options.screenshot, memory, options.shape.value_or(platform::PictureShape::Native));
  };
  int status = orbivane::RunProgram(surface, orbivane::MainRoutine, hooks) & 0xFF;
  return saved ? status : orbivane::kFailureStatus;
}
