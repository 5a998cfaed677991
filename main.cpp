// orbivane: parses the few options, picks the surface, runs the program.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MainRoutine.h"
#include "cli/Options.h"
#include "platform/Clock.h"
#include "platform/memory/MemoryDisplay.h"
#include "runtime/errors/Errors.h"
// A web build has the page as its one surface and writes no files.
#ifdef __EMSCRIPTEN__
#include "platform/web/WebDisplay.h"
#else
#include "platform/screenshot/Png.h"
#include "platform/terminal/TerminalDisplay.h"
#include "platform/window/WindowDisplay.h"
#include "platform/window/WindowIcon.h"
#endif

namespace {

using orbivane::cli::DisplayChoice;

constexpr int kUsageStatus = 2;

int UsageError(const std::string& message) {
  std::fprintf(stderr, "orbivane: %s\n%.*s", message.c_str(),
               static_cast<int>(orbivane::cli::Usage().size()), orbivane::cli::Usage().data());
  return kUsageStatus;
}

#ifdef __EMSCRIPTEN__

std::unique_ptr<orbivane::platform::Display> OpenDisplay(const orbivane::cli::Options& options,
                                                         std::string& error) {
  if (options.display == DisplayChoice::Automatic && !options.screenshot) {
    return std::make_unique<orbivane::platform::web::WebDisplay>();
  }
  error = "a web page shows the program on its canvas, and only there";
  return nullptr;
}

void SaveLastScreen(const std::string&, const orbivane::platform::DisplayMemory&) {}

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

// The window, or nothing with the reason in error.
std::unique_ptr<orbivane::platform::Display> OpenWindow(const orbivane::cli::Options& options,
                                                        std::string& error) {
  try {
    return std::make_unique<orbivane::platform::WindowDisplay>(orbivane::platform::WindowOptions{
        options.fullScreen, orbivane::platform::ProgramIcon(), ScaleModeOf(options.scale)});
  } catch (const std::runtime_error& problem) {
    error = problem.what();
    return nullptr;
  }
}

// The controlling terminal, or nothing with the reason in error.
std::unique_ptr<orbivane::platform::Display> OpenTerminal(const orbivane::cli::Options& options,
                                                          std::string& error) {
  try {
    return std::make_unique<orbivane::platform::terminal::TerminalDisplay>(
        options.terminalGraphics);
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

std::unique_ptr<orbivane::platform::Display> OpenDisplay(const orbivane::cli::Options& options,
                                                         std::string& error) {
  using orbivane::platform::DisplayReport;
  using orbivane::platform::MemoryDisplay;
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
      return std::make_unique<MemoryDisplay>();
    case DisplayChoice::Window:
      return OpenWindow(options, error);
    case DisplayChoice::Terminal:
      return OpenTerminal(options, error);
    case DisplayChoice::Automatic:
      if (GraphicalDisplayNamed()) {
        std::string noWindow;
        if (auto window = OpenWindow(options, noWindow)) return window;
      }
      {
        std::string noTerminal;
        if (auto terminal = OpenTerminal(options, noTerminal)) return terminal;
      }
      break;
    case DisplayChoice::None:
      break;
  }
  DisplayReport detached;
  detached.detached = true;
  return std::make_unique<MemoryDisplay>(detached);
}

void SaveLastScreen(const std::string& path, const orbivane::platform::DisplayMemory& memory) {
  std::string problem = orbivane::platform::WriteScreenshot(path, memory);
  if (!problem.empty()) {
    std::fprintf(stderr, "orbivane: cannot write %s: %s\n", path.c_str(), problem.c_str());
  }
}

#endif

}  // namespace

int main(int argc, char** argv) {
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

  std::string error;
  std::unique_ptr<orbivane::platform::Display> display = OpenDisplay(options, error);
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
  if (options.screenshot) {
    hooks.beforeGiveBack = [path = *options.screenshot](const auto& memory) {
      SaveLastScreen(path, memory);
    };
  }
  std::uint16_t status = orbivane::RunProgram(*display, orbivane::MainRoutine, hooks);
  // A process's exit status keeps the low 8 bits: 0xFFFF ends as 255.
  return status & 0xFF;
}
