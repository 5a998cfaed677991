#include "surfaces/terminal/Tmux.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace orbivane::platform::terminal {
namespace {

// A pipe's two ends, closed with it.
struct Pipe {
  std::array<int, 2> ends{-1, -1};
  ~Pipe() {
    for (int end : ends) {
      if (end >= 0) close(end);
    }
  }
};

}  // namespace

std::optional<bool> TmuxPassesThrough(std::string_view pane, std::chrono::milliseconds timeout) {
  Pipe output;
  if (pipe2(output.ends.data(), O_CLOEXEC) != 0) return std::nullopt;
  std::string target(pane);
  std::vector<const char*> arguments = {"tmux", "show-options", "-Apv"};
  if (target.empty()) {
    arguments.back() = "-gv";
  } else {
    arguments.push_back("-t");
    arguments.push_back(target.c_str());
  }
  arguments.push_back("allow-passthrough");
  arguments.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&files, output.ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The program ignores Ctrl+C; tmux need not.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t child = -1;
  int spawned = posix_spawnp(&child, "tmux", &files, &attributes,
                             const_cast<char* const*>(arguments.data()), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  close(output.ends[1]);
  output.ends[1] = -1;
  if (spawned != 0) return std::nullopt;

  std::string answer;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{output.ends[0], POLLIN, 0};
    int waiting = left.count() > 0 ? poll(&ready, 1, static_cast<int>(left.count())) : 0;
    if (waiting < 0 && errno == EINTR) continue;
    if (waiting <= 0) {
      kill(child, SIGKILL);
      break;
    }
    char buffer[64];
    ssize_t got = read(output.ends[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || answer.size() > 256) break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  // "all" (tmux 3.4) passes on from panes out of sight too.
  return answer == "on" || answer == "all";
}

}  // namespace orbivane::platform::terminal
