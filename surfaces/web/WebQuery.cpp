#include "surfaces/web/WebQuery.h"

#include <emscripten/emscripten.h>

namespace orbivane::platform::web {

const std::string& PageQuery() {
  static const std::string query = emscripten_run_script_string("location.search");
  return query;
}

}  // namespace orbivane::platform::web
