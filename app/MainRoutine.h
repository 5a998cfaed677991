#pragma once

// app/: the program itself (its main routine, the show, the key commands,
// the title screen and the error trap), on the run-time services only.

namespace orbivane {

// Title screen, the two graphics modes, then the show for ever. Ends only
// through EndProgram.
void MainRoutine();

}  // namespace orbivane
