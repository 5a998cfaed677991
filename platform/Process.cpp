#include "platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/Timespec.h"

namespace orbivane::platform {
namespace {

volatile std::sig_atomic_t terminationSignal = 0;

extern "C" void NoteTerminationSignal(int signal) {
  terminationSignal = signal;
}

bool IsNullDevice(const struct stat& status) {
  // The null device is character device 1:3 on Linux.
  return S_ISCHR(status.st_mode) && major(status.st_rdev) == 1 && minor(status.st_rdev) == 3;
}

int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
  auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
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

void IgnoreInterruptSignal() {
  std::signal(SIGINT, SIG_IGN);
}

void IgnoreBreakSignal() {
  std::signal(SIGQUIT, SIG_IGN);
}

void CatchTerminationSignals() {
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

ReadResult ReadStandardInput(std::chrono::steady_clock::time_point deadline, std::uint8_t& byte) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  int ready = poll(&input, 1, MillisecondsUntil(deadline));
  if (ready < 0) return errno == EINTR ? ReadResult::Interrupted : ReadResult::EndOfInput;
  if (ready == 0) return ReadResult::TimedOut;
  ssize_t got = read(STDIN_FILENO, &byte, 1);
  if (got == 1) return ReadResult::Byte;
  if (got < 0 && errno == EINTR) return ReadResult::Interrupted;
  if (got < 0 && errno == EAGAIN) return ReadResult::TimedOut;
  return ReadResult::EndOfInput;
}

void SleepUntil(std::chrono::steady_clock::time_point deadline) {
  // steady_clock is CLOCK_MONOTONIC on Linux.
  timespec until = TimespecOf(deadline.time_since_epoch());
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

void WriteStandardOutput(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void WaitForConsoleKey() {
  int terminal = open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (terminal < 0) return;
  termios saved{};
  if (tcgetattr(terminal, &saved) == 0) {
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSAFLUSH also discards the keys typed ahead.
    tcsetattr(terminal, TCSAFLUSH, &raw);
    std::uint8_t key = 0;
    while (read(terminal, &key, 1) < 0 && errno == EINTR && terminationSignal == 0) {
    }
    tcsetattr(terminal, TCSAFLUSH, &saved);
  }
  close(terminal);
}

}  // namespace orbivane::platform
