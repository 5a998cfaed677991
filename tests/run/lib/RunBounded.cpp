// run-bounded: runs a test script with a time limit of its own, shorter than
// CTest's, and ends every process the script started, on every way out.
//
//   run-bounded SECONDS COMMAND [ARGUMENT...]
//
// The command runs in a process group of its own, and this process is the
// subreaper of all it starts: nothing escapes by being orphaned (a server
// that detaches itself, a program in a session of its own), and CTest's own
// end of a test, which kills the tree of processes under it, reaches them
// all. At the time limit, or when this process is asked to end, the group is
// sent SIGTERM, so that the script's own clean-up runs; what is left a few
// seconds later is killed. Processes that outlive the command are ended the
// same way and fail the test, each named on standard error: a test ends
// what it started.

#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long a script has for its clean-up once asked to end, and how long
// what it leaves behind has to end by itself (a server told to quit).
constexpr auto kCleanUpTime = std::chrono::seconds(10);
constexpr auto kLingerTime = std::chrono::seconds(5);
constexpr int kTimedOutStatus = 124;

timespec TimespecOf(Clock::duration duration) {
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
  auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(duration - seconds);
  return {static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

// A file of /proc, read whole; empty once its process has gone.
std::string ProcFile(const std::string& path) {
  std::string content;
  int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return content;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(file, buffer, sizeof buffer)) > 0) {
    content.append(buffer, static_cast<std::size_t>(got));
  }
  close(file);
  return content;
}

// The live processes under this one, from /proc: their ids, each parent's
// before its children.
std::vector<pid_t> Descendants() {
  std::map<pid_t, std::vector<pid_t>> children;
  if (DIR* proc = opendir("/proc")) {
    while (dirent* entry = readdir(proc)) {
      pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
      if (pid <= 0) continue;
      std::string stat = ProcFile("/proc/" + std::string(entry->d_name) + "/stat");
      // pid (name) state ppid …; the name may hold spaces and parentheses.
      std::string::size_type end = stat.rfind(')');
      if (end == std::string::npos) continue;
      char state = 0;
      int parent = 0;
      if (std::sscanf(stat.c_str() + end + 1, " %c %d", &state, &parent) != 2) continue;
      if (state != 'Z') children[parent].push_back(pid);
    }
    closedir(proc);
  }
  std::vector<pid_t> found = children[getpid()];
  for (std::size_t at = 0; at < found.size(); ++at) {
    const std::vector<pid_t>& below = children[found[at]];
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}

std::string CommandOf(pid_t pid) {
  std::string command = ProcFile("/proc/" + std::to_string(pid) + "/cmdline");
  for (char& c : command) {
    if (c == '\0') c = ' ';
  }
  return command;
}

class Run {
 public:
  explicit Run(pid_t command) : command_(command) {}

  // Waits until deadline for the command to end, or for a signal asking
  // this process to end; returns the signal, 0 when the command ended, -1
  // at the deadline.
  int awaitCommand(Clock::time_point deadline, const sigset_t& watched) {
    while (!status_) {
      Clock::time_point now = Clock::now();
      if (now >= deadline) return -1;
      timespec left = TimespecOf(deadline - now);
      int signal = sigtimedwait(&watched, nullptr, &left);
      if (signal == SIGCHLD) {
        reap();
      } else if (signal > 0) {
        return signal;
      }
    }
    return 0;
  }

  // Waits up to limit for every process under this one to end.
  bool awaitNone(Clock::duration limit) {
    Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
      reap();
      if (Descendants().empty()) return true;
      if (Clock::now() >= deadline) return false;
      timespec pause = TimespecOf(std::chrono::milliseconds(20));
      nanosleep(&pause, nullptr);
    }
  }

  // Every process under this one: asked to end, then killed.
  void endAll() {
    for (pid_t pid : Descendants()) kill(pid, SIGTERM);
    if (awaitNone(kCleanUpTime)) return;
    for (pid_t pid : Descendants()) kill(pid, SIGKILL);
    awaitNone(kCleanUpTime);
  }

  bool ended() const { return status_.has_value(); }
  // The command's status as a shell gives it.
  int status() const {
    if (WIFEXITED(*status_)) return WEXITSTATUS(*status_);
    return 128 + WTERMSIG(*status_);
  }

 private:
  void reap() {
    int status = 0;
    pid_t pid = 0;
    while ((pid = waitpid(-1, &status, WNOHANG)) > 0) {
      if (pid == command_) status_ = status;
    }
  }

  pid_t command_;
  std::optional<int> status_;
};

}  // namespace

int main(int argc, char** argv) {
  int seconds = argc >= 3 ? std::atoi(argv[1]) : 0;
  if (seconds <= 0) {
    std::fputs("usage: run-bounded SECONDS COMMAND [ARGUMENT...]\n", stderr);
    return 2;
  }
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  sigset_t watched;
  sigset_t before;
  sigemptyset(&watched);
  for (int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaddset(&watched, signal);
  sigprocmask(SIG_BLOCK, &watched, &before);

  pid_t command = fork();
  if (command < 0) {
    std::perror("run-bounded: fork");
    return 2;
  }
  if (command == 0) {
    sigprocmask(SIG_SETMASK, &before, nullptr);
    setpgid(0, 0);
    execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    _exit(127);
  }
  setpgid(command, command);

  Run run(command);
  const char* name = argv[2];
  int stop = run.awaitCommand(Clock::now() + std::chrono::seconds(seconds), watched);
  if (stop != 0) {
    if (stop < 0) {
      std::fprintf(stderr, "run-bounded: %s ran past %d s: ending it\n", name, seconds);
    } else {
      std::fprintf(stderr, "run-bounded: asked to end: ending %s\n", name);
    }
    // The script's group first: its traps end what it started.
    kill(-command, SIGTERM);
    run.awaitCommand(Clock::now() + kCleanUpTime, watched);
  }
  bool leftNothing = run.awaitNone(kLingerTime);
  if (!leftNothing) {
    for (pid_t pid : Descendants()) {
      std::fprintf(stderr, "run-bounded: left running: %d %s\n", static_cast<int>(pid),
                   CommandOf(pid).c_str());
    }
    run.endAll();
  }
  if (stop < 0) return kTimedOutStatus;
  if (stop > 0) return 128 + stop;
  // A test that passed but left processes running failed all the same.
  return run.status() == 0 && !leftNothing ? 1 : run.status();
}
