// orbivane in a web page: the page is the one surface, and nothing is
// written: the URL's parameters stand for the command line and for a
// redirected standard input.

#include <emscripten/emscripten.h>

#include <exception>

#include "app/MainRoutine.h"
#include "cli/Options.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "runtime/lifecycle/ProgramRunner.h"
#include "surfaces/web/PageInput.h"
#include "surfaces/web/PageParameters.h"
#include "surfaces/web/RunLink.h"
#include "surfaces/web/WebQuery.h"
#include "surfaces/web/WebSurface.h"

// clang-format off
EM_JS(void, orbivane_page_starts, (int nativeShape, int scripted), {
  if (Module.onStart) Module.onStart({ nativeShape: nativeShape !== 0, scripted: scripted !== 0 });
});
// clang-format on

namespace {

namespace platform = orbivane::platform;
namespace web = orbivane::platform::web;

int Run(const web::PageParameters& parameters) {
  web::WebSurface surface(parameters.adapter.value_or(platform::Adapter::Ega));
  // The start is pinned, so a link to the run can name it.
  platform::TimeOfDay start = parameters.time.value_or(platform::LocalTimeOfDay());
  platform::StartClockAt(start);
  orbivane::RunHooks hooks;
  hooks.beforeGiveBack = web::HoldLastScreen;
  platform::keys::KeyScriptRecorder recorder;
  if (parameters.input) {
    web::RedirectStandardInput(*parameters.input);
  } else {
    hooks.recorder = &recorder;
    web::OfferRunLink(surface, recorder, web::RunSettingsQuery(start, parameters.adapter));
  }
  if (parameters.play) {
    hooks.typedKeys = *parameters.play;
    // A replay holds where its link was taken, as the show held then.
    hooks.afterTypedKeys = [&surface] { surface.pause(); };
  }
  orbivane_page_starts(parameters.shape == platform::PictureShape::Native,
                       parameters.input.has_value());
  return orbivane::RunProgram(surface, orbivane::MainRoutine, hooks) & 0xFF;
}

int Main() {
  web::PageParameters parameters = web::ReadPageParameters(web::PageQuery());
  if (!parameters.error.empty()) {
    platform::Say(parameters.error);
    return orbivane::cli::kUsageStatus;
  }
  try {
    return Run(parameters);
  } catch (const std::exception& failure) {
    return orbivane::FailUnexpectedly(failure.what());
  }
}

}  // namespace

int main() {
  // A page's program may end inside a wake-up of its own rather than one of
  // the runtime's timers, where nothing else would end the runtime and call
  // the page's onExit.
  emscripten_force_exit(Main());
}
