#include "platform/window/WindowDisplay.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Process.h"
#include "platform/picture/Picture.h"
#include "platform/screenshot/Png.h"
#include "platform/window/HostConnection.h"
#include "platform/window/KeyTranslation.h"

namespace orbivane::platform {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using window::HostCommand;
using window::HostCommandOf;
using window::HostConnectionOf;
using window::KeyJoiner;

// The EGA blinks text at about 1.9 Hz: 16 frames shown, 16 hidden.
constexpr auto kBlinkHalfPeriod = milliseconds(267);
// A wait that no host event ends still returns this soon, so the run time
// sees a termination signal in time.
constexpr auto kLongestWait = milliseconds(50);
constexpr int kDefaultRefreshRate = 60;
// The window's share of the usable desktop height when it opens.
constexpr int kHeightShareNumerator = 2;
constexpr int kHeightShareDenominator = 3;
constexpr int kFallbackHeight = 720;
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;
constexpr int kEventBatch = 64;
// While the connection shows nothing to read, SDL is still pumped this
// often for its own upkeep (the screen saver's timer among it).
constexpr auto kFullPumpInterval = milliseconds(20);
// A connection seen with nothing to read is not asked again sooner: the
// run time pumps several times around each of its millisecond waits, and a
// key that arrives meanwhile still ends the next wait at once.
constexpr auto kQuietTrust = microseconds(250);
// glGetString's name for the renderer's description.
constexpr unsigned kGlRenderer = 0x1F01;

// One line on standard error for each kind of trouble: a failure that
// repeats on every frame would otherwise flood the terminal.
class ProblemLog {
 public:
  void note(const std::string& what) {
    if (!logged_.insert(what).second) return;
    std::fprintf(stderr, "orbivane: window: %s: %s\n", what.c_str(), SDL_GetError());
  }

 private:
  std::set<std::string> logged_;
};

// The largest 4:3 rectangle that fits the output, centred.
SDL_Rect Letterbox(int width, int height) {
  SDL_Rect box{0, 0, width, height};
  if (width * 3 > height * 4) {
    box.w = height * 4 / 3;
    box.x = (width - box.w) / 2;
  } else {
    box.h = width * 3 / 4;
    box.y = (height - box.h) / 2;
  }
  return box;
}

bool ShowsBlinkingText(const DisplayMemory& memory) {
  if (memory.mode.isGraphics()) return false;
  auto count = static_cast<std::size_t>(memory.mode.columns * memory.mode.rows);
  auto end =
      memory.cells.begin() + static_cast<std::ptrdiff_t>(std::min(count, memory.cells.size()));
  return std::any_of(memory.cells.begin(), end,
                     [](TextCell cell) { return cell.attribute & 0x80; });
}

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

void SetColours(SDL_Surface* surface, const Palette& palette) {
  SDL_Color colours[16];
  for (std::size_t i = 0; i < palette.size(); ++i) {
    colours[i] = {palette[i].red, palette[i].green, palette[i].blue, SDL_ALPHA_OPAQUE};
  }
  SDL_SetPaletteColors(surface->format->palette, colours, 0, 16);
}

// Picture rows [first, last).
struct RowBand {
  int first = 0;
  int last = 0;
};

// Rows closer than this are redrawn as one band, so a present hands the
// window system a few rectangles rather than many thin ones.
constexpr int kBandGap = 8;

// The rows of now that differ from before, both width × height pictures.
std::vector<RowBand> ChangedRows(const std::vector<std::uint8_t>& now,
                                 const std::vector<std::uint8_t>& before, int width, int height) {
  std::vector<RowBand> bands;
  auto rowBytes = static_cast<std::size_t>(width);
  for (int y = 0; y < height; ++y) {
    std::size_t at = static_cast<std::size_t>(y) * rowBytes;
    if (std::memcmp(now.data() + at, before.data() + at, rowBytes) == 0) continue;
    if (!bands.empty() && y - bands.back().last < kBandGap) {
      bands.back().last = y + 1;
    } else {
      bands.push_back({y, y + 1});
    }
  }
  return bands;
}

// Without a render node there is no GPU to draw with, and trying GL would
// only load a software rasteriser.
bool HasGpuDevice() {
  std::error_code problem;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", problem)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

bool IsSoftwareRasteriser(const char* description) {
  static constexpr const char* kSoftware[] = {"llvmpipe", "softpipe", "Software Rasterizer",
                                              "SwiftShader", "swrast"};
  std::string_view text = description;
  return std::any_of(std::begin(kSoftware), std::end(kSoftware), [text](const char* name) {
    return text.find(name) != std::string_view::npos;
  });
}

// A GL renderer whose driver turns out to rasterise on the processor.
bool DrawsOnProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
  std::string_view name = info.name;
  if (name == "software") return true;
  if (!name.starts_with("opengl")) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return true;
  const unsigned char* description = getString(kGlRenderer);
  return description == nullptr || IsSoftwareRasteriser(reinterpret_cast<const char*>(description));
}

// A GPU renderer when there is a real GPU, else none: the window's own
// framebuffer is then drawn into, which the window system takes from shared
// memory, at a fraction of the cost of a software GL driver or of SDL's
// software renderer (which copies the picture once more). SDL_RENDER_DRIVER,
// when the user sets it, decides instead.
SDL_Renderer* CreateGpuRenderer(SDL_Window* window) {
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) return SDL_CreateRenderer(window, -1, 0);
  if (!HasGpuDevice()) return nullptr;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer != nullptr && DrawsOnProcessor(renderer)) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  return renderer;
}

