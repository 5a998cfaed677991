/*
 * Shows the program's display memory in an SDL window and turns SDL's events into keys for the
 * program or commands for the window. The public methods hand on to one Host, which keeps their
 * shared state. The constructor starts SDL's video, takeOver() opens the window on a borrowed
 * display memory, and giveBack() closes it again. In between, pump() runs waiting events through
 * handle(), which feeds the key joiner, runs window commands and marks what the caller has to do,
 * such as repaint; present() then draws by texture or framebuffer.
 */
#include "surfaces/window/WindowSurface.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Messages.h"
#include "platform/PauseKey.h"
#include "surfaces/window/EventPacing.h"
#include "surfaces/window/FramebufferPresenter.h"
#include "surfaces/window/HostConnection.h"
#include "surfaces/window/KeyTranslation.h"
#include "surfaces/window/Notice.h"
#include "surfaces/window/ProblemLog.h"
#include "surfaces/window/Recording.h"
#include "surfaces/window/RendererChoice.h"
#include "surfaces/window/ShownPicture.h"
#include "surfaces/window/Snapshots.h"
#include "surfaces/window/TexturePresenter.h"
#include "surfaces/window/VideoDriver.h"

namespace orbivane::platform {
namespace {

using std::chrono::microseconds;
using window::HostCommand;
using window::HostCommandOf;
using window::KeyJoiner;

// Used when SDL reports no rate: one present every 1'000'000 / 60 = 16,666 µs.
constexpr int kDefaultRefreshRate = 60;
// The window's share of the usable desktop height when it opens.
constexpr int kHeightShareNumerator = 2;
constexpr int kHeightShareDenominator = 3;
// Used when the desktop's usable bounds cannot be read; at 4:3 it gives a window of 960 × 720.
constexpr int kFallbackHeight = 720;
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;
constexpr const char* kTitle = "ORBIVANE";
// The window's class: the desktop entry names it as its StartupWMClass, so
// that docks put the window with its launcher.
constexpr const char* kWindowClass = ORBIVANE_WINDOW_CLASS;

// A variable set to nothing counts as unset, so an empty DISPLAY does not name X.
bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool WindowSystemNamed() {
  return Named("DISPLAY") || Named("WAYLAND_DISPLAY");
}

struct WindowSurface::Host {
  // Follows program time for the window's own recordings.
  class RecordingFollower final : public ProgramTimeObserver {
   public:
    // Stores the reference and does nothing else with it, as Host is still being constructed at
    // this point.
    explicit RecordingFollower(Host& host) : host_(host) {}
    // Answers Following whatever became of the recording, so one that fails does not end the run.
    // The title is refreshed as well, in case the recording ended in this call.
    ObserverState screenHeld(const DisplayMemory& memory, ProgramTime from,
                             ProgramTime to) override {
      host_.tell(host_.recording.programTimePassed(memory, from, to));
      host_.showStateInTitle();
      return ObserverState::Following;
    }
    void programEnds(const DisplayMemory& memory, ProgramTime) override {
      host_.tell(host_.recording.stop(memory));
    }

   private:
    Host& host_;
  };

  explicit Host(WindowOptions options);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  void openWindow();
  void closeWindow();
  void present();
  void collect(KeyQueue& keys, HostEvents& found);
  void wait(MonotonicClock::time_point deadline);
  void handle(const SDL_Event& event, KeyQueue& keys, HostEvents& found);
  void handleKeyDown(const SDL_KeyboardEvent& key, KeyQueue& keys, HostEvents& found);
  void run(HostCommand command, HostEvents& found);
  void updatePresentInterval();
  // The title says whether the show is paused and what is being recorded.
  void showStateInTitle();
  // What one of the window's keys did: in a notice and on standard error.
  void tell(const std::string& told);

