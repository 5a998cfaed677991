/*
 * Carries out the screen services on one run's screen state and display memory.
 * StartScreenServices derives the state from the display's report and draws nothing; the first
 * service then passes through UseScreen to TakeScreenForFirstUse, which takes the display over and
 * sets a mode if that was found necessary. A mode change runs through ApplySettings for the state,
 * SwitchDisplay for the memory, and then a clear. Changes to the memory raise its generation, by
 * which the driver knows there is something to present. RestoreStartScreen brings the starting
 * mode back.
 */
#include "runtime/screen/Screen.h"

#include <algorithm>

#include "platform/Process.h"
#include "runtime/RunTime.h"
#include "runtime/errors/Errors.h"
#include "runtime/screen/Canvas.h"
#include "runtime/screen/Line.h"
#include "runtime/screen/Modes.h"
#include "runtime/screen/ScreenLife.h"

namespace orbivane {
namespace {

constexpr std::uint8_t kDefaultAttribute = platform::attribute::kDefault;

bool IsEgaClass(platform::Adapter adapter) {
  return adapter == platform::Adapter::Ega || adapter == platform::Adapter::Vga;
}

bool Allows43Rows(const DisplayFacts& facts) {
  return IsEgaClass(facts.report.adapter) && facts.report.monitor != platform::Monitor::Colour;
}
bool Allows50Rows(const DisplayFacts& facts) {
  return facts.report.adapter == platform::Adapter::Vga &&
         facts.report.monitor != platform::Monitor::Colour;
}

// Called with the current grid when the mode changes, so the width carries over: text chosen after
// 320 × 200 gets 40 columns, after 640 × 200 it gets 80.
GridSize TextSizeFrom(const RunTime& run, int columns, int rows) {
  return TextModeSize(columns, rows, run.facts.monochromeText, Allows43Rows(run.facts),
                      Allows50Rows(run.facts));
}

// The settings of a mode take effect in the screen state; the display
// itself is not switched.
platform::VideoMode ApplySettings(RunTime& run, DisplayMode mode, std::uint8_t colourFlag,
                                  GridSize textSize) {
  ModeSettings settings =
      SettingsFor(mode, colourFlag, textSize.columns, textSize.rows, run.facts.monochromeText);
  ScreenState& screen = run.screen;
  screen.mode = mode;
  screen.colourFlag = colourFlag;
  screen.columns = settings.video.columns;
  screen.rows = settings.video.rows;
  screen.textColour = settings.textColour;
  screen.cellHeight = settings.cellHeight;
  if (mode == DisplayMode::Text) {
    screen.foreground = 7;
    screen.background = 0;
    screen.textAttribute = kDefaultAttribute;
    screen.fillAttribute = kDefaultAttribute;
    screen.clip = {};
  } else {
    // foreground and textAttribute keep their values here; drawing starts with the mode's highest
    // colour.
    screen.background = 0;
    screen.drawingColour = settings.highestColour;
    screen.clip = WholeScreen(settings.video);
  }
  return settings.video;
}

// Worked out from the screen state, not read from memory.mode, which holds the display's reported
// size until the first switch.
platform::VideoMode CurrentVideo(const RunTime& run) {
  const ScreenState& screen = run.screen;
  return SettingsFor(screen.mode, screen.colourFlag, screen.columns, screen.rows,
                     run.facts.monochromeText)
      .video;
}

// The display takes the new setting; its memory is laid out afresh.
void SwitchDisplay(RunTime& run, const platform::VideoMode& video) {
  // Only lays the memory out. The callers update the screen state beforehand and clear the screen
  // afterwards.
  platform::DisplayMemory& memory = run.memory;
  memory.mode = video;
  if (video.isGraphics()) {
    memory.plane.resize(video.width, video.height);
    memory.changed.resize(video.width, video.height);
  } else {
    memory.plane.resize(0, 0);
    memory.changed.resize(0, 0);
    memory.cells.assign(static_cast<std::size_t>(video.columns * video.rows), {});
  }
  memory.background = 0;
  ++memory.generation;
}

void ResetGraphicsState(RunTime& run) {
  platform::VideoMode video = CurrentVideo(run);
  run.screen.lastPoint = CentreOf(video);
  run.screen.clip = WholeScreen(video);
}

std::uint8_t PixelColour(const ScreenState& screen, std::int16_t colour) {
  // Only the low byte counts, so −1 becomes 255. The 16-colour mode then wraps (17 gives 1), while
  // the others clamp (4 gives 3 in the four-colour mode).
  auto c = static_cast<std::uint8_t>(colour & 0xFF);
  switch (screen.mode) {
    case DisplayMode::Sixteen640x350:
      return c & 0x0F;
    case DisplayMode::FourColour320x200:
      return std::min<std::uint8_t>(c, 3);
    default:
      return std::min<std::uint8_t>(c, 1);
  }
}

void SetTextColours(RunTime& run, Optional16 first, Optional16 second) {
  if (!first && !second) RaiseError(ErrorNumber::IllegalFunctionCall);
  if ((first && *first > 31) || (second && *second > 15))
    RaiseError(ErrorNumber::IllegalFunctionCall);
  ScreenState& screen = run.screen;
  std::int16_t foreground = first.value_or(screen.foreground);
  std::int16_t background = second.value_or(screen.background);
  // An EGA's monochrome text mode has no background but reverse video; a
  // VGA's keeps it, as the monochrome adapter does.
  if (run.facts.monochromeText && run.facts.report.adapter == platform::Adapter::Ega &&
      !(foreground % 8 == 0 && background % 8 == 7)) {
    // Foreground 7 on background 1 ends up on 0, while 0 or 8 on background 7 stays reverse video.
    background = 0;
  }
  screen.foreground = foreground;
  screen.background = background;
  screen.textAttribute = platform::attribute::Of(foreground, background);
  // The fill follows the text colours, so the next ClearScreen fills with them; cells already on
  // the screen are not touched here.
  screen.fillAttribute = screen.textAttribute;
}

}  // namespace

void SetScreenMode(Optional16 mode, Optional16 colourSwitch) {
  RunTime& run = CurrentRunTime();
  UseScreen(run);
  if (!mode && !colourSwitch) RaiseError(ErrorNumber::IllegalFunctionCall);
  if (OutsideByte(mode) || OutsideByte(colourSwitch)) RaiseError(ErrorNumber::IllegalFunctionCall);

  ScreenState& screen = run.screen;
  int requested = mode ? *mode : static_cast<int>(screen.mode);
  std::uint8_t flag = screen.colourFlag;
  if (colourSwitch) {
    flag = *colourSwitch != 0 ? 1 : 0;
  } else if (mode) {
    // With the switch left out, each mode gets its colour setting: 1 for text, 0 for 320 × 200.
    flag = *mode == 0 ? 1 : 0;
  }
  // Asking for the current mode and flag changes nothing: no clear, and the cursor stays.
  if (requested == static_cast<int>(screen.mode) && flag == screen.colourFlag) return;

  auto next = static_cast<DisplayMode>(requested);
  // The adapter's abilities are checked before ApplySettings makes its first change to the screen
  // state.
  switch (next) {
    case DisplayMode::Text:
      break;
    case DisplayMode::FourColour320x200:
    case DisplayMode::TwoColour640x200:
      if (!run.facts.canShowGraphics) RaiseError(ErrorNumber::IllegalFunctionCall);
      break;
    case DisplayMode::Sixteen640x350:
      if (!run.facts.canShow640x350) RaiseError(ErrorNumber::IllegalFunctionCall);
      break;
    default:
      RaiseError(ErrorNumber::IllegalFunctionCall);
  }

  // Must be read before ApplySettings, which overwrites the state that CurrentVideo works from.
  std::uint8_t previousNumber = CurrentVideo(run).number;
  platform::VideoMode video =
      ApplySettings(run, next, flag, TextSizeFrom(run, screen.columns, screen.rows));
  // A new flag need not mean a new display setting: 640 × 200 has one number for both. The state
  // is then already updated, with colours and clip reset, but picture, cursor and last point stay.
  if (video.number == previousNumber) return;

  SwitchDisplay(run, video);
  run.cursor = {1, 1};
  ResetGraphicsState(run);
  ClearWholeScreen(run, screen.fillAttribute);
}

void SetColours(Optional16 first, Optional16 second) {
  RunTime& run = CurrentRunTime();
  UseScreen(run);
  if (OutsideByte(first) || OutsideByte(second)) RaiseError(ErrorNumber::IllegalFunctionCall);
  ScreenState& screen = run.screen;
  switch (screen.mode) {
    case DisplayMode::Text:
      SetTextColours(run, first, second);
      return;
    case DisplayMode::Sixteen640x350:
      if (first) screen.foreground = *first;
      if (second) {
        screen.background = *second;
        // The background number names a colour of the EGA's 64-colour set.
        run.memory.background = static_cast<std::uint8_t>(*second % 64);
        // The driver presents only when the generation has moved or a repaint is due, so a change
        // of background alone has to raise it. For colour 70 the state keeps 70 and the memory
        // gets 6.
        ++run.memory.generation;
      }
      return;
    case DisplayMode::FourColour320x200:
    case DisplayMode::TwoColour640x200:
      // Accepted; the display's background and palette stay as they are.
      screen.foreground = first.value_or(screen.foreground);
      screen.background = second.value_or(screen.background);
      return;
  }
}

void ClearScreen() {
  RunTime& run = CurrentRunTime();
  UseScreen(run);
  ClearWholeScreen(run, run.screen.fillAttribute);
  // In a graphics mode a clear also puts the last point back in the centre and widens the clip to
  // the whole screen.
  if (run.screen.mode != DisplayMode::Text) ResetGraphicsState(run);
  run.cursor = {1, 1};
}

void DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
              std::int16_t colour) {
  RunTime& run = CurrentRunTime();
  UseScreen(run);
  ScreenState& screen = run.screen;
  if (screen.mode == DisplayMode::Text) RaiseError(ErrorNumber::IllegalFunctionCall);
  std::uint8_t pixel = PixelColour(screen, colour);
  // Stored unclipped and before any drawing, so even a line wholly outside the clip moves the last
  // point.
  screen.lastPoint = {x2, y2};
  screen.drawingColour = pixel;
  ++run.memory.generation;
  // Horizontal: clipping only shortens the run.
  if (y1 == y2) {
    DrawRun(run.memory.plane, screen.clip, x1, x2, y1, pixel, run.memory.changed);
    return;
  }
  // StepLine writes without checking bounds and needs both ends inside the plane. With the clip's
  // left edge at 0, (−10, 0)–(10, 10) becomes (0, 5)–(10, 10); a line that misses the clip draws
  // nothing.
  if (auto clipped = ClipSegment({x1, y1, x2, y2}, screen.clip)) {
    StepLine(run.memory.plane, *clipped, pixel, run.memory.changed);
  }
}

