#pragma once

// pacing/: the speed of the show: each frame's counted loop as a sleep to
// its deadline, serving the surface while it waits.

#include <chrono>
#include <cstdint>

namespace orbivane {

// One count of the pacing loop stands for this much time, and every frame
// for a fixed drawing time of the old display besides. At the start value
// of 500 a frame lasts 3.83 ms (about 260 segments a second); at 32000,
// 224 ms (4.5 a second); at 2, 0.35 ms (about 2,900 a second).
inline constexpr std::chrono::microseconds kPacingIterationCost{7};
inline constexpr std::chrono::microseconds kFrameDrawingCost{333};

// Counts from 1 to delay. The counting takes its time by sleeping until
// the frame's deadline, serving the surface meanwhile; the processor is
// idle in between.
void PacingLoop(std::int16_t delay);

// Program time moves on by duration, the screen staying as it stands: the
// display and the observer of the run are told first. Ends the program with
// status 1 when the observer failed, and with status 0 when it is complete
// and the run is to end with it.
void PassProgramTime(std::chrono::microseconds duration);

}  // namespace orbivane