bool Readable(int connection) {
  pollfd watch{connection, POLLIN, 0};
  return poll(&watch, 1, 0) > 0;
}

// The first orbivane-N.png that does not exist yet, created empty so no
// other writer takes the same name; empty when none could be made.
std::string ReserveScreenshotName() {
  for (int number = 1; number < 100000; ++number) {
    std::string name = "orbivane-" + std::to_string(number) + ".png";
    int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file >= 0) {
      close(file);
      return name;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace

struct WindowDisplay::Host {
  explicit Host(WindowOptions options);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  void openWindow();
  void closeWindow();
  void present();
  bool prepareIndexed();
  void presentThroughRenderer();
  void presentToFramebuffer();
  void collect(KeyQueue& keys, HostEvents& found);
  void wait(MonotonicClock::time_point deadline);
  void handle(const SDL_Event& event, KeyQueue& keys, HostEvents& found);
  void handleKeyDown(const SDL_KeyboardEvent& key, KeyQueue& keys, HostEvents& found);
  void run(HostCommand command, HostEvents& found);
  void saveScreenshot();
  void updatePresentInterval();
  BlinkPhase phaseAt(MonotonicClock::time_point when) const;
  MonotonicClock::time_point nextBlinkFlip(MonotonicClock::time_point after) const;

  bool fullScreen;
  const DisplayMemory* memory = nullptr;
  SDL_Window* window = nullptr;
  // Null when the window's framebuffer is drawn into instead.
  SDL_Renderer* renderer = nullptr;
  std::string rendererName;
  SDL_Texture* texture = nullptr;
  // Views the picture's pixels with the picture's palette.
  SDL_Surface* indexed = nullptr;
  bool paletteSet = false;
  // The framebuffer path: the picture's indices stretched to the width of
  // the letterbox, then to its height by repeating rows.
  SDL_Surface* widened = nullptr;
  SDL_Surface* stretched = nullptr;
  // What the framebuffer shows, to find the rows that changed.
  std::vector<std::uint8_t> shownPixels;
  SDL_Surface* shownScreen = nullptr;
  // The next present redraws the whole window: it was exposed or resized,
  // or the palette changed.
  bool wholeFrameDue = true;
  Picture picture;
  Palette shownPalette{};
  bool blinking = false;
  BlinkPhase shownPhase = BlinkPhase::Shown;
  MonotonicClock::time_point blinkEpoch = MonotonicClock::now();
  microseconds interval{1'000'000 / kDefaultRefreshRate};
  KeyJoiner joiner;
  // The X connection, watched directly so that an idle pump or wait costs
  // one system call; -1 under other window systems.
  int connection = -1;
  // SDL talked to the window system since the last full pump, so replies
  // may have brought events that the connection no longer shows.
  bool fullPumpDue = true;
  MonotonicClock::time_point lastFullPump{};
  // The last wait ended with something to read on the connection.
  bool connectionReadable = false;
  // When the connection last showed nothing to read.
  MonotonicClock::time_point quietAt{};
  // An event that a wait took off SDL's queue, for the next pump.
  std::vector<SDL_Event> held;
  ProblemLog problems;
};

WindowDisplay::Host::Host(WindowOptions options) : fullScreen(options.fullScreen) {
  // SIGINT and SIGTERM stay the run time's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's framebuffer lives in memory shared with the window system,
  // not in a GL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Without a window system SDL would fall back on drivers that show
  // nothing, after probing each system (some of which complain on stderr).
  bool driverChosen = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
  if (!driverChosen && !Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) {
    throw std::runtime_error("cannot open a window: neither DISPLAY nor WAYLAND_DISPLAY is set");
  }
  // Only the window system named is tried.
  if (!driverChosen && !Named("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (!driverChosen && !Named("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  }
  std::string_view driver = SDL_GetCurrentVideoDriver();
  if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: no window system answers");
  }
  updatePresentInterval();
}

WindowDisplay::Host::~Host() {
  closeWindow();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

void WindowDisplay::Host::openWindow() {
  SDL_Rect usable{0, 0, 0, 0};
  int height = kFallbackHeight;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
    height = std::max(kMinimumHeight, usable.h * kHeightShareNumerator / kHeightShareDenominator);
  }
  int width = height * 4 / 3;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window = SDL_CreateWindow("ORBIVANE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                            height, flags);
  if (window == nullptr) {
    problems.note("cannot create the window");
    return;
  }
  SDL_SetWindowMinimumSize(window, kMinimumWidth, kMinimumHeight);
  renderer = CreateGpuRenderer(window);
  if (renderer == nullptr && SDL_GetWindowSurface(window) == nullptr) {
    // A window system without a framebuffer of its own.
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) problems.note("cannot draw into the window");
  }
  rendererName = "framebuffer";
  if (renderer != nullptr) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) rendererName = info.name;
  }
  SDL_ShowWindow(window);
  if (fullScreen) SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  connection = HostConnectionOf(window);
  fullPumpDue = true;
  updatePresentInterval();
}

