#include "platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Timespec.h"

// The bounds of the executable's code, from the linker.
extern "C" const char __executable_start[];
extern "C" const char etext[];

namespace orbivane::platform {
namespace {

volatile std::sig_atomic_t terminationSignal = 0;
// A pipe that the signals a wait must end for write a byte into, and that
// every wait watches: a signal ends it at once, even one that came just
// before the wait began. It is never emptied while the program runs: one
// byte ends every later wait at once too, until the waits are drained.
int wakePipe[2] = {-1, -1};

extern "C" void NoteTerminationSignal(int signal) {
  terminationSignal = signal;
  WakeWaits();
}

// The pipe's read end, made the first time it is asked for.
int WakeDescriptor() {
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = -1;
  return wakePipe[0];
}

volatile std::sig_atomic_t consoleStopAsked = 0;
volatile std::sig_atomic_t consoleContinued = 0;

extern "C" void NoteConsoleStop(int) {
  consoleStopAsked = 1;
}

extern "C" void NoteConsoleContinue(int) {
  consoleContinued = 1;
}

bool IsNullDevice(const struct stat& status) {
  // The null device is character device 1:3 on Linux.
  return S_ISCHR(status.st_mode) && major(status.st_rdev) == 1 && minor(status.st_rdev) == 3;
}

// Safe in a signal handler: write() alone, and errno as it was.
void WriteWhole(int descriptor, std::string_view bytes) {
  int savedErrno = errno;
  while (!bytes.empty()) {
    ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  errno = savedErrno;
}

struct DivideErrorRoute {
  DivideErrorTrap trap = nullptr;
  int lastStatus = 0;
  pthread_t thread{};
  bool routed = false;
  struct sigaction before {};
};
DivideErrorRoute divideErrorRoute;

#ifdef ORBIVANE_TRAPS_THROW
// The program's own code is the executable's, compiled with the rest of it.
bool InProgramCode(const void* address) {
  const char* at = static_cast<const char*>(address);
  return at >= __executable_start && at < etext;
}

// The kernel's report of a division of the program's own code on the
// routing thread, outside any host call: not a signal sent, and a fault
// that code can throw from.
bool ProgramFault(const siginfo_t& info, const DivideErrorRoute& route) {
  return (info.si_code == FPE_INTDIV || info.si_code == FPE_INTOVF) &&
         pthread_equal(pthread_self(), route.thread) != 0 && detail::hostCalls == 0 &&
         InProgramCode(info.si_addr);
}
#else
// No trapping instruction of this build can throw.
bool ProgramFault(const siginfo_t&, const DivideErrorRoute&) {
  return false;
}
#endif

extern "C" void OnDivideError(int, siginfo_t* info, void*) {
  const DivideErrorRoute& route = divideErrorRoute;
  route.trap(ProgramFault(*info, route));
  _exit(route.lastStatus);
}

}  // namespace

HandleKind QueryHandleKind(int handle) {
  if (isatty(handle)) return HandleKind::Console;
  struct stat status {};
  if (fstat(handle, &status) != 0) return HandleKind::OtherDevice;
  if (S_ISREG(status.st_mode)) return HandleKind::File;
  if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) return HandleKind::Pipe;
  if (IsNullDevice(status)) return HandleKind::NullDevice;
  return HandleKind::OtherDevice;
}

void OpenClosedStandardHandles() {
  for (int handle : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(handle, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor is the closed one.
    int opened = open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != handle) close(opened);
  }
}

void IgnoreInterruptSignal() {
  std::signal(SIGINT, SIG_IGN);
}

void IgnoreBreakSignal() {
  std::signal(SIGQUIT, SIG_IGN);
}

void IgnoreBrokenPipeSignal() {
  std::signal(SIGPIPE, SIG_IGN);
}

void WakeWaits() {
  int saved = errno;
  if (wakePipe[1] >= 0 && write(wakePipe[1], "", 1) < 0) {
    // A full pipe already ends every wait.
  }
  errno = saved;
}

void DrainWakes() {
  char bytes[64];
  if (wakePipe[0] >= 0) {
    while (read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
  }
}

WaitEnd WaitForReadable(int descriptor, MonotonicClock::time_point deadline) {
  pollfd watched[2] = {{descriptor, POLLIN, 0}, {WakeDescriptor(), POLLIN, 0}};
  MonotonicClock::time_point now = MonotonicClock::now();
  timespec timeout = TimespecOf(std::max(deadline - now, MonotonicClock::duration::zero()));
  int ready = ppoll(watched, 2, &timeout, nullptr);
  if (ready < 0) return errno == EINTR ? WaitEnd::Woken : WaitEnd::Failed;
  if (watched[0].revents != 0) return WaitEnd::Readable;
  if (watched[1].revents != 0) return WaitEnd::Woken;
  return WaitEnd::TimedOut;
}

void CatchTerminationSignals() {
  WakeDescriptor();
  struct sigaction action {};
  action.sa_handler = NoteTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read returns and the flag is seen
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

int PendingTerminationSignal() {
  return terminationSignal;
}

void RouteDivideErrors(DivideErrorTrap trap, int lastStatus) {
  DivideErrorRoute& route = divideErrorRoute;
  route.trap = trap;
  route.lastStatus = lastStatus;
  route.thread = pthread_self();
  if (route.routed) return;
  struct sigaction action {};
  action.sa_sigaction = OnDivideError;
  sigemptyset(&action.sa_mask);
  // Left by a throw, not by a return: the signal must not stay blocked.
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  route.routed = sigaction(SIGFPE, &action, &route.before) == 0;
}

void GiveBackDivideErrors() {
  DivideErrorRoute& route = divideErrorRoute;
  if (!std::exchange(route.routed, false)) return;
  sigaction(SIGFPE, &route.before, nullptr);
}

ReadResult ReadStandardInput(MonotonicClock::time_point deadline, std::uint8_t& byte) {
  switch (WaitForReadable(STDIN_FILENO, deadline)) {
    case WaitEnd::Readable:
      break;
    case WaitEnd::Woken:
      return ReadResult::Interrupted;
    case WaitEnd::TimedOut:
      return ReadResult::TimedOut;
    case WaitEnd::Failed:
      return ReadResult::Failed;
  }
  ssize_t got = read(STDIN_FILENO, &byte, 1);
  if (got == 1) return ReadResult::Byte;
  if (got == 0) return ReadResult::EndOfInput;
  if (errno == EINTR) return ReadResult::Interrupted;
  if (errno == EAGAIN) return ReadResult::TimedOut;
  return ReadResult::Failed;
}

MonotonicClock::time_point MonotonicClock::now() noexcept {
  return std::chrono::steady_clock::now();
}

void SleepUntil(MonotonicClock::time_point deadline) {
  WaitForReadable(-1, deadline);
}

void WriteStandardOutput(std::string_view bytes) {
  WriteWhole(STDOUT_FILENO, bytes);
}

void WriteStandardError(std::string_view bytes) {
  WriteWhole(STDERR_FILENO, bytes);
}

void StopProcess() {
  struct sigaction standard {};
  struct sigaction mine {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGTSTP, &standard, &mine);
  sigset_t stop;
  sigset_t before;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, &before);
  raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &mine, nullptr);
}

struct ConsoleKeyboard::Saved {
  int terminal = -1;
  bool modesChanged = false;
  termios modes{};
  termios keys{};
  struct sigaction interrupt {};
  struct sigaction stop {};
  struct sigaction resume {};
};

ConsoleKeyboard::ConsoleKeyboard() : saved_(std::make_unique<Saved>()) {
  Saved& saved = *saved_;
  saved.terminal = open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (saved.terminal < 0) return;
  struct sigaction note {};
  sigemptyset(&note.sa_mask);
  note.sa_flags = 0;  // no SA_RESTART: a signal ends the wait at once
  note.sa_handler = NoteTerminationSignal;
  sigaction(SIGINT, &note, &saved.interrupt);
  note.sa_handler = NoteConsoleStop;
  sigaction(SIGTSTP, &note, &saved.stop);
  // A program started with stops ignored is not to be stopped.
  if (saved.stop.sa_handler == SIG_IGN) sigaction(SIGTSTP, &saved.stop, nullptr);
  note.sa_handler = NoteConsoleContinue;
  sigaction(SIGCONT, &note, &saved.resume);
  if (tcgetattr(saved.terminal, &saved.modes) != 0) return;
  saved.keys = saved.modes;
  saved.keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  saved.keys.c_cc[VMIN] = 1;
  saved.keys.c_cc[VTIME] = 0;
  saved.modesChanged = tcsetattr(saved.terminal, TCSANOW, &saved.keys) == 0;
}

ConsoleKeyboard::~ConsoleKeyboard() {
  Saved& saved = *saved_;
  if (saved.terminal < 0) return;
  // Keys typed while nothing echoed are not left for the shell to show.
  if (saved.modesChanged) tcsetattr(saved.terminal, TCSAFLUSH, &saved.modes);
  sigaction(SIGINT, &saved.interrupt, nullptr);
  sigaction(SIGTSTP, &saved.stop, nullptr);
  sigaction(SIGCONT, &saved.resume, nullptr);
  close(saved.terminal);
}

// Stopped (Ctrl+Z), the terminal goes back as it was found before the
// process stops; continued, by a shell that may have put its own modes in
// force meanwhile, the prompt takes its key mode again. The signals are
// held but while the wait sleeps, so none is missed between a look at the
// flags and the sleep.
void ConsoleKeyboard::waitForKey() {
  const Saved& saved = *saved_;
  if (!saved.modesChanged) return;
  tcflush(saved.terminal, TCIFLUSH);
  sigset_t held;
  sigset_t waiting;
  sigemptyset(&held);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT}) sigaddset(&held, signal);
  sigprocmask(SIG_BLOCK, &held, &waiting);
  pollfd input{saved.terminal, POLLIN, 0};
  while (terminationSignal == 0) {
    if (consoleStopAsked != 0) {
      consoleStopAsked = 0;
      tcsetattr(saved.terminal, TCSADRAIN, &saved.modes);
      StopProcess();
    }
    if (consoleContinued != 0) {
      consoleContinued = 0;
      tcsetattr(saved.terminal, TCSANOW, &saved.keys);
    }
    if (ppoll(&input, 1, nullptr, &waiting) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    std::uint8_t key = 0;
    if (read(saved.terminal, &key, 1) >= 0 || errno != EINTR) break;
  }
  sigprocmask(SIG_SETMASK, &waiting, nullptr);
}

}  // namespace orbivane::platform
