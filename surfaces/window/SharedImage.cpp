#include "surfaces/window/SharedImage.h"

#include <SDL_syswm.h>
#include <SDL_version.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdlib>
#endif

#include "surfaces/window/HostConnection.h"

namespace orbivane::platform::window {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Set while a segment is being attached: a server on another machine
// refuses it, which must not end the program as other X errors do. Errors
// of other requests that arrive meanwhile go to the handler kept.
bool attachRefused = false;
int shmRequestCode = 0;
// The attach request's number within the extension's (X_ShmAttach).
constexpr int kShmAttach = 1;
XErrorHandler keptHandler = nullptr;
int NoteRefusal(Display* display, XErrorEvent* error) {
  if (error->request_code == shmRequestCode && error->minor_code == kShmAttach) {
    attachRefused = true;
    return 0;
  }
  return keptHandler != nullptr ? keptHandler(display, error) : 0;
}

// The shift of an 8-bit channel mask, or -1 for any other mask.
int ChannelShift(unsigned long mask) {
  if (mask == 0) return -1;
  int shift = std::countr_zero(mask);
  return mask >> shift == 0xFFu ? shift : -1;
}

}  // namespace

struct SharedImage::X {
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  int completion = 0;  // the event type of a finished copy
  int shifts[3] = {0, 0, 0};
  std::uint32_t opaque = 0;  // bits no channel uses, set in a visual with alpha
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
  bool copying = false;  // the server may still be reading the image
  // The pixels travel over the connection: the server offers no shared
  // memory, or refuses it, and the window is one given to draw into.
  bool sent = false;
  bool mayBeSent = false;

  ~X() {
    freeImage();
    if (gc != nullptr) XFreeGC(display, gc);
    XCloseDisplay(display);
  }

  void freeImage() {
    if (image == nullptr) return;
    if (sent) {
      XDestroyImage(image);  // frees its pixels too
      image = nullptr;
      return;
    }
    XShmDetach(display, &segment);
    XDestroyImage(image);  // leaves the shared pixels alone
    shmdt(segment.shmaddr);
    image = nullptr;
    copying = false;
  }

  bool makeImage(int width, int height) {
    freeImage();
    if (!sent && makeSharedImage(width, height)) return true;
    if (!mayBeSent) return false;
    sent = true;
    return makeSentImage(width, height);
  }

  bool makeSentImage(int width, int height) {
    image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                         static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (image == nullptr) return false;
    if (image->bits_per_pixel != 32 || image->byte_order != LSBFirst) {
      XDestroyImage(image);
      image = nullptr;
      return false;
    }
    // XDestroyImage frees the pixels with free().
    image->data = static_cast<char*>(std::calloc(
        static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height), 1));
    return image->data != nullptr;
  }

  bool makeSharedImage(int width, int height) {
    image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                            &segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image == nullptr) return false;
    if (image->bits_per_pixel != 32 || image->byte_order != LSBFirst) {
      XDestroyImage(image);
      image = nullptr;
      return false;
    }
    auto bytes = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* memory =
        segment.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(segment.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
      if (segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, nullptr);
      XDestroyImage(image);
      image = nullptr;
      return false;
    }
    segment.shmaddr = image->data = static_cast<char*>(memory);
    segment.readOnly = False;
    attachRefused = false;
    int event = 0;
    int error = 0;
    XQueryExtension(display, "MIT-SHM", &shmRequestCode, &event, &error);
    keptHandler = XSetErrorHandler(NoteRefusal);
    XShmAttach(display, &segment);
    XSync(display, False);
    XSetErrorHandler(keptHandler);
    // Both sides hold the segment now: it goes when the last lets go.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (attachRefused) {
      XDestroyImage(image);
      shmdt(memory);
      image = nullptr;
      return false;
    }
    return true;
  }

  // The last copy is finished once its completion event is in, or once the
  // server has answered everything sent before it.
  void finishCopy() {
    if (!copying || sent) return;
    XEvent event;
    if (XCheckTypedEvent(display, completion, &event) == False) {
      XSync(display, False);
      while (XCheckTypedEvent(display, completion, &event) == True) {
      }
    }
    copying = false;
  }
};

