// orbivane: parses the few options, picks the surface, runs the program.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MainRoutine.h"
#include "cli/Options.h"
#include "cli/Outputs.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "runtime/lifecycle/ProgramRunner.h"
#include "surfaces/memory/MemorySurface.h"
// A web build has the page as its one surface and writes no files.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "surfaces/web/WebSurface.h"
#else
#include "capture/recording/Recorder.h"
#include "capture/screenshot/Png.h"
#include "surfaces/terminal/TerminalSurface.h"
#include "surfaces/window/WindowIcon.h"
#include "surfaces/window/WindowSurface.h"
#endif

namespace {

using orbivane::cli::DisplayChoice;

constexpr int kUsageStatus = 2;
using orbivane::kFailureStatus;

// One line of what is wrong, and where to read more: not the whole usage.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "orbivane: %s\nTry 'orbivane --help'.\n", message.c_str());
  return kUsageStatus;
}

#ifdef __EMSCRIPTEN__

std::unique_ptr<orbivane::platform::Surface> OpenDisplay(const orbivane::cli::Options& options,
                                                         std::string& error) {
  if (options.display == DisplayChoice::Automatic && !options.screenshot) {
    return std::make_unique<orbivane::platform::web::WebSurface>();
  }
  error = "a web page shows the program on its canvas, and only there";
  return nullptr;
}

bool SaveLastScreen(const std::string&, const orbivane::platform::DisplayMemory&,
                    const orbivane::cli::Options&) {
  return true;
}

// What a run records to: nothing in a page.
struct Recording {
  orbivane::platform::ProgramTimeObserver* observer() { return nullptr; }
  bool start(const orbivane::cli::Options& options) {
    if (options.record) std::fprintf(stderr, "orbivane: a web page records nothing\n");
    return !options.record;
  }
  bool finishedWell() const { return true; }
};

#else

orbivane::platform::window::ScaleMode ScaleModeOf(orbivane::cli::ScaleChoice choice) {
  using orbivane::platform::window::ScaleMode;
  switch (choice) {
    case orbivane::cli::ScaleChoice::Sharp:
      return ScaleMode::Sharp;
    case orbivane::cli::ScaleChoice::Nearest:
      return ScaleMode::Nearest;
    case orbivane::cli::ScaleChoice::Integer:
      return ScaleMode::Integer;
  }
  return ScaleMode::Sharp;
}

orbivane::platform::PictureShape ShapeOf(orbivane::cli::Shape choice,
                                         orbivane::platform::PictureShape otherwise) {
  switch (choice) {
    case orbivane::cli::Shape::Native:
      return orbivane::platform::PictureShape::Native;
    case orbivane::cli::Shape::Monitor:
      return orbivane::platform::PictureShape::Monitor;
    case orbivane::cli::Shape::Default:
      break;
  }
  return otherwise;
}

using DisplayPointer = std::unique_ptr<orbivane::platform::Surface>;
using OpenSurface = DisplayPointer (*)(const orbivane::cli::Options&);

DisplayPointer OpenWindow(const orbivane::cli::Options& options) {
  return std::make_unique<orbivane::platform::WindowSurface>(orbivane::platform::WindowOptions{
      options.fullScreen, orbivane::platform::ProgramIcon(),
      ShapeOf(options.shape, orbivane::platform::PictureShape::Monitor),
      ScaleModeOf(options.scale)});
}

DisplayPointer OpenTerminal(const orbivane::cli::Options& options) {
  return std::make_unique<orbivane::platform::terminal::TerminalSurface>(options.terminalGraphics);
}

// The surface, or nothing with the reason in error.
DisplayPointer Open(OpenSurface open, const orbivane::cli::Options& options, std::string& error) {
  try {
    return open(options);
  } catch (const std::runtime_error& problem) {
    error = problem.what();
    return nullptr;
  }
}

bool GraphicalDisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

bool Always() {
  return true;
}

// The surfaces the automatic choice tries, in order, and what it says of
// one it could not have.
struct Candidate {
  bool (*reachable)();
  const char* unreachable;
  OpenSurface open;
  const char* failed;
};

constexpr Candidate kAutomaticChoice[] = {
    {GraphicalDisplayNamed, "DISPLAY/WAYLAND_DISPLAY unset", OpenWindow, "no window"},
    {Always, "", OpenTerminal, "no terminal"},
};

// The first surface of the automatic choice that opens; with none, the
// reasons on standard error, and a process without a screen.
DisplayPointer OpenAutomatically(const orbivane::cli::Options& options) {
  std::string reasons;
  for (const Candidate& candidate : kAutomaticChoice) {
    std::string ignored;
    bool reachable = candidate.reachable();
    if (reachable) {
      if (auto display = Open(candidate.open, options, ignored)) return display;
    }
    reasons += reasons.empty() ? "" : " and ";
    reasons += reachable ? candidate.failed : candidate.unreachable;
  }
  std::fprintf(stderr, "orbivane: no display: %s\n", reasons.c_str());
  return nullptr;
}