void StartScreenServices(RunTime& run) {
  DisplayFacts& facts = run.facts;
  facts.report = run.display.report();
  const platform::DisplayReport& report = facts.report;
  // Without a screen the rest of the state keeps its defaults, and the first service raises the
  // error.
  if (report.detached) {
    facts.noScreen = true;
    return;
  }
  bool monochromeDisplay = report.monitor == platform::Monitor::Monochrome ||
                           report.adapter == platform::Adapter::Monochrome;
  // The mode's type flags and colour bits say which text mode it is,
  // whatever the adapter could show besides.
  bool monochromeMode = report.colourBits == 0 && !report.graphics && !report.colourBurstOff;
  facts.monochromeText = monochromeDisplay || monochromeMode;
  // Depends on the display, not on its present mode: a colour display found in a monochrome text
  // mode can still show graphics.
  facts.canShowGraphics = !monochromeDisplay;
  facts.canShow640x350 =
      IsEgaClass(report.adapter) && report.monitor == platform::Monitor::EnhancedColour;

  DisplayMode mode = DisplayMode::Text;
  if (report.colourBits == 1) {
    mode = DisplayMode::TwoColour640x200;
  } else if (report.colourBits == 2 && facts.canShowGraphics) {
    mode = DisplayMode::FourColour320x200;
  }
  // The flag means "burst off" in graphics but "colour" in text, hence the reversal on the next
  // line.
  std::uint8_t flag = report.colourBurstOff ? 1 : 0;
  if (mode == DisplayMode::Text) flag = report.colourBurstOff ? 0 : 1;

  platform::VideoMode video =
      ApplySettings(run, mode, flag, TextSizeFrom(run, report.columns, report.rows));
  ResetGraphicsState(run);
  // Takes the size after TextModeSize has reduced it, so RestoreStartScreen compares like with
  // like.
  facts.start = {mode, flag, run.screen.columns, run.screen.rows, report.cursorVisible};

  run.memory.mode = video;
  // Until a mode is set, the memory has the size the display really has, even one no text mode
  // takes. A display of 80 × 60 gives 80 × 60 cells here but a state of 80 × 25, and so
  // mustSetMode below.
  run.memory.mode.columns = report.columns;
  run.memory.mode.rows = report.rows;
  run.memory.cells.assign(static_cast<std::size_t>(report.columns * report.rows), {});

  bool sizeDiffers = video.columns != report.columns || video.rows != report.rows;
  if (video.isGraphics() || sizeDiffers) {
    facts.mustSetMode = true;
    run.cursor = {1, 1};
  } else {
    // The report counts from 0, the text cursor from 1.
    run.cursor = {report.cursorRow + 1, std::min(report.cursorColumn + 1, video.columns)};
  }
  // The bottom row lies outside the text view. With 25 rows and the cursor on row 25, the cursor
  // goes to row 24, and the scroll at first use blanks that row for it.
  if (report.cursorRow + 1 == report.rows) {
    facts.cursorStartedOnBottomRow = true;
    if (!facts.mustSetMode) run.cursor.row -= 1;
  }
}

