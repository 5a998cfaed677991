#pragma once

// The process's side of the old system: what its standard handles are,
// reading and writing them, and the signals it ignores or obeys.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orbivane::platform {

enum class HandleKind { Console, File, Pipe, NullDevice, OtherDevice };

// What standard input (0) or standard output (1) is connected to. A
// terminal counts as the console.
HandleKind QueryHandleKind(int handle);

// Opens the null device on each of standard input, output and error that
// is closed, so that nothing opened later lands there. Called first thing.
void OpenClosedStandardHandles();

// Ctrl+C (SIGINT) and Ctrl+Break (SIGQUIT) neither stop the program nor
// write anything.
void IgnoreInterruptSignal();
void IgnoreBreakSignal();
// A reader that went away (SIGPIPE) makes a write fail, which is lost; the
// program runs on.
void IgnoreBrokenPipeSignal();

// SIGTERM and SIGHUP only set a flag that the run time reads where it waits
// or polls, so the program ends through its end sequence.
void CatchTerminationSignals();
// The termination signal received, or 0 when none.
int PendingTerminationSignal();

enum class ReadResult { Byte, EndOfInput, TimedOut, Interrupted, Failed };
// Read one byte of standard input, waiting at most until deadline. Failed
// leaves the reason in errno.
ReadResult ReadStandardInput(std::chrono::steady_clock::time_point deadline, std::uint8_t& byte);

// Sleep until deadline on the monotonic clock; a signal ends the sleep early.
void SleepUntil(std::chrono::steady_clock::time_point deadline);

// Write bytes to standard output unchanged; a write that fails is lost.
void WriteStandardOutput(std::string_view bytes);

// Wait for one key on the controlling terminal of a process without a
// screen of its own (the exit prompt), keys typed ahead discarded; returns
// at once when the process has no controlling terminal.
void WaitForConsoleKey();

// One line on standard error: "orbivane: what: " and the text of error.
void LogFailure(std::string_view what, int error);

}  // namespace orbivane::platform
