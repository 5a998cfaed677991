// Times a program's start to its first picture: starts COMMAND, then reads
// the pixel at the centre of the screen (where the program and the start
// floor centre their windows) every half millisecond until it is no longer
// black, and writes the milliseconds since the start to FILE. The screen's
// root must be black (Xvfb -br). The command is then ended with SIGTERM.
// bench/startup-measure.sh runs it.
//
// usage: orbivane_first_picture FILE COMMAND [ARGUMENT...]

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

bool Lit(Display* display, Window root, int x, int y) {
  XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool lit = (XGetPixel(image, 0, 0) & 0xFFFFFF) != 0;
  XDestroyImage(image);
  return lit;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: orbivane_first_picture FILE COMMAND [ARGUMENT...]\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("cannot open the display\n", stderr);
    return 1;
  }
  Window root = DefaultRootWindow(display);
  int x = DisplayWidth(display, DefaultScreen(display)) / 2;
  int y = DisplayHeight(display, DefaultScreen(display)) / 2;
  if (Lit(display, root, x, y)) {
    std::fputs("the screen's centre is not black before the start\n", stderr);
    return 1;
  }
  pid_t child = 0;
  Clock::time_point start = Clock::now();
  if (posix_spawn(&child, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  int status = 1;
  while (Clock::now() - start < std::chrono::seconds(10)) {
    if (Lit(display, root, x, y)) {
      std::chrono::duration<double, std::milli> took = Clock::now() - start;
      if (FILE* out = std::fopen(argv[1], "w")) {
        std::fprintf(out, "%.1f\n", took.count());
        status = std::fclose(out) == 0 ? 0 : 1;
      }
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  return status;
}
