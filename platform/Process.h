#pragma once

// The process's side of the old system: what its standard handles are,
// reading and writing them, and the signals it ignores or obeys.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/Clock.h"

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

// The exit status of a process ended by signal, as a shell reports it.
constexpr int StatusAfterSignal(int signal) {
  return 128 + signal;
}
// The status of a program whose terminal or window system went away: a
// hang-up's.
inline int StatusAfterHangUp() {
  return StatusAfterSignal(SIGHUP);
}

// SIGTERM and SIGHUP only set a flag that the run time reads where it waits
// or polls, so the program ends through its end sequence.
void CatchTerminationSignals();
// The termination signal received, or 0 when none.
int PendingTerminationSignal();

// Ends every wait that is waiting now or begins later, until DrainWakes:
// for a signal handler (it is async-signal-safe) whose signal the program
// must see at once.
void WakeWaits();
// Later waits wait again; the signals' own flags keep what they said.
void DrainWakes();

enum class WaitEnd { Readable, Woken, TimedOut, Failed };
// Waits until descriptor (none when negative) can be read, WakeWaits is
// called, or deadline; Failed leaves the reason in errno.
WaitEnd WaitForReadable(int descriptor, MonotonicClock::time_point deadline);

// The processor's divide error (SIGFPE) calls trap in the signal handler.
// programFault says whether it is the fault of a division in the program's
// own code, on the thread that routed the trap and outside any host call:
// that code is built so that a trapping instruction can throw, and trap may
// then leave by throwing (where the compiler cannot build it so, no fault
// counts as the program's). A trap that returns has used only calls that
// are safe in a signal handler; the process then ends at once with
// lastStatus.
using DivideErrorTrap = void (*)(bool programFault);
void RouteDivideErrors(DivideErrorTrap trap, int lastStatus);
// The trap as it was before it was routed.
void GiveBackDivideErrors();

namespace detail {
inline volatile std::sig_atomic_t hostCalls = 0;
}  // namespace detail

// Runs call, a call from the run time into the host's side (a surface, a
// recorder): a divide error there is not the program's, and its half-done
// work is not unwound as if it were.
template <typename Call>
decltype(auto) InHost(Call call) {
  struct Mark {
    Mark() { detail::hostCalls = detail::hostCalls + 1; }
    Mark(const Mark&) = delete;
    Mark& operator=(const Mark&) = delete;
    ~Mark() { detail::hostCalls = detail::hostCalls - 1; }
  } mark;
  return call();
}

enum class ReadResult { Byte, EndOfInput, TimedOut, Interrupted, Failed };
// Read one byte of standard input, waiting at most until deadline. Failed
// leaves the reason in errno.
ReadResult ReadStandardInput(MonotonicClock::time_point deadline, std::uint8_t& byte);

// Sleep until deadline on the monotonic clock; a termination signal ends
// the sleep early.
void SleepUntil(MonotonicClock::time_point deadline);

// Write bytes to standard output, or error, unchanged; a write that fails
// is lost. Both are safe in a signal handler.
void WriteStandardOutput(std::string_view bytes);
void WriteStandardError(std::string_view bytes);

// Stops the process as SIGTSTP's default action would, however SIGTSTP is
// handled now; returns once the process is continued.
void StopProcess();

// The controlling terminal of a process without a screen of its own, as
// the exit prompt's keyboard. While it exists the terminal neither echoes
// nor waits for a line, and Ctrl+C (SIGINT) ends the wait as a termination
// signal does; on every way out, a stop (Ctrl+Z) among them, it is put back
// as it was, and after a stop it takes its keys again.
class ConsoleKeyboard {
 public:
  ConsoleKeyboard();
  ConsoleKeyboard(const ConsoleKeyboard&) = delete;
  ConsoleKeyboard& operator=(const ConsoleKeyboard&) = delete;
  ~ConsoleKeyboard();

  // Discards the keys typed ahead, then waits for one key; returns at once
  // without a controlling terminal, or when a termination signal arrives.
  void waitForKey();

 private:
  // The terminal and what it was set to before.
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace orbivane::platform
