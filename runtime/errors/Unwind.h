#pragma once

// What the run time throws to abandon work in progress. Only the program
// runner catches these.

#include <cstdint>

namespace orbivane {

struct RunTimeErrorRaised {
  std::int16_t number;
};

struct ProgramEndRequested {
  std::uint16_t exitStatus;
};

// Ends the program through its end sequence with the given status: after
// EndProgram, at the end of redirected input, when the window is closed or
// a termination signal arrives.
[[noreturn]] void EndProgramWithStatus(std::uint16_t exitStatus);

}  // namespace orbivane
