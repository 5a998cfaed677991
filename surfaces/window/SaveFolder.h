#pragma once

// Where the window's own keys save their files: the working folder, as for
// a program started from a shell; but when that is the home folder (a start
// from the desktop's menu) or cannot be written, the user's pictures folder
// as the desktop names it. Naming that folder is the one thing the program
// reads from a file: the desktop's own user-dirs.dirs, and nothing else.

#include <string>
#include <string_view>

namespace orbivane::platform::window {

struct SaveFolder {
  // Ends in '/', to go before a file name; empty for the working folder.
  std::string path;
  // Why there is nowhere to save: empty when all is well.
  std::string problem;
};

// The folder for the next file, the pictures folder made if it is missing.
SaveFolder ChooseSaveFolder();

// The pictures folder that the text of a user-dirs.dirs file names for the
// home folder home: the last well-formed XDG_PICTURES_DIR line's, which is
// "$HOME/…" or an absolute path in double quotes, with \ taking the next
// character as it is; home + "/Pictures" when there is none. Without a '/'
// at the end.
std::string PicturesFolderNamed(std::string_view userDirs, const std::string& home);

}  // namespace orbivane::platform::window
