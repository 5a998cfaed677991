// make-window WIDTH HEIGHT: a small X client that makes a window and maps
// it, as a screensaver host does for its screensaver, prints its id and
// keeps it until the process is ended: the X server then destroys it.

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make-window WIDTH HEIGHT\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "make-window: cannot open the display\n");
    return 1;
  }
  auto width = static_cast<unsigned>(std::atoi(argv[1]));
  auto height = static_cast<unsigned>(std::atoi(argv[2]));
  Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0,
                                      0, BlackPixel(display, DefaultScreen(display)));
  XStoreName(display, window, "make-window");
  XMapWindow(display, window);
  XSync(display, False);
  std::printf("0x%lx\n", window);
  std::fflush(stdout);
  for (;;) pause();
}