void WindowDisplay::Host::closeWindow() {
  for (SDL_Surface** surface : {&indexed, &widened, &stretched}) {
    SDL_FreeSurface(*surface);
    *surface = nullptr;
  }
  if (texture != nullptr) SDL_DestroyTexture(texture);
  texture = nullptr;
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  renderer = nullptr;
  if (window != nullptr) {
    SDL_StopTextInput();
    SDL_DestroyWindow(window);
  }
  window = nullptr;
  memory = nullptr;
  shownScreen = nullptr;
  shownPixels.clear();
  wholeFrameDue = true;
  blinking = false;
  connection = -1;
  held.clear();
}

void WindowDisplay::Host::updatePresentInterval() {
  SDL_DisplayMode mode{};
  int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
  int rate = kDefaultRefreshRate;
  if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0) {
    rate = mode.refresh_rate;
  }
  interval = microseconds(1'000'000 / rate);
}

BlinkPhase WindowDisplay::Host::phaseAt(MonotonicClock::time_point when) const {
  return ((when - blinkEpoch) / kBlinkHalfPeriod) % 2 == 0 ? BlinkPhase::Shown : BlinkPhase::Hidden;
}

MonotonicClock::time_point WindowDisplay::Host::nextBlinkFlip(
    MonotonicClock::time_point after) const {
  auto flips = (after - blinkEpoch) / kBlinkHalfPeriod + 1;
  return blinkEpoch +
         flips * std::chrono::duration_cast<MonotonicClock::duration>(kBlinkHalfPeriod);
}

