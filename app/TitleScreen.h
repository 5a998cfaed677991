#pragma once

namespace orbivane {

// The help screen in yellow on blue; waits for any key and discards it.
void ShowTitleScreen();

}  // namespace orbivane