  bool fullScreen;
  Adapter adapter;
  IconPicture icon;
  // Borrowed from takeOver() until closeWindow(). Null outside that time, when there is nothing to
  // draw, save or record.
  const DisplayMemory* memory = nullptr;
  SDL_Window* window = nullptr;
  // Null when the window's framebuffer is drawn into instead.
  SDL_Renderer* renderer = nullptr;
  // Not cleared by closeWindow(), so the name can still be asked for after giveBack().
  std::string rendererName;
  window::ShownPicture shown;
  window::TexturePresenter texturePresenter;
  window::FramebufferPresenter framebufferPresenter;
  microseconds interval{1'000'000 / kDefaultRefreshRate};
  KeyJoiner joiner;
  PauseKey pause;
  bool outOfSight = false;  // minimised or hidden
  window::EventPacer events;
  window::ProblemLog problems;
  window::RecordingSwitch recording;
  RecordingFollower follower{*this};
  PictureShape shape;
  std::string shownTitle = kTitle;
  window::NoticeBoard notices;
  // The notice line the last present drew.
  std::string shownNotice;
};

WindowSurface::Host::Host(WindowOptions options)
    : fullScreen(options.fullScreen),
      adapter(options.adapter),
      icon(options.icon),
      texturePresenter(options.scale),
      framebufferPresenter(options.scale),
      recording(options.shape),
      shape(options.shape) {
  // SIGINT and SIGTERM stay the run time's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // SDL reads the class from the environment only; one the user set stands.
  setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  // The window's framebuffer lives in memory shared with the window system,
  // not in a GL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Without a window system SDL would fall back on drivers that show
  // nothing, after probing each system (some of which complain on stderr).
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  // This has to come before SDL_InitSubSystem(), which picks the driver. An unset hint is passed
  // as an empty string, as ChooseVideoDriver() expects.
  window::VideoDriverChoice choice =
      window::ChooseVideoDriver(asked != nullptr ? asked : "", Named("DISPLAY"),
                                Named("WAYLAND_DISPLAY"), window::ProbeWaylandSeat);
  if (!choice.problem.empty()) throw std::runtime_error(choice.problem);
  if (!choice.note.empty()) platform::Say(choice.note);
  // True when SDL_VIDEODRIVER stands as the user wrote it. Asking for "dummy" is then honoured,
  // though the same driver reached by fallback is refused below.
  bool driverChosen = asked != nullptr && choice.driver.empty();
  // Over SDL_VIDEODRIVER too, which a hint of normal priority would not be.
  if (!choice.driver.empty()) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, choice.driver.c_str(), SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  }
  std::string_view driver = SDL_GetCurrentVideoDriver();
  if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
    // The constructor is about to throw, so ~Host() will not run and the subsystem has to be
    // closed here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: no window system answers");
  }
  // There is no window yet, so this takes the first display's rate and gives presentInterval() an
  // answer before takeOver().
  updatePresentInterval();
}

WindowSurface::Host::~Host() {
  // The window and renderer have to go before SDL does. After giveBack() this finds null pointers
  // and destroys nothing twice.
  closeWindow();
  // Without its window system SDL's own end would close a connection it
  // keeps to itself, and Xlib end the process there: the connections are
  // left for the end of the process.
  if (window::HostLost()) return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

void WindowSurface::Host::openWindow() {
  SDL_Rect usable{0, 0, 0, 0};
  int height = kFallbackHeight;
  // A usable height of 1040 gives 1040 * 2 / 3 = 693 and a width of 924; one of 300 gives 200,
  // raised to 240. Multiplying first matters, since 2 / 3 alone is 0 in integers.
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
    height = std::max(kMinimumHeight, usable.h * kHeightShareNumerator / kHeightShareDenominator);
  }
  int width = height * 4 / 3;
  // Hidden until the minimum size, the icon and the renderer are settled, so the user does not see
  // the window change while it is set up.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            flags);
  // A failure here is noted, not thrown: window stays null, and present() and showStateInTitle()
  // return early on that.
  if (window == nullptr) {
    problems.note("cannot create the window");
    return;
  }
  SDL_SetWindowMinimumSize(window, kMinimumWidth, kMinimumHeight);
  window::ShowIcon(window, icon);
  std::string problem;
  // Null is a valid outcome: present() then draws through the framebuffer presenter.
  renderer = window::ChooseRenderer(window, problem);
  if (!problem.empty()) problems.note(problem);
  rendererName = window::RendererName(renderer);
  SDL_ShowWindow(window);
  if (fullScreen) SDL_ShowCursor(SDL_DISABLE);
  // Makes SDL send SDL_TEXTINPUT events, from which handle() gives the joiner the text of a key
  // press.
  SDL_StartTextInput();
  events.attach(window::HostConnectionOf(window));
  window::WatchHostConnection(window);
  // Asked again now that a window exists, as it may have opened on a display with another rate
  // than the first.
  updatePresentInterval();
}

