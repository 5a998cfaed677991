#pragma once

namespace orbivane {

// Title screen, the two graphics modes, then the show for ever. Ends only
// through EndProgram.
void MainRoutine();

}  // namespace orbivane
