#pragma once

// file/: the one way the program writes a file. A file appears under its
// name only when it is whole: it is written under a temporary name beside
// it (NAME.partial-XXXXXX), flushed to the disk, and then renamed into
// place. A failure, or an end before the file was complete, removes the
// temporary file and leaves a file that had the name as it was.

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace orbivane::platform {

// The name a whole file is to take.
class FileName {
 public:
  // path itself: a file of that name is replaced, whole, only at the end.
  // Through a symbolic link the file it names is replaced.
  static FileName Replacing(std::string path);
  // The first of prefix1suffix, prefix2suffix, … that is free at the end:
  // no file is ever replaced, and none is made before the end.
  static FileName FirstFree(std::string prefix, std::string suffix);

 private:
  friend class WholeFile;
  FileName(std::string path, std::string suffix, bool numbered)
      : path_(std::move(path)), suffix_(std::move(suffix)), numbered_(numbered) {}

  std::string path_;  // the path, or the prefix of a numbered name
  std::string suffix_;
  bool numbered_ = false;
};

// A file being written under its temporary name.
class WholeFile {
 public:
  // Makes the temporary file beside where the name puts it. Returns
  // nothing, with problem set, when it cannot be made.
  static std::unique_ptr<WholeFile> Begin(const FileName& name, std::string& problem);
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
  // A file never completed is removed.
  ~WholeFile();

  // Open for writing; it stays this object's.
  int descriptor() const { return descriptor_; }
  // For a writer that opens the file by its name.
  const std::string& temporaryPath() const { return temporary_; }
  // The name the file has once complete: for a numbered one the first that
  // was free when it began, until the end finds it taken meanwhile.
  const std::string& name() const { return name_; }

  // Flushes the file to the disk and gives it its name. Returns an empty
  // text on success, else what went wrong; the file is gone then.
  std::string complete();

 private:
  WholeFile(FileName name, std::string target, std::string temporary, int descriptor, int number);
  bool takeName();
  void discard();

  FileName wanted_;
  std::string name_;
  // Where the file goes: name_, or the file a symbolic link there names.
  std::string target_;
  std::string temporary_;
  int descriptor_ = -1;
  int number_ = 0;  // of a numbered name
  bool completed_ = false;
};

// What became of a file written at once: the name it took, or why it
// could not be written.
struct WrittenFile {
  std::string name;
  std::string problem;  // empty when the file was written
};

// Returns an empty text, else what went wrong.
using FileWriter = std::function<std::string(int descriptor)>;

// Writes a whole file at once: write puts its content on the descriptor.
WrittenFile WriteWholeFile(const FileName& name, const FileWriter& write);

// Why a whole file could not be written to path, checked before the
// program starts so that a run never reaches its end only to find that it
// cannot: empty when path is a regular file that may be written, or names
// no file yet, in a folder that exists and may be written.
std::string TargetProblem(const std::string& path);

// Whether writing the two paths would write one file: the same file by
// device and inode where both exist, the same name in the same folder
// where neither does.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace orbivane::platform