// The indexed view of the picture, remade when the picture's size or
// storage changes, with the picture's palette.
bool WindowDisplay::Host::prepareIndexed() {
  if (indexed == nullptr || indexed->w != picture.width || indexed->h != picture.height ||
      indexed->pixels != picture.pixels.data()) {
    SDL_FreeSurface(indexed);
    indexed =
        SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels.data(), picture.width, picture.height, 8,
                                           picture.width, SDL_PIXELFORMAT_INDEX8);
    paletteSet = false;
    if (indexed == nullptr) {
      problems.note("cannot view the picture");
      return false;
    }
  }
  if (!paletteSet || picture.palette != shownPalette) {
    SetColours(indexed, picture.palette);
    shownPalette = picture.palette;
    paletteSet = true;
    wholeFrameDue = true;
  }
  return true;
}

void WindowDisplay::Host::present() {
  if (memory == nullptr || window == nullptr) return;
  shownPhase = phaseAt(MonotonicClock::now());
  RenderPicture(*memory, shownPhase, picture);
  blinking = ShowsBlinkingText(*memory);
  if (picture.width == 0 || picture.height == 0 || !prepareIndexed()) return;
  if (renderer != nullptr) {
    presentThroughRenderer();
  } else {
    presentToFramebuffer();
  }
  fullPumpDue = true;
}

void WindowDisplay::Host::presentThroughRenderer() {
  int textureWidth = 0;
  int textureHeight = 0;
  if (texture != nullptr)
    SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
  if (texture == nullptr || textureWidth != picture.width || textureHeight != picture.height) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                                picture.width, picture.height);
    if (texture == nullptr) {
      problems.note("cannot make the picture's texture");
      return;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  }
  SDL_Surface* target = nullptr;
  if (SDL_LockTextureToSurface(texture, nullptr, &target) != 0) {
    problems.note("cannot fill the picture's texture");
    return;
  }
  // SDL converts through the palette.
  if (SDL_BlitSurface(indexed, nullptr, target, nullptr) != 0) problems.note("cannot convert");
  SDL_UnlockTexture(texture);

  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
    problems.note("cannot measure the window");
    return;
  }
  SDL_Rect box = Letterbox(width, height);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, &box);
  SDL_RenderPresent(renderer);
}

// The picture is stretched across, its rows repeated down, and the result
// converted into the framebuffer through the palette by SDL. Stretching only
// across halves the work of a full nearest-neighbour stretch (a picture row
// stands for two framebuffer rows or more in any window taller than the
// picture), and the indices are moved at a byte a pixel until the one
// conversion writes the framebuffer. Only the rows that changed since the
// last present are redone and handed to the window system: writing memory
// that the window system has just read is the dearest part of a present,
// and the show changes a few lines of the picture at a time.
void WindowDisplay::Host::presentToFramebuffer() {
  SDL_Surface* screen = SDL_GetWindowSurface(window);  // remade by SDL after a resize
  if (screen == nullptr) {
    problems.note("cannot reach the window's framebuffer");
    return;
  }
  SDL_Rect box = Letterbox(screen->w, screen->h);
  if (box.w <= 0 || box.h <= 0) return;
  bool remade = false;
  auto remake = [&remade](SDL_Surface*& surface, int width, int height) {
    if (surface != nullptr && surface->w == width && surface->h == height) return true;
    SDL_FreeSurface(surface);
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
    remade = true;
    return surface != nullptr;
  };
  if (!remake(widened, box.w, picture.height) || !remake(stretched, box.w, box.h)) {
    problems.note("cannot make the picture's surfaces");
    return;
  }
  bool whole = wholeFrameDue || remade || screen != shownScreen ||
               shownPixels.size() != picture.pixels.size();
  std::vector<RowBand> bands =
      whole ? std::vector<RowBand>{{0, picture.height}}
            : ChangedRows(picture.pixels, shownPixels, picture.width, picture.height);
  if (bands.empty()) return;

  if (whole) {
    SetColours(stretched, picture.palette);
    Uint32 black = SDL_MapRGB(screen->format, 0, 0, 0);
    SDL_Rect bars[2] = {{0, 0, box.x, screen->h},
                        {box.x + box.w, 0, screen->w - box.x - box.w, screen->h}};
    if (box.w == screen->w) {
      bars[0] = {0, 0, screen->w, box.y};
      bars[1] = {0, box.y + box.h, screen->w, screen->h - box.y - box.h};
    }
    SDL_FillRects(screen, bars, 2, black);
  }
  const auto* wideRows = static_cast<const std::uint8_t*>(widened->pixels);
  auto* tallRows = static_cast<std::uint8_t*>(stretched->pixels);
  auto rowBytes = static_cast<std::size_t>(box.w);
  std::vector<SDL_Rect> shown;
  for (const RowBand& band : bands) {
    // Whole rows, so that every band is stretched exactly as a whole frame is.
    SDL_Rect rows{0, band.first, picture.width, band.last - band.first};
    SDL_Rect wide{0, band.first, box.w, band.last - band.first};
    if (SDL_SoftStretch(indexed, &rows, widened, &wide) != 0) {
      problems.note("cannot stretch the picture");
      return;
    }
    // The framebuffer rows y that show picture rows of the band: those with
    // first <= y * height / box.h < last.
    int top = (band.first * box.h + picture.height - 1) / picture.height;
    int bottom = (band.last * box.h + picture.height - 1) / picture.height;
    if (bottom <= top) continue;
    for (int y = top; y < bottom; ++y) {
      int from = y * picture.height / box.h;
      std::memcpy(tallRows + static_cast<std::ptrdiff_t>(y) * stretched->pitch,
                  wideRows + static_cast<std::ptrdiff_t>(from) * widened->pitch, rowBytes);
    }
    SDL_Rect part{0, top, box.w, bottom - top};
    SDL_Rect onScreen{box.x, box.y + top, box.w, bottom - top};
    // SDL converts through the palette.
    if (SDL_BlitSurface(stretched, &part, screen, &onScreen) != 0) {
      problems.note("cannot convert the picture");
      return;
    }
    shown.push_back({box.x, box.y + top, box.w, bottom - top});
  }
  int result =
      whole ? SDL_UpdateWindowSurface(window)
            : SDL_UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size()));
  if (result != 0) problems.note("cannot show the window's framebuffer");
  shownPixels = picture.pixels;
  shownScreen = screen;
  wholeFrameDue = false;
}