// The order matters: the recording is stopped while the display memory is still at hand, and the
// presenters let go before the renderer and window they draw with are destroyed. The pointers are
// cleared even when the host is lost and nothing was destroyed, so later calls do not touch the
// old window.
void WindowSurface::Host::closeWindow() {
  if (memory != nullptr) tell(recording.stop(*memory));
  framebufferPresenter.release();
  texturePresenter.release();
  // A window whose system has gone is not taken down: SDL would wait for
  // the server to confirm it. The end of the process frees it.
  if (!window::HostLost()) {
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) {
      SDL_StopTextInput();
      SDL_DestroyWindow(window);
    }
  }
  renderer = nullptr;
  window = nullptr;
  memory = nullptr;
  shown.forget();
  events.detach();
}

void WindowSurface::Host::updatePresentInterval() {
  SDL_DisplayMode mode{};
  // SDL answers a negative index on failure, which std::max below turns into display 0. A rate of
  // 144 gives an interval of 6,944 µs.
  int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
  int rate = kDefaultRefreshRate;
  if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0) {
    rate = mode.refresh_rate;
  }
  interval = microseconds(1'000'000 / rate);
}

void WindowSurface::Host::present() {
  if (memory == nullptr || window == nullptr) return;
  window::ShownPicture::Frame frame = shown.take(*memory);
  if (frame.source.width == 0 || frame.source.height == 0) return;
  // Kept for collect(), which asks for a repaint once the board's line differs from the one drawn
  // here.
  shownNotice = notices.lineAt(MonotonicClock::now());
  if (renderer != nullptr) {
    texturePresenter.present(renderer, frame.source, frame.palette, frame.changed, shownNotice,
                             problems);
  } else {
    framebufferPresenter.present(window, frame.source, frame.palette, frame.changed, shownNotice,
                                 problems);
  }
  if (renderer != nullptr || !framebufferPresenter.presentsApart()) events.noteTalked();
}

void WindowSurface::Host::collect(KeyQueue& keys, HostEvents& found) {
  // One reading of the clock serves the events, the blink and the notices. The events go first, so
  // that holdShow and paused below already reflect what they changed.
  MonotonicClock::time_point now = MonotonicClock::now();
  events.collect(now, [&](const SDL_Event& event) { handle(event, keys, found); });
  if (shown.blinking().repaintDue(now)) found.repaintNeeded = true;
  if (notices.lineAt(now) != shownNotice) found.repaintNeeded = true;
  found.holdShow = outOfSight;
  found.paused = pause.held();
  // Joined with the earlier value, since handle() may have set it on a quit event.
  found.hostLost = found.hostLost || window::HostLost();
}

void WindowSurface::Host::wait(MonotonicClock::time_point deadline) {
  // Events already at hand must not wait for the deadline.
  if (events.ready()) return;
  MonotonicClock::time_point now = MonotonicClock::now();
  // Ends at the earlier of the blink's wake time and the next change of notice, so a notice can
  // change on time while the program idles.
  events.waitUntil(std::min(shown.blinking().wakeBy(deadline, now), notices.nextChange(now)));
}

// Cases that return leave the joiner's state alone, as a key press and its text arrive as separate
// events and these may stand between them. Cases that break reach joiner.other() at the end. A new
// case has to choose between the two.
void WindowSurface::Host::handle(const SDL_Event& event, KeyQueue& keys, HostEvents& found) {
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
      // SDL's Wayland driver reports a compositor that went away as a quit.
      if (window::HostConnectionLost(window)) {
        found.hostLost = true;
      } else {
        found.closeRequested = true;
      }
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          found.closeRequested = true;
          break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          // The new display may refresh at another rate, which presentInterval() has to follow.
          updatePresentInterval();
          framebufferPresenter.redrawAll();
          found.repaintNeeded = true;
          break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
          // Lasting state, not an event: collect() reports it as holdShow on every pump until one
          // of the cases below clears it.
          outOfSight = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          outOfSight = false;
          framebufferPresenter.redrawAll();
          found.repaintNeeded = true;
          break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          framebufferPresenter.redrawAll();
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
      // A device reset loses the textures themselves, so the presenter must drop its own before
      // the repaint; after a targets reset a repaint is enough.
      texturePresenter.forgetTexture();
      found.repaintNeeded = true;
      break;
    default:
      break;
  }
  joiner.other();
}

void WindowSurface::Host::handleKeyDown(const SDL_KeyboardEvent& key, KeyQueue& keys,
                                        HostEvents& found) {
  // The window's commands are looked up before the pause is, so saving a screenshot during a pause
  // does not end it.
  if (HostCommand command = HostCommandOf(key.keysym.sym, key.keysym.mod);
      command != HostCommand::None) {
    joiner.pressKeptByHost();
    // Auto-repeat is swallowed without running the command again; otherwise holding F11 would flip
    // full screen back and forth.
    if (!key.repeat) run(command, found);
    return;
  }
  // The test for shift and lock keys comes first, so endedBy() is not asked about them: they leave
  // the pause standing and go on to the joiner. The key that does end the pause is kept from the
  // program.
  if (!window::IsShiftOrLockKey(key.keysym.scancode) && pause.endedBy()) {
    joiner.pressKeptByHost();
    notices.setPaused(false);
    showStateInTitle();
    return;
  }
  joiner.press(key.keysym.scancode, key.keysym.sym, key.keysym.mod, keys);
}

