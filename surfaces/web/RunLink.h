#pragma once

// The page's link to the run so far: its start time and every key poll
// since, as the time= and play= parameters that replay it to the same
// picture.

#include <string>

#include "platform/keys/KeyScript.h"
#include "surfaces/web/WebSurface.h"

namespace orbivane::platform::web {

// From now on the page's Module.runLink() gives the link's query, settings
// ("?time=...") and then "&play=" and the polls so far, but only while the
// show is paused at a key poll, where the replay will pause too (else null;
// the empty text when the run is too long for a link). surface and recorder
// outlive the program's run.
void OfferRunLink(const WebSurface& surface, const keys::KeyScriptRecorder& recorder,
                  std::string settings);

}  // namespace orbivane::platform::web
