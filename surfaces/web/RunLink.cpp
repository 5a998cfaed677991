#include "surfaces/web/RunLink.h"

#include <emscripten/emscripten.h>

#include <string>

namespace orbivane::platform::web {
namespace {

struct LinkedRun {
  const WebSurface* surface = nullptr;
  const keys::KeyScriptRecorder* recorder = nullptr;
  TimeOfDay start;
  std::string query;
};

LinkedRun linked;

}  // namespace
}  // namespace orbivane::platform::web

extern "C" EMSCRIPTEN_KEEPALIVE const char* orbivane_run_link() {
  using orbivane::platform::web::linked;
  if (linked.surface == nullptr || !linked.surface->paused() || !linked.recorder->inPoll()) {
    return nullptr;
  }
  std::string play = linked.recorder->text();
  linked.query =
      play.size() > orbivane::platform::keys::kLongestKeyScript
          ? std::string()
          : "?time=" + orbivane::platform::TimeOfDayWithHundredths(linked.start) + "&play=" + play;
  return linked.query.c_str();
}

// clang-format off
EM_JS(void, orbivane_offer_link, (), {
  Module.runLink = function () {
    var query = _orbivane_run_link();
    return query ? UTF8ToString(query) : null;
  };
});
// clang-format on

namespace orbivane::platform::web {

void OfferRunLink(const WebSurface& surface, const keys::KeyScriptRecorder& recorder,
                  TimeOfDay start) {
  linked = {&surface, &recorder, start, {}};
  orbivane_offer_link();
}

}  // namespace orbivane::platform::web