void WindowSurface::Host::run(HostCommand command, HostEvents& found) {
  switch (command) {
    case HostCommand::ToggleFullScreen:
      if (window == nullptr) return;
      events.noteTalked();
      if (SDL_SetWindowFullscreen(window, fullScreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        problems.note("cannot change to or from full screen");
        return;
      }
      // Flipped only after SDL has agreed, so the flag matches the window after a failure.
      // openWindow() reads it too, so the choice carries over to the next takeOver().
      fullScreen = !fullScreen;
      SDL_ShowCursor(fullScreen ? SDL_DISABLE : SDL_ENABLE);
      framebufferPresenter.redrawAll();
      found.repaintNeeded = true;
      return;
    case HostCommand::SaveScreenshot:
      if (memory != nullptr) tell(window::SaveScreenshot(*memory, shown.blinking().shown(), shape));
      return;
    case HostCommand::PauseShow:
      pause.press();
      notices.setPaused(true);
      showStateInTitle();
      return;
    case HostCommand::ToggleRecording:
      // Starts or ends the recording first; the title below is built from the state this leaves.
      if (memory != nullptr) tell(recording.toggle(*memory));
      showStateInTitle();
      return;
    case HostCommand::None:
      return;
  }
}

void WindowSurface::Host::showStateInTitle() {
  // Built afresh from the current state, the recording before the pause when both apply.
  std::string title = kTitle;
  if (recording.running()) title += " - recording " + recording.name();
  if (pause.held()) title += std::string(" (").append(kPausedText) + ")";
  // The observer calls this for every stretch of held screen, so an unchanged title is not sent to
  // the window system again.
  if (window == nullptr || title == shownTitle) return;
  shownTitle = title;
  SDL_SetWindowTitle(window, title.c_str());
  events.noteTalked();
}

void WindowSurface::Host::tell(const std::string& told) {
  // An empty text means there is nothing to report, which lets callers pass on a recording's
  // answer untested.
  if (told.empty()) return;
  Say(Printable(told));
  notices.post(told, MonotonicClock::now());
}

// What Host's constructor throws passes through to the caller, and no surface then exists.
WindowSurface::WindowSurface(WindowOptions options) : host_(std::make_unique<Host>(options)) {}

// Defined here and not in the header, because unique_ptr needs the complete Host to destroy it.
WindowSurface::~WindowSurface() = default;

// An EGA adapter with an enhanced colour display, in its colour text mode.
DisplayReport WindowSurface::report() const {
  // Depends on the adapter given in the options alone, so it can be asked before a window is open.
  return MachineReport(host_->adapter);
}

// The memory is kept by address and must outlive the time until giveBack() or the surface's end.
// It is set first, so it is in place once the window is open.
void WindowSurface::takeOver(const DisplayMemory& memory) {
  host_->memory = &memory;
  host_->openWindow();
}

void WindowSurface::present() {
  host_->present();
}

// Can change while the window is open, when it moves to another display, so callers should ask
// again and not keep the value.
std::chrono::microseconds WindowSurface::presentInterval() const {
  return host_->interval;
}

// Starts from fresh HostEvents, so a close request is reported by the pump that met it, while
// holdShow and paused are filled in anew each time.
HostEvents WindowSurface::pump(KeyQueue& keys) {
  HostEvents found;
  host_->collect(keys, found);
  return found;
}

void WindowSurface::waitForEvents(MonotonicClock::time_point deadline) {
  host_->wait(deadline);
}

// The follower is part of Host: the surface owns it, and the pointer is good for as long as the
// surface lives.
ProgramTimeObserver* WindowSurface::programTimeObserver() {
  return &host_->follower;
}

// Also ends a running recording. SDL's video stays up, so takeOver() can open a window again.
void WindowSurface::giveBack() {
  host_->closeWindow();
}

const char* WindowSurface::rendererName() const {
  // Points into Host's string, so it must not be used after the surface is gone or after another
  // takeOver().
  return host_->rendererName.c_str();
}

}  // namespace orbivane::platform
