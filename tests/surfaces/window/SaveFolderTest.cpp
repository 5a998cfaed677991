/*
 * Checks where saved files go and how a finished recording is described. The folder is first
 * tested as plain text parsing, with the contents of a user-dirs file and a home folder passed in.
 * It is then tested for real, with a temporary home folder, changed environment variables and a
 * moved working folder. Those three belong to the whole process, so the fixture must put them back
 * after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "surfaces/window/Recording.h"
#include "surfaces/window/SaveFolder.h"

namespace orbivane::platform::window {
namespace {

TEST(SaveFolderTest, ThePicturesFolderIsTheLastWellFormedLinesOrPictures) {
  struct Case {
    const char* name;
    const char* userDirs;
    const char* folder;
  };
  const Case cases[] = {
      {"no file", "", "/home/ada/Pictures"},
      {"under the home folder",
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/ada/Bilder"},
      {"an absolute path, blanks around '='", "  XDG_PICTURES_DIR = \"/srv/shots/\"", "/srv/shots"},
      {"the home folder itself", "XDG_PICTURES_DIR=\"$HOME/\"", "/home/ada"},
      {"escaped characters", "XDG_PICTURES_DIR=\"$HOME/a \\\"b\\\" \\\\c\"",
       "/home/ada/a \"b\" \\c"},
      {"the last line wins", "XDG_PICTURES_DIR=\"/one\"\nXDG_PICTURES_DIR=\"/two\"\n", "/two"},
      {"a relative path is no folder", "XDG_PICTURES_DIR=\"Pictures\"", "/home/ada/Pictures"},
      {"nor another variable", "XDG_PICTURES_DIR=\"$HOMEWORK/x\"", "/home/ada/Pictures"},
      {"nor a line without its closing quote", "XDG_PICTURES_DIR=\"/srv", "/home/ada/Pictures"},
      {"nor a commented line", "#XDG_PICTURES_DIR=\"/srv\"", "/home/ada/Pictures"},
      {"nor a longer name", "XDG_PICTURES_DIRS=\"/srv\"", "/home/ada/Pictures"},
      {"nor a value without quotes", "XDG_PICTURES_DIR=/srv", "/home/ada/Pictures"},
  };
  // The home folder is passed in as text and need not exist, since these cases compare only the
  // resulting path.
  for (const Case& c : cases) {
    EXPECT_EQ(PicturesFolderNamed(c.userDirs, "/home/ada"), c.folder) << c.name;
  }
}

// A home folder of its own, the working folder moved into it, and both
// given back at the end.
class ChosenFolderTest : public testing::Test {
 protected:
  ChosenFolderTest() : before_(std::filesystem::current_path()) {
    // Must be a writable array, because mkdtemp replaces the X's in place with the name it picked.
    char pattern[] = "/tmp/orbivane-home-XXXXXX";
    home_ = mkdtemp(pattern);
    if (const char* old = std::getenv("HOME")) oldHome_ = old;
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfig_ = old;
    setenv("HOME", home_.c_str(), 1);
    // With this variable gone, the settings are looked for in .config under the temporary home,
    // which is where the test writes them.
    unsetenv("XDG_CONFIG_HOME");
  }
  ~ChosenFolderTest() override {
    // The working folder moves back first, so that the process is not left standing in a folder
    // that the next line removes.
    std::filesystem::current_path(before_);
    std::filesystem::remove_all(home_);
    oldHome_.empty() ? unsetenv("HOME") : setenv("HOME", oldHome_.c_str(), 1);
    if (!oldConfig_.empty()) setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
  }
  std::filesystem::path before_;
  std::string home_;
  // Empty stands for a variable that was not set, which is then unset again instead of being given
  // an empty value.
  std::string oldHome_;
  std::string oldConfig_;
};

TEST_F(ChosenFolderTest, FromTheHomeFolderFilesGoToThePicturesFolderMadeIfMissing) {
  std::filesystem::current_path(home_);
  SaveFolder chosen = ChooseSaveFolder();
  EXPECT_EQ(chosen.problem, "");
  EXPECT_EQ(chosen.path, home_ + "/Pictures/");
  EXPECT_TRUE(std::filesystem::is_directory(home_ + "/Pictures"));

  std::filesystem::create_directories(home_ + "/.config");
  // The unnamed stream closes at the end of this statement, so the text is on disk before the next
  // line reads it.
  std::ofstream(home_ + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(ChooseSaveFolder().path, home_ + "/Bilder/");
  EXPECT_TRUE(std::filesystem::is_directory(home_ + "/Bilder"));

  std::ofstream(home_ + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/no/such\"\n";
  chosen = ChooseSaveFolder();
  // The parent folder "no" is missing too, so this one cannot be made, and the system's reason
  // follows the path.
  EXPECT_EQ(chosen.problem, home_ + "/no/such: No such file or directory");
}

TEST_F(ChosenFolderTest, ElsewhereFilesGoToTheWorkingFolder) {
  std::filesystem::create_directories(home_ + "/work");
  std::filesystem::current_path(home_ + "/work");
  SaveFolder chosen = ChooseSaveFolder();
  // An empty path means the working folder: a bare file name put after it lands there.
  EXPECT_EQ(chosen.path, "");
  EXPECT_EQ(chosen.problem, "");
  EXPECT_FALSE(std::filesystem::exists(home_ + "/Pictures"));
}

TEST(RecordingTest, LengthAndSizeReadAsAPersonSaysThem) {
  struct Case {
    std::int64_t microseconds;
    std::uintmax_t bytes;
    const char* said;
  };
  // Below ten a value keeps one decimal, for seconds and always for MB. The choice follows
  // rounding: 9,949,999 µs reads 9.9, while 9,950,000 would round to 10.0 and so reads 10. In the
  // same way 999,499 bytes stay 999 kB and 999,500 become 1.0 MB.
  const Case cases[] = {
      {12'340'000, 1'100'000, "12 s, 1.1 MB"},     {2'500'000, 240'400, "2.5 s, 240 kB"},
      {20'000, 800, "0.0 s, 800 bytes"},           {9'949'999, 999, "9.9 s, 999 bytes"},
      {9'950'000, 999'499, "10 s, 999 kB"},        {10'500'000, 999'500, "11 s, 1.0 MB"},
      {600'000'000, 52'345'678, "600 s, 52.3 MB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LengthAndSize(ProgramTime(c.microseconds), c.bytes), c.said) << c.said;
  }
}

}  // namespace
}  // namespace orbivane::platform::window