void WindowDisplay::Host::collect(KeyQueue& keys, HostEvents& found) {
  for (const SDL_Event& event : std::exchange(held, {})) handle(event, keys, found);
  MonotonicClock::time_point now = MonotonicClock::now();
  bool pumpSdl = connection < 0 || fullPumpDue || connectionReadable ||
                 now - lastFullPump >= kFullPumpInterval;
  if (!pumpSdl && now - quietAt >= kQuietTrust) {
    pumpSdl = Readable(connection);
    if (!pumpSdl) quietAt = now;
  }
  if (pumpSdl) {
    SDL_PumpEvents();
    fullPumpDue = false;
    connectionReadable = false;
    lastFullPump = now;
  }
  SDL_Event events[kEventBatch];
  for (;;) {
    int count = SDL_PeepEvents(events, kEventBatch, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < count; ++i) handle(events[i], keys, found);
    if (count < kEventBatch) break;
  }
  if (blinking && phaseAt(now) != shownPhase) found.repaintNeeded = true;
}

void WindowDisplay::Host::wait(MonotonicClock::time_point deadline) {
  if (!held.empty()) return;
  if (connection >= 0 && fullPumpDue) {
    SDL_PumpEvents();
    fullPumpDue = false;
    lastFullPump = MonotonicClock::now();
  }
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  MonotonicClock::time_point now = MonotonicClock::now();
  MonotonicClock::time_point wake = std::min(deadline, now + kLongestWait);
  if (blinking) wake = std::min(wake, nextBlinkFlip(now));
  if (wake <= now) return;
  if (connection >= 0) {
    auto rest = std::chrono::duration_cast<std::chrono::nanoseconds>(wake - now);
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(rest.count() / 1'000'000'000);
    timeout.tv_nsec = static_cast<long>(rest.count() % 1'000'000'000);
    pollfd watch{connection, POLLIN, 0};
    if (ppoll(&watch, 1, &timeout, nullptr) == 0) {
      quietAt = MonotonicClock::now();
    } else {
      connectionReadable = true;
    }
    return;
  }
  auto whole = std::chrono::duration_cast<milliseconds>(wake - now);
  if (whole.count() >= 1) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(whole.count())) == 1) held.push_back(event);
    return;
  }
  // SDL waits in whole milliseconds; the rest of one is slept.
  SleepUntil(wake);
}