DisplayPointer OpenDisplay(const orbivane::cli::Options& options, std::string& error) {
  using orbivane::platform::DisplayReport;
  using orbivane::platform::MemorySurface;
  switch (options.display) {
    case DisplayChoice::Offscreen:
      if (options.keysFromDisplay) {
        error = "--display=offscreen has no keys of its own: leave out --keys-from-display";
        return nullptr;
      }
      if (isatty(STDIN_FILENO)) {
        error = "--display=offscreen takes its keys from standard input: redirect it";
        return nullptr;
      }
      return std::make_unique<MemorySurface>();
    case DisplayChoice::Window:
      return Open(OpenWindow, options, error);
    case DisplayChoice::Terminal:
      return Open(OpenTerminal, options, error);
    case DisplayChoice::Automatic:
      if (auto display = OpenAutomatically(options)) return display;
      break;
    case DisplayChoice::None:
      break;
  }
  DisplayReport detached;
  detached.detached = true;
  return std::make_unique<MemorySurface>(detached);
}

// Returns whether the screen was written.
bool SaveLastScreen(const std::string& path, const orbivane::platform::DisplayMemory& memory,
                    const orbivane::cli::Options& options) {
  orbivane::platform::WrittenFile written = orbivane::platform::WriteScreenshot(
      orbivane::platform::FileName::Replacing(path), memory, orbivane::platform::BlinkPhase::Shown,
      ShapeOf(options.shape, orbivane::platform::PictureShape::Native));
  if (written.problem.empty()) return true;
  std::fprintf(stderr, "orbivane: cannot write %s: %s\n", orbivane::cli::Printable(path).c_str(),
               written.problem.c_str());
  return false;
}

// The recording that --record asks for, if any. A problem is said on
// standard error: at the start, or once the display has been given back.
class Recording {
 public:
  orbivane::platform::ProgramTimeObserver* observer() { return recorder_.get(); }

  bool start(const orbivane::cli::Options& options) {
    if (!options.record) return true;
    std::string problem;
    recorder_ = orbivane::platform::recording::Recorder::Start(
        orbivane::platform::FileName::Replacing(*options.record),
        ShapeOf(options.shape, orbivane::platform::PictureShape::Monitor), problem);
    if (!recorder_) report(*options.record, problem);
    return recorder_ != nullptr;
  }

  bool finishedWell() const {
    if (!recorder_ || recorder_->finished()) return true;
    const std::string& problem = recorder_->problem();
    report(recorder_->path(), problem.empty() ? "the program showed no screen" : problem);
    return false;
  }

 private:
  static void report(const std::string& path, const std::string& problem) {
    std::fprintf(stderr, "orbivane: cannot record to %s: %s\n",
                 orbivane::cli::Printable(path).c_str(), problem.c_str());
  }

  std::unique_ptr<orbivane::platform::recording::Recorder> recorder_;
};

#endif

// Opens the display and runs the program on it; the status of the run, or 1
// when what it was to leave behind (a recording, the last screen) is missing.
int Run(const orbivane::cli::Options& options) {
  Recording recording;
  if (!recording.start(options)) return kFailureStatus;

  std::string error;
  std::unique_ptr<orbivane::platform::Surface> display = OpenDisplay(options, error);
  if (!display) {
    std::fprintf(stderr, "orbivane: %s\n", error.c_str());
    return kUsageStatus;
  }

  if (options.timeOfDay) orbivane::platform::StartClockAt(*options.timeOfDay);
  orbivane::RunHooks hooks;
  hooks.keysFromDisplay = options.keysFromDisplay;
  hooks.textToDisplay = options.textToDisplay;
#ifdef __EMSCRIPTEN__
  hooks.beforeGiveBack = orbivane::platform::web::HoldLastScreen;
#endif
  bool screenshotFailed = false;
  if (options.screenshot) {
    hooks.beforeGiveBack = [path = *options.screenshot, &options,
                            &screenshotFailed](const auto& memory) {
      screenshotFailed = !SaveLastScreen(path, memory, options);
    };
  }
  hooks.observer = recording.observer();
  // Nobody watches the offscreen display: a recording need not wait.
  hooks.unpaced = hooks.observer != nullptr && options.display == DisplayChoice::Offscreen;
  std::uint16_t status = orbivane::RunProgram(*display, orbivane::MainRoutine, hooks);
  if (!recording.finishedWell()) return kFailureStatus;
  // A process's exit status keeps the low 8 bits: 0xFFFF ends as 255.
  int exitStatus = status & 0xFF;
  return exitStatus == 0 && screenshotFailed ? kFailureStatus : exitStatus;
}

int Main(int argc, char** argv) {
  orbivane::platform::OpenClosedStandardHandles();
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  orbivane::cli::ParseResult parsed = orbivane::cli::ParseOptions(arguments);
  if (!parsed.error.empty()) return UsageError(parsed.error);
  const orbivane::cli::Options& options = parsed.options;
  if (options.help) {
    std::fputs(orbivane::cli::Usage().data(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf(
        "orbivane %s\n"
        "Copyright (C) 2026 The ORBIVANE developers\n"
        "License MIT: <https://opensource.org/license/mit>\n"
        "This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n",
        ORBIVANE_VERSION);
    return 0;
  }

  if (std::string problem = orbivane::cli::OutputsProblem(options); !problem.empty()) {
    return UsageError(problem);
  }

  try {
    return Run(options);
  } catch (const std::exception& failure) {
    // Leaving Run has given the display back.
    std::fprintf(stderr, "orbivane: unexpected failure: %s\n", failure.what());
    return kFailureStatus;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int status = Main(argc, argv);
#ifdef __EMSCRIPTEN__
  // A page's program may end inside a wake-up of its own rather than one of
  // the runtime's timers, where nothing else would end the runtime and call
  // the page's onExit.
  emscripten_force_exit(status);
#endif
  return status;
}
