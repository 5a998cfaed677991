#pragma once

// The screen's life around the services: what the run time learns at
// start, the first use that takes the display over, and the hand-back.

#include "runtime/RunTime.h"

namespace orbivane {

// At program start: ask the display what it is and set the screen state
// from it. Nothing is drawn.
void StartScreenServices(RunTime& run);

// Performed by every screen service before it acts: raises error 68 for a
// process without a screen, and on the run's first screen service takes
// the display over.
void TakeScreenForFirstUse(RunTime& run);
inline void UseScreen(RunTime& run) {
  if (!run.facts.screenTaken || run.facts.noScreen) TakeScreenForFirstUse(run);
}

// The start mode again, cleared, if the program ends in another one; the
// display cursor shown at the text cursor.
void RestoreStartScreen(RunTime& run);

}  // namespace orbivane
