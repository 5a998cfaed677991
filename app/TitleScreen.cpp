/*
 * Writes a fixed table of lines at their screen positions, then holds the program until a key
 * arrives.
 */
#include "app/TitleScreen.h"

#include <array>
#include <cstdint>

#include "app/Statements.h"
#include "runtime/errors/Errors.h"
#include "runtime/keyboard/Keyboard.h"
#include "runtime/screen/Screen.h"
#include "runtime/text/Printing.h"
#include "runtime/text/Texts.h"

namespace orbivane {
namespace {

struct TitleLine {
  std::int16_t row;
  std::int16_t column;
  const char* text;  // nullptr: the rule of code 196
};

// The texts stand as the program has always shown them, spelling and all.
constexpr std::array<TitleLine, 9> kTitleLines{{
    {6, 24, nullptr},
    {7, 25, "Zephyrcordage Continuous Display."},
    {8, 24, nullptr},
    {10, 25, "Press B to change backround."},
    {12, 25, "Press F to change line color."},
    {14, 25, "Press M to MIX line colors."},
    {16, 25, "Press minus key for SLOWER."},
    {18, 25, "Press plus key for FASTER."},
    {20, 25, "Now press a key to begin..."},
}};

// From column 24 the rule ends at column 58, one column beyond the 33-character title on either
// side.
constexpr std::int16_t kRuleLength = 35;
constexpr std::int16_t kHorizontalLine = 196;

}  // namespace

void ShowTitleScreen() {
  // The mark goes before the call, so that a failure in SetColours is reported under this
  // statement's number.
  MarkStatement(statement::kTitleColours);
  SetColours(14, 1);
  ClearScreen();
  for (const TitleLine& line : kTitleLines) {
    MoveTextCursor(line.row, line.column);
    if (line.text != nullptr) {
      PrintText(line.text, LineEnding::EndLine);
    } else {
      PrintText(RepeatChar(kRuleLength, kHorizontalLine), LineEnding::EndLine);
    }
  }
  // An empty text means no key yet. The poll takes the key, so a B pressed here ends the wait
  // without changing the background.
  while (TextEquals(PollKey(), "")) {
  }
}

}  // namespace orbivane
