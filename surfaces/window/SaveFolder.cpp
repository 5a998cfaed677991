/*
 * Picks the folder for saved files and makes it if needed. ChooseSaveFolder() tries the working
 * folder first; only when that will not serve does it read the desktop's user-dirs.dirs and hand
 * the text to PicturesFolderNamed(), which parses it line by line without touching the disk.
 * Malformed lines and an unreadable file lead to the default under the home folder, while a
 * missing home or a failed mkdir comes back as a problem.
 */
#include "surfaces/window/SaveFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace orbivane::platform::window {
namespace {

constexpr std::string_view kPicturesKey = "XDG_PICTURES_DIR";
constexpr std::string_view kHomeVariable = "$HOME";
// A user-dirs.dirs file holds a handful of short lines; more is not one.
constexpr std::size_t kLongestUserDirs = 64 * 1024;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
}

// Consumes start only on a match; otherwise text stays as it was, so another form can be tried.
bool Take(std::string_view& text, std::string_view start) {
  if (!text.starts_with(start)) return false;
  text.remove_prefix(start.size());
  return true;
}

// The quoted value of one line that sets the pictures folder; nothing for
// any other line.
std::optional<std::string> PicturesFolderOfLine(std::string_view line, const std::string& home) {
  SkipBlanks(line);
  if (!Take(line, kPicturesKey)) return std::nullopt;
  SkipBlanks(line);
  // Requiring the equals sign here also turns away longer names that merely begin with the key.
  if (!Take(line, "=")) return std::nullopt;
  SkipBlanks(line);
  if (!Take(line, "\"")) return std::nullopt;
  std::string folder;
  if (Take(line, kHomeVariable)) {
    // $HOME must be a whole path component: "$HOME/Bilder" passes, "$HOMEWORK/x" does not.
    if (!line.starts_with('/') && !line.starts_with('"')) return std::nullopt;
    // The loop appends the rest, slash included: with home /home/u, "$HOME/Bilder" becomes
    // /home/u/Bilder.
    folder = home;
  } else if (!line.starts_with('/')) {
    return std::nullopt;
  }
  for (std::size_t at = 0; at < line.size(); ++at) {
    char c = line[at];
    // An escaped quote never gets here, as the backslash branch consumes it. Text after the
    // closing quote is ignored.
    if (c == '"') {
      while (!folder.empty() && folder.back() == '/') folder.pop_back();
      return folder.empty() ? "/" : folder;
    }
    if (c == '\\') {
      if (++at == line.size()) return std::nullopt;
      c = line[at];
    }
    // A zero byte would cut the path short once it is passed on as a C string.
    if (c == '\0') return std::nullopt;
    folder += c;
  }
  return std::nullopt;  // no closing quote
}

// The user's home folder: HOME when it is an absolute path, else the
// password database's.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* entry = getpwuid(getuid());
  if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') return entry->pw_dir;
  return {};
}

// The text of a regular file, at most kLongestUserDirs of it; empty when it
// cannot be read. Opened without waiting, so a named pipe cannot hold the
// window up.
std::string ReadSmallFile(const std::string& path) {
  int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (file < 0) return {};
  std::string text;
  struct stat status {};
  // Checks the open descriptor, not the path, so the file tested is the one read.
  if (fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
    text.resize(kLongestUserDirs);
    std::size_t filled = 0;
    while (filled < text.size()) {
      ssize_t got = read(file, text.data() + filled, text.size() - filled);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      filled += static_cast<std::size_t>(got);
    }
    // A read that fails midway keeps what came before. A line cut off inside its quotes is later
    // dropped for want of a closing quote.
    text.resize(filled);
  }
  close(file);
  return text;
}

std::string ConfigFolder(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return config;
  return home + "/.config";
}

// Compares device and inode, so a home folder reached through a symbolic link still matches. If
// either stat fails, the two count as different.
bool SameFile(const char* a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return stat(a, &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace

std::string PicturesFolderNamed(std::string_view userDirs, const std::string& home) {
  std::string folder = home + "/Pictures";
  while (!userDirs.empty()) {
    std::size_t end = userDirs.find('\n');
    std::string_view line = userDirs.substr(0, end);
    userDirs.remove_prefix(end == std::string_view::npos ? userDirs.size() : end + 1);
    // No early exit, so a later valid line replaces an earlier one, and a malformed line leaves
    // the last good value alone.
    if (auto named = PicturesFolderOfLine(line, home)) folder = *named;
  }
  return folder;
}

SaveFolder ChooseSaveFolder() {
  std::string home = HomeFolder();
  // Creating a file in a folder takes both write and search permission. With no home known there
  // is nothing to compare, and a writable working folder serves.
  bool workingFolderServes =
      access(".", W_OK | X_OK) == 0 && (home.empty() || !SameFile(".", home));
  if (workingFolderServes) return {};
  if (home.empty()) return {{}, "the working folder cannot be written and there is no home folder"};
  std::string folder =
      PicturesFolderNamed(ReadSmallFile(ConfigFolder(home) + "/user-dirs.dirs"), home);
  // Makes only the last component: a missing parent is reported as a problem. EEXIST is the usual
  // case of a folder already there.
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    return {{}, folder + ": " + std::strerror(errno)};
  }
  // The root already ends in a slash and must not get a second.
  return {folder == "/" ? folder : folder + "/", {}};
}

}  // namespace orbivane::platform::window