void WindowDisplay::Host::handle(const SDL_Event& event, KeyQueue& keys, HostEvents& found) {
  switch (event.type) {
    case SDL_KEYDOWN:
      handleKeyDown(event.key, keys, found);
      return;
    case SDL_TEXTINPUT:
      joiner.text(event.text.text, keys);
      return;
    case SDL_TEXTEDITING:
    case SDL_POLLSENTINEL:
      return;
    case SDL_QUIT:
      found.closeRequested = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          found.closeRequested = true;
          break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          updatePresentInterval();
          wholeFrameDue = true;
          found.repaintNeeded = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          wholeFrameDue = true;
          found.repaintNeeded = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      found.repaintNeeded = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The texture went with the device.
      texture = nullptr;
      found.repaintNeeded = true;
      break;
    default:
      break;
  }
  joiner.other();
}

void WindowDisplay::Host::handleKeyDown(const SDL_KeyboardEvent& key, KeyQueue& keys,
                                        HostEvents& found) {
  if (HostCommand command = HostCommandOf(key.keysym.sym, key.keysym.mod);
      command != HostCommand::None) {
    joiner.pressKeptByHost();
    if (!key.repeat) run(command, found);
    return;
  }
  joiner.press(key.keysym.scancode, key.keysym.sym, key.keysym.mod, keys);
}

void WindowDisplay::Host::run(HostCommand command, HostEvents& found) {
  switch (command) {
    case HostCommand::ToggleFullScreen:
      if (window == nullptr) return;
      fullPumpDue = true;
      if (SDL_SetWindowFullscreen(window, fullScreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        problems.note("cannot change to or from full screen");
        return;
      }
      fullScreen = !fullScreen;
      SDL_ShowCursor(fullScreen ? SDL_DISABLE : SDL_ENABLE);
      wholeFrameDue = true;
      found.repaintNeeded = true;
      return;
    case HostCommand::SaveScreenshot:
      saveScreenshot();
      return;
    case HostCommand::None:
      return;
  }
}

void WindowDisplay::Host::saveScreenshot() {
  if (memory == nullptr) return;
  std::string name = ReserveScreenshotName();
  if (name.empty()) {
    std::fprintf(stderr, "orbivane: window: cannot name a screenshot: %s\n", std::strerror(errno));
    return;
  }
  std::string problem = WriteScreenshot(name, *memory, shownPhase);
  if (problem.empty()) {
    std::fprintf(stderr, "orbivane: screen saved as %s\n", name.c_str());
  } else {
    std::fprintf(stderr, "orbivane: window: cannot write %s: %s\n", name.c_str(), problem.c_str());
  }
}

WindowDisplay::WindowDisplay(WindowOptions options) : host_(std::make_unique<Host>(options)) {}

WindowDisplay::~WindowDisplay() = default;

DisplayReport WindowDisplay::report() const {
  DisplayReport report;
  report.adapter = Adapter::Ega;
  report.monitor = Monitor::EnhancedColour;
  report.graphics = false;
  report.colourBits = 4;
  report.columns = 80;
  report.rows = 25;
  report.enhancedKeyboard = true;
  return report;
}

void WindowDisplay::takeOver(const DisplayMemory& memory) {
  host_->memory = &memory;
  host_->openWindow();
}

void WindowDisplay::present() {
  host_->present();
}

std::chrono::microseconds WindowDisplay::presentInterval() const {
  return host_->interval;
}

HostEvents WindowDisplay::pump(KeyQueue& keys) {
  HostEvents found;
  host_->collect(keys, found);
  return found;
}

void WindowDisplay::waitForEvents(MonotonicClock::time_point deadline) {
  host_->wait(deadline);
}

void WindowDisplay::giveBack() {
  host_->closeWindow();
}

const char* WindowDisplay::rendererName() const {
  return host_->rendererName.c_str();
}

}  // namespace orbivane::platform
