#include "capture/file/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace orbivane::platform {
namespace {

// Numbered names go no further: a folder that full is a mistake.
constexpr int kLastNumber = 99999;

std::string Numbered(const std::string& prefix, int number, const std::string& suffix) {
  return prefix + std::to_string(number) + suffix;
}

// Anything under the name, a dangling link too, or a name that cannot be
// looked at, keeps a number from being chosen.
bool Taken(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

std::string ThroughLink(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

// A file replaced keeps its permissions; a new one is made as any other
// file would be, not private as a temporary file is.
mode_t ModeFor(const std::string& target) {
  struct stat status {};
  if (stat(target.c_str(), &status) == 0) return status.st_mode & 0777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string FolderOf(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

using FileIdentity = std::pair<dev_t, ino_t>;

// The file at path, by its device and inode, where there is one.
std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

std::string BaseName(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Gives from the name to unless a file has it, in which case errno is
// EEXIST; nothing is ever replaced, even by a writer racing this one.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A file system without that flag: a second link, then the first goes.
  if (link(from.c_str(), to.c_str()) != 0) return false;
  unlink(from.c_str());
  return true;
}

// The rename itself reaches the disk, not only the file's content.
void SyncFolder(const std::string& path) {
  int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  fsync(folder);
  close(folder);
}

}  // namespace

FileName FileName::Replacing(std::string path) {
  return FileName(std::move(path), {}, false);
}

FileName FileName::FirstFree(std::string prefix, std::string suffix) {
  return FileName(std::move(prefix), std::move(suffix), true);
}

std::unique_ptr<WholeFile> WholeFile::Begin(const FileName& name, std::string& problem) {
  int number = 1;
  std::string target;
  if (name.numbered_) {
    while (number <= kLastNumber && Taken(Numbered(name.path_, number, name.suffix_))) ++number;
    if (number > kLastNumber) {
      problem = std::strerror(EEXIST);
      return nullptr;
    }
    target = Numbered(name.path_, number, name.suffix_);
  } else {
    target = ThroughLink(name.path_);
  }
  std::string temporary = target + ".partial-XXXXXX";
  int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) {
    problem = std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<WholeFile>(
      new WholeFile(name, std::move(target), std::move(temporary), descriptor, number));
}

WholeFile::WholeFile(FileName name, std::string target, std::string temporary, int descriptor,
                     int number)
    : wanted_(std::move(name)),
      name_(wanted_.numbered_ ? target : wanted_.path_),
      target_(std::move(target)),
      temporary_(std::move(temporary)),
      descriptor_(descriptor),
      number_(number) {}

WholeFile::~WholeFile() {
  if (!completed_) discard();
}

std::string WholeFile::complete() {
  if (completed_) return {};
  std::string problem;
  if (fchmod(descriptor_, ModeFor(target_)) != 0 || fsync(descriptor_) != 0) {
    problem = std::strerror(errno);
  }
  if (close(std::exchange(descriptor_, -1)) != 0 && problem.empty()) problem = std::strerror(errno);
  if (problem.empty() && !takeName()) problem = std::strerror(errno);
  if (!problem.empty()) {
    discard();
    return problem;
  }
  completed_ = true;
  SyncFolder(target_);
  return {};
}

bool WholeFile::takeName() {
  if (!wanted_.numbered_) return std::rename(temporary_.c_str(), target_.c_str()) == 0;
  for (; number_ <= kLastNumber; ++number_) {
    target_ = Numbered(wanted_.path_, number_, wanted_.suffix_);
    if (RenameWithoutReplacing(temporary_, target_)) {
      name_ = target_;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

void WholeFile::discard() {
  if (descriptor_ >= 0) close(std::exchange(descriptor_, -1));
  unlink(temporary_.c_str());
}

WrittenFile WriteWholeFile(const FileName& name, const FileWriter& write) {
  WrittenFile written;
  std::unique_ptr<WholeFile> file = WholeFile::Begin(name, written.problem);
  if (!file) return written;
  written.problem = write(file->descriptor());
  if (written.problem.empty()) written.problem = file->complete();
  written.name = file->name();
  return written;
}

std::string TargetProblem(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) return "not a regular file";
    if (access(path.c_str(), W_OK) != 0) return std::strerror(errno);
  } else if (errno != ENOENT) {
    return std::strerror(errno);
  }
  std::string folder = FolderOf(ThroughLink(path));
  if (stat(folder.c_str(), &status) != 0) return std::strerror(errno);
  if (!S_ISDIR(status.st_mode)) return std::strerror(ENOTDIR);
  if (access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return {};
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::optional<FileIdentity> first = IdentityOf(a);
  std::optional<FileIdentity> second = IdentityOf(b);
  if (first || second) return first == second;
  std::string firstTarget = ThroughLink(a);
  std::string secondTarget = ThroughLink(b);
  if (BaseName(firstTarget) != BaseName(secondTarget)) return false;
  std::optional<FileIdentity> folder = IdentityOf(FolderOf(firstTarget));
  return folder && folder == IdentityOf(FolderOf(secondTarget));
}

}  // namespace orbivane::platform
