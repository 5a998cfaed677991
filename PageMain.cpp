// orbivane in a web page: the page is the one surface, and nothing is
// written: the URL's parameters stand for the command line.

#include <emscripten/emscripten.h>

#include <exception>
#include <string>
#include <vector>

#include "app/MainRoutine.h"
#include "cli/Options.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "runtime/lifecycle/ProgramRunner.h"
#include "surfaces/web/WebSurface.h"

namespace {

namespace cli = orbivane::cli;
namespace platform = orbivane::platform;

int Run(const cli::Options& options) {
  if (options.display != platform::SurfaceChoice::Automatic || options.screenshot ||
      options.record) {
    platform::Say("a web page shows the program on its canvas, and writes no files");
    return cli::kUsageStatus;
  }
  platform::web::WebSurface surface(options.adapter.value_or(platform::Adapter::Ega));
  if (options.timeOfDay) platform::StartClockAt(*options.timeOfDay);
  orbivane::RunHooks hooks;
  hooks.beforeGiveBack = platform::web::HoldLastScreen;
  return orbivane::RunProgram(surface, orbivane::MainRoutine, hooks) & 0xFF;
}

int Main(int argc, char** argv) {
  cli::ParseResult parsed = cli::ParseOptions(std::vector<std::string_view>(argv + 1, argv + argc));
  if (auto answered = cli::AnswerWithoutRunning(parsed)) return *answered;
  try {
    return Run(parsed.options);
  } catch (const std::exception& failure) {
    return orbivane::FailUnexpectedly(failure.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A page's program may end inside a wake-up of its own rather than one of
  // the runtime's timers, where nothing else would end the runtime and call
  // the page's onExit.
  emscripten_force_exit(Main(argc, argv));
}