SharedImage::SharedImage() = default;
SharedImage::~SharedImage() = default;

bool SharedImage::attach(SDL_Window* window) {
  release();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  return attachTo(DisplayString(info.info.x11.display), info.info.x11.window, false);
}

bool SharedImage::attach(const char* displayName, std::uint32_t window) {
  release();
  return attachTo(displayName, window, true);
}

bool SharedImage::attachTo(const char* displayName, unsigned long window, bool mayBeSent) {
  Display* display = XOpenDisplay(displayName);
  if (display == nullptr) return false;
  KeepOnHostLoss(display);
  auto x = std::make_unique<X>();
  x->display = display;
  x->window = window;
  x->mayBeSent = mayBeSent;
  x->sent = XShmQueryExtension(display) == False;
  XWindowAttributes attributes;
  if ((x->sent && !mayBeSent) || XGetWindowAttributes(display, x->window, &attributes) == 0) {
    return false;
  }
  x->visual = attributes.visual;
  x->depth = attributes.depth;
  const unsigned long masks[3] = {x->visual->red_mask, x->visual->green_mask, x->visual->blue_mask};
  for (int channel = 0; channel < 3; ++channel) {
    x->shifts[channel] = ChannelShift(masks[channel]);
    if (x->shifts[channel] < 0) return false;
  }
  // SDL gives a window of direct colour a colour map of straight ramps.
  if (x->visual->c_class != TrueColor && x->visual->c_class != DirectColor) return false;
  if (x->depth == 32) {
    x->opaque = ~static_cast<std::uint32_t>(masks[0] | masks[1] | masks[2]);
  }
  XGCValues values{};
  values.graphics_exposures = False;
  x->gc = XCreateGC(display, x->window, GCGraphicsExposures, &values);
  if (!x->sent) x->completion = XShmGetEventBase(display) + ShmCompletion;
  x_ = std::move(x);
  return true;
}

void SharedImage::release() {
  x_.reset();
}

std::uint32_t* SharedImage::pixels(int width, int height, bool& fresh) {
  x_->finishCopy();
  fresh = x_->image == nullptr || x_->image->width != width || x_->image->height != height;
  if (fresh && !x_->makeImage(width, height)) return nullptr;
  return reinterpret_cast<std::uint32_t*>(x_->image->data);
}

int SharedImage::pitch() const {
  return x_->image->bytes_per_line / 4;
}

std::uint32_t SharedImage::colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
  return x_->opaque | static_cast<std::uint32_t>(red) << x_->shifts[0] |
         static_cast<std::uint32_t>(green) << x_->shifts[1] |
         static_cast<std::uint32_t>(blue) << x_->shifts[2];
}

// Only the last request of a frame asks for word of its end.
void SharedImage::show(const std::vector<PixelRect>& areas) {
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const PixelRect& area = areas[i];
    if (x_->sent) {
      XPutImage(x_->display, x_->window, x_->gc, x_->image, area.left, area.top, area.left,
                area.top, static_cast<unsigned>(area.width()),
                static_cast<unsigned>(area.height()));
      continue;
    }
    XShmPutImage(x_->display, x_->window, x_->gc, x_->image, area.left, area.top, area.left,
                 area.top, static_cast<unsigned>(area.width()),
                 static_cast<unsigned>(area.height()), i + 1 == areas.size() ? True : False);
  }
  XFlush(x_->display);
  x_->copying = !areas.empty() && !x_->sent;
}

#else

struct SharedImage::X {};
SharedImage::SharedImage() = default;
SharedImage::~SharedImage() = default;
bool SharedImage::attach(SDL_Window*) {
  return false;
}
bool SharedImage::attach(const char*, std::uint32_t) {
  return false;
}
void SharedImage::release() {
  x_.reset();
}
std::uint32_t* SharedImage::pixels(int, int, bool&) {
  return nullptr;
}
int SharedImage::pitch() const {
  return 0;
}
std::uint32_t SharedImage::colour(std::uint8_t, std::uint8_t, std::uint8_t) const {
  return 0;
}
void SharedImage::show(const std::vector<PixelRect>&) {}

#endif

}  // namespace orbivane::platform::window
