#pragma once

// terminal/: the controlling terminal as the screen: the text mode's cells are the
// terminal's cells, a graphics mode's pixels are drawn with block symbols
// or an image protocol, and the keys typed on the terminal are the
// keyboard. The terminal is opened as /dev/tty, so standard input and
// output may be redirected elsewhere.
//
// The screen stands centred in a black margin, a graphics mode scaled to
// the terminal's cells; a terminal too small for it shows a notice instead
// until it is resized. Pause (where the terminal sends it, as the Linux
// console does) and Ctrl+S hold the show until the next key, which only
// ends the pause; the margin says so while it lasts, and on a text screen
// it says how to leave.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/PauseKey.h"
#include "platform/Surface.h"
#include "surfaces/terminal/Capabilities.h"
#include "surfaces/terminal/CellGrid.h"
#include "surfaces/terminal/InputDecoder.h"
#include "surfaces/terminal/Layout.h"
#include "surfaces/terminal/Symbols.h"
#include "surfaces/terminal/TerminalOutput.h"

namespace orbivane::platform::terminal {

class ImageEncoder;
class SixelPicture;

class TerminalSurface final : public Surface {
 public:
  // Throws std::runtime_error when the process has no controlling terminal.
  // Without a graphicsChoice what the terminal announces chooses, or the
  // terminal database's knowledge of it when it does not answer. Without an
  // adapter the terminal stands for the machine its colours and size
  // suggest: a monochrome adapter without colours, a VGA at 50 rows, else
  // an EGA.
  explicit TerminalSurface(std::optional<GraphicsKind> graphicsChoice = {},
                           std::optional<Adapter> adapter = {});
  ~TerminalSurface() override;

  DisplayReport report() const override;
  void takeOver(const DisplayMemory& memory) override;
  void present() override;
  std::chrono::microseconds presentInterval() const override;
  HostEvents pump(KeyQueue& keys) override;
  void discardTypedKeys() override;
  void waitForEvents(MonotonicClock::time_point deadline) override;
  // Waits end at a key, a host event or a signal: the idle program sleeps.
  bool waitsEndOnEvents() const override { return true; }
  void giveBack() override;

 private:
  struct Size {
    int rows = 24;
    int columns = 80;
    int cellWidth = 0;  // pixels, 0 when the terminal does not say
    int cellHeight = 0;
  };
  // From the terminal's window size, or its answer where that has no pixels.
  Size querySize() const;
  TerminalOutput newOutput() const {
    return TerminalOutput(capabilities_.depth, capabilities_.route);
  }

  // changed: what changed in the plane since the last present.
  void presentCells(const ChangesSince& changed);
  // What the margin is to say now.
  MarginNote note() const;
  void presentImage(const ChangesSince& changed);
  // Whole, or only the bands over the pixels that changed.
  void presentSixels(PictureArea area, int cellWidth, int cellHeight, const ChangesSince& changed);
  bool pictures() const { return sixels_ || images_; }
  // The terminal shows the memory's screen whole; else a notice stands in
  // for it.
  bool fitsScreen() const;
  void presentLines(MonotonicClock::time_point now);
  void printLinesIfSettled(MonotonicClock::time_point now);
  // Starts again from a blank screen: after a resize or a change between
  // cells and an image.
  void redrawAll();
  // The memory's text screen on the user's screen, from the current line.
  void printTextScreen(TerminalOutput& output) const;
  void write(const std::string& bytes);
  void readKeys(KeyQueue& keys, MonotonicClock::time_point now);
  // The bytes the terminal has for reading; -1 when it cannot say.
  int waitingBytes();
  void passKeys(KeyQueue& keys);
  // Logs a failed read or write once; an error that says the terminal has
  // gone ends all use of it, and the program as after a hang-up.
  void noteFailure(const char* what);
  // Raw modes, the alternate screen, the cursor hidden, all drawn anew.
  void takeTerminal();
  // The style, the cursor and the main screen back, and no image left.
  void leaveScreen(TerminalOutput& output) const;
  // The modes and the screen as they were found.
  void releaseTerminal();
  void stopForJobControl();
  void restore();

  int descriptor_ = -1;
  TerminalCapabilities capabilities_;
  std::optional<Adapter> adapter_;
  Size size_;
  // The cells' size in pixels as the terminal answered it, 0 without.
  int answeredCellWidth_ = 0;
  int answeredCellHeight_ = 0;
  const DisplayMemory* memory_ = nullptr;
  bool taken_ = false;
  bool restored_ = false;
  bool lost_ = false;
  bool failureLogged_ = false;
  // The keyboard buffer was empty at the last pump, or a sequence is begun:
  // a wait listens for input.
  bool wantsInput_ = false;
  struct SavedState;
  std::unique_ptr<SavedState> saved_;

  TerminalOutput output_;
  CellGrid shown_;
  CellGrid next_;
  SymbolMapper symbols_;
  // How far the plane's record of changes was read by the last present.
  ChangedArea::Stamp planeShown_ = 0;
  // next_ holds the symbols of the plane as last mapped, in this palette,
  // with this note in its margin.
  bool symbolsMapped_ = false;
  Palette mappedPalette_{};
  MarginNote mappedNote_ = MarginNote::None;
  // The last present showed the pause (or found none to show).
  bool pauseNoted_ = false;
  // Kitty pictures; sixels are encoded by sixels_.
  std::unique_ptr<ImageEncoder> images_;
  std::unique_ptr<SixelPicture> sixels_;
  bool imageShown_ = false;
  // The terminal shows the whole sixel picture of sixels_'s layout in
  // sixelPalette_, so a refresh may send only the bands that changed.
  bool sixelsComplete_ = false;
  Palette sixelPalette_{};
  // The size of the last picture sent, which sets the time until the next.
  std::int64_t imageBytes_ = 0;
  InputDecoder decoder_;
  // Keys typed while the terminal was asked about its protocols.
  std::string typedEarly_;
  // Said on the way out: the protocol chosen was not announced.
  std::string warning_;
  // Keys as decoded, before the Pause key and the key that ends a pause
  // are taken out.
  KeyQueue decoded_;
  PauseKey pause_;

  // A terminal that takes plain lines only gets the text screen once it
  // has stood still for a moment.
  static constexpr auto kSettleTime = std::chrono::milliseconds(250);
  std::vector<TextCell> printedCells_;
  bool linesPending_ = false;
  MonotonicClock::time_point lastChange_{};
};

}  // namespace orbivane::platform::terminal
