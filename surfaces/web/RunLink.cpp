#include "surfaces/web/RunLink.h"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>

namespace orbivane::platform::web {
namespace {

struct LinkedRun {
  const WebSurface* surface = nullptr;
  const keys::KeyScriptRecorder* recorder = nullptr;
  std::string settings;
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
  linked.query = play.size() > orbivane::platform::keys::kLongestKeyScript
                     ? std::string()
                     : linked.settings + "&play=" + play;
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
                  std::string settings) {
  linked = {&surface, &recorder, std::move(settings), {}};
  orbivane_offer_link();
}

}  // namespace orbivane::platform::web