void TakeScreenForFirstUse(RunTime& run) {
  DisplayFacts& facts = run.facts;
  if (facts.noScreen) RaiseError(ErrorNumber::DeviceUnavailable);
  if (facts.screenTaken) return;
  // From now on UseScreen no longer comes in here.
  facts.screenTaken = true;
  platform::InHost([&] { run.display.takeOver(run.memory); });
  run.driver.startPresenting();
  if (facts.mustSetMode) {
    // The state has held this mode since the start; only now is the memory laid out for it.
    SwitchDisplay(run, CurrentVideo(run));
    ClearWholeScreen(run, run.screen.fillAttribute);
  }
  if (facts.cursorStartedOnBottomRow) ScrollTextView(run);
}

void RestoreStartScreen(RunTime& run) {
  const StartScreen& start = run.facts.start;
  const ScreenState& screen = run.screen;
  // If mode, flag and size all match the start, the program's picture and cursor position are left
  // standing.
  bool differs = screen.mode != start.mode || screen.colourFlag != start.colourFlag ||
                 screen.columns != start.columns || screen.rows != start.rows;
  if (differs) {
    // The start size was already reduced at the start, so it does not go through TextSizeFrom
    // again.
    SwitchDisplay(run,
                  ApplySettings(run, start.mode, start.colourFlag, {start.columns, start.rows}));
    ClearWholeScreen(run, kDefaultAttribute);
    run.cursor = {1, 1};
  }
  platform::DisplayMemory& memory = run.memory;
  memory.cursorRow = run.cursor.row - 1;
  // The cursor column can lie beyond the grid: 81 on 80 columns is shown at 79, counted from 0.
  memory.cursorColumn = std::min(run.cursor.column, run.screen.columns) - 1;
  memory.cursorVisible = start.cursorVisible;
  ++memory.generation;
}

}  // namespace orbivane
