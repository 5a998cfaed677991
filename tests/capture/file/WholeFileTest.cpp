/*
 * Checks that a file appears under its final name only once it is whole, and that failures leave
 * the folder as it was. WriteWholeFile does the job in one call with a FileWriter;
 * WholeFile::Begin, writes to the descriptor and complete() do it in steps, which lets a test
 * interfere in between. Problems come back as text, with an empty string for success. Every test
 * works in a temporary folder of its own, so names() can state exactly what is left there.
 * TargetProblem and SameFile are questions asked about paths without writing anything.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "capture/file/WholeFile.h"

namespace orbivane::platform {
namespace {

namespace fs = std::filesystem;

class WholeFileTest : public ::testing::Test {
 protected:
  WholeFileTest() {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string
    // and not a literal.
    std::string pattern = (fs::temp_directory_path() / "whole-file-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
  }
  ~WholeFileTest() override { fs::remove_all(folder_); }

  std::string at(const std::string& name) const { return (folder_ / name).string(); }

  // The names in the folder.
  std::set<std::string> names() const {
    // Directory iteration has no defined order; a set makes the comparison independent of it.
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      found.insert(entry.path().filename().string());
    }
    return found;
  }

  static std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static void Put(const std::string& path, const std::string& content) {
    // The unnamed stream is closed at the end of this statement, so the content is in the file
    // before the caller goes on.
    std::ofstream(path, std::ios::binary) << content;
  }

  static FileWriter Writing(std::string content) {
    // The content is captured by copy because the returned writer outlives this call's parameter.
    return [content](int descriptor) -> std::string {
      if (write(descriptor, content.data(), content.size()) !=
          static_cast<ssize_t>(content.size())) {
        return "short write";
      }
      return {};
    };
  }

  static std::string Failing(int descriptor) {
    // Half the content is written before the failure is reported, so a test would notice if
    // unfinished output reached the target.
    if (write(descriptor, "half", 4) != 4) return "short write";
    return "the disk is full";
  }

 private:
  fs::path folder_;
};

TEST_F(WholeFileTest, AWholeFileTakesItsNameAndLeavesNothingElse) {
  WrittenFile written = WriteWholeFile(FileName::Replacing(at("shot.png")), Writing("picture"));
  EXPECT_EQ(written.problem, "");
  EXPECT_EQ(written.name, at("shot.png"));
  EXPECT_EQ(Content(at("shot.png")), "picture");
  EXPECT_EQ(names(), std::set<std::string>{"shot.png"});
  // The umask can only be read by setting it, so the second call puts the old value back at once.
  // With a mask of 022 the expected mode is 0644; a temporary file's private 0600 would fail the
  // check.
  mode_t mask = umask(0);
  umask(mask);
  struct stat status {};
  ASSERT_EQ(stat(at("shot.png").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << "made as any new file is, not private";
}

TEST_F(WholeFileTest, AFailureLeavesTheOlderFileAsItWas) {
  Put(at("shot.png"), "the good one");
  WrittenFile written = WriteWholeFile(FileName::Replacing(at("shot.png")), Failing);
  EXPECT_EQ(written.problem, "the disk is full");
  EXPECT_EQ(Content(at("shot.png")), "the good one");
  EXPECT_EQ(names(), std::set<std::string>{"shot.png"});
}

TEST_F(WholeFileTest, AFileNeverCompletedLeavesNothing) {
  std::string problem;
  {
    // The scope ends without a call to complete(), so destroying the object must be enough to
    // remove the temporary file.
    std::unique_ptr<WholeFile> file = WholeFile::Begin(FileName::Replacing(at("a.gif")), problem);
    ASSERT_TRUE(file) << problem;
    EXPECT_EQ(file->temporaryPath().rfind(at("a.gif.partial-"), 0), 0u) << file->temporaryPath();
    EXPECT_EQ(names().size(), 1u) << "the temporary file is there while it is written";
  }
  EXPECT_TRUE(names().empty());
}

TEST_F(WholeFileTest, AReplacedFileKeepsItsPermissions) {
  Put(at("shot.png"), "old");
  // 0640 differs from the 0644 that a new file gets under the common umask of 022, so the check
  // shows that the mode was carried over from the old file.
  chmod(at("shot.png").c_str(), 0640);
  EXPECT_EQ(WriteWholeFile(FileName::Replacing(at("shot.png")), Writing("new")).problem, "");
  struct stat status {};
  ASSERT_EQ(stat(at("shot.png").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST_F(WholeFileTest, ThroughASymbolicLinkTheFileItNamesIsReplaced) {
  fs::create_directory(at("real"));
  Put(at("real/shot.png"), "old");
  // Renaming the finished file onto the link's own path would replace the link, so the target has
  // to be resolved first.
  fs::create_symlink(at("real/shot.png"), at("link.png"));
  EXPECT_EQ(WriteWholeFile(FileName::Replacing(at("link.png")), Writing("new")).problem, "");
  EXPECT_TRUE(fs::is_symlink(at("link.png"))) << "the link was replaced";
  EXPECT_EQ(Content(at("real/shot.png")), "new");
}

TEST_F(WholeFileTest, ANumberedNameIsTheFirstFreeAndNeverMadeBeforeTheEnd) {
  // The gap at 2 separates the first free number from the one after the highest, which would be 4.
  Put(at("orbivane-1.png"), "first");
  Put(at("orbivane-3.png"), "third");
  std::string problem;
  std::unique_ptr<WholeFile> file =
      WholeFile::Begin(FileName::FirstFree(at("orbivane-"), ".png"), problem);
  ASSERT_TRUE(file) << problem;
  EXPECT_EQ(file->name(), at("orbivane-2.png"));
  EXPECT_FALSE(fs::exists(at("orbivane-2.png"))) << "the name was taken before the file was whole";
  // Nothing was written to the descriptor: an empty file is still a whole one and takes its name.
  EXPECT_EQ(file->complete(), "");
  EXPECT_EQ(Content(at("orbivane-2.png")), "");
  EXPECT_EQ(names(), (std::set<std::string>{"orbivane-1.png", "orbivane-2.png", "orbivane-3.png"}));
}

// Another writer took the number meanwhile: the next free one is taken, and
// the other writer's file stays as it is.
TEST_F(WholeFileTest, ANumberTakenMeanwhileGivesTheNextFreeOne) {
  std::string problem;
  std::unique_ptr<WholeFile> file =
      WholeFile::Begin(FileName::FirstFree(at("orbivane-"), ".gif"), problem);
  ASSERT_TRUE(file) << problem;
  ASSERT_EQ(file->name(), at("orbivane-1.gif"));
  // Both files appear after Begin settled on number 1. complete() therefore has to find 1 and 2
  // taken and move on to 3, without overwriting either. The name can change this late, so it is
  // final only after complete() has returned.
  Put(at("orbivane-1.gif"), "someone else's");
  Put(at("orbivane-2.gif"), "and another");
  ASSERT_EQ(write(file->descriptor(), "mine", 4), 4);
  EXPECT_EQ(file->complete(), "");
  EXPECT_EQ(file->name(), at("orbivane-3.gif"));
  EXPECT_EQ(Content(at("orbivane-1.gif")), "someone else's");
  EXPECT_EQ(Content(at("orbivane-2.gif")), "and another");
  EXPECT_EQ(Content(at("orbivane-3.gif")), "mine");
  EXPECT_EQ(names().size(), 3u);
}

TEST_F(WholeFileTest, AFolderThatDoesNotExistIsSaidAtTheStart) {
  WrittenFile written = WriteWholeFile(FileName::Replacing(at("gone/shot.png")), Writing("x"));
  // This is the system's own text for ENOENT, passed on unchanged.
  EXPECT_EQ(written.problem, "No such file or directory");
  EXPECT_TRUE(names().empty());
}

TEST_F(WholeFileTest, TargetsThatCannotBeWrittenAreToldBeforeTheStart) {
  Put(at("file.png"), "");
  fs::create_directory(at("folder"));
  // Opening a FIFO for writing normally blocks until a reader comes, so a check that simply opened
  // its target would hang here.
  ASSERT_EQ(mkfifo(at("fifo.gif").c_str(), 0600), 0);
  struct Case {
    std::string path;
    bool writable;
  };
  // An existing target has to be a regular file, and a new one needs an existing folder above it.
  // The last case fails because its parent is a file.
  const Case cases[] = {
      {at("file.png"), true},          {at("new.png"), true}, {at("folder"), false},
      {at("fifo.gif"), false},         {"/dev/null", false},  {at("missing/new.png"), false},
      {at("file.png/new.png"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TargetProblem(c.path).empty(), c.writable) << c.path << ": " << TargetProblem(c.path);
  }
}

TEST_F(WholeFileTest, TwoPathsNameOneFileByTheirNamesOrByTheFileItself) {
  Put(at("shot.png"), "");
  fs::create_hard_link(at("shot.png"), at("hard.png"));
  fs::create_symlink(at("shot.png"), at("soft.png"));
  fs::create_directory(at("sub"));
  struct Case {
    std::string a;
    std::string b;
    bool same;
  };
  // x.gif is never created, so its cases can be decided by path alone, with "sub/.." folded away.
  // The hard and soft links have different names and match only through the file they lead to.
  const Case cases[] = {
      {at("x.gif"), at("x.gif"), true},       {at("x.gif"), at("sub/../x.gif"), true},
      {at("x.gif"), at("y.gif"), false},      {at("x.gif"), at("sub/x.gif"), false},
      {at("shot.png"), at("hard.png"), true}, {at("shot.png"), at("soft.png"), true},
      {at("shot.png"), at("x.gif"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " and " << c.b;
}

// Permissions do not bind the superuser, who may write anywhere.
TEST_F(WholeFileTest, AFolderThatMayNotBeWrittenIsToldBeforeTheStart) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may write any folder";
  fs::create_directory(at("locked"));
  Put(at("locked/old.png"), "");
  // Mode 0555 takes away write permission on the folder, not on old.png. Replacing old.png still
  // fails, because the new file needs an entry in that folder.
  chmod(at("locked").c_str(), 0555);
  EXPECT_NE(TargetProblem(at("locked/new.png")), "");
  EXPECT_NE(TargetProblem(at("locked/old.png")), "") << "a file there is replaced by a new one";
  // Write permission has to come back before the fixture's destructor, which could not otherwise
  // delete the folder's content. The checks above are EXPECTs, so a failed one still reaches this
  // line.
  chmod(at("locked").c_str(), 0755);
}

}  // namespace
}  // namespace orbivane::platform
