#pragma once

namespace orbivane {

// The program's one error handler: clears the screen, writes its message
// and ends the program. Never resumes.
void ErrorTrap();

}  // namespace orbivane
