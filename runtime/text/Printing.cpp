#include "runtime/text/Printing.h"

#include "platform/Process.h"
#include "runtime/RunTime.h"
#include "runtime/errors/Errors.h"
#include "runtime/screen/Canvas.h"
#include "runtime/screen/ScreenLife.h"
#include "runtime/text/TextSpace.h"
#include "runtime/text/Texts.h"

namespace orbivane {
namespace {

constexpr std::string_view kStreamLineEnd = "\r\n";

bool IsLineEndCode(std::uint8_t code) {
  return code == 10 || code == 13;
}

// Control codes: nothing is drawn for them.
bool IsControlCode(std::uint8_t code) {
  return code == 7 || (code >= 9 && code <= 13) || (code >= 28 && code <= 31);
}

// The column now lies past the last one: the next character drawn starts a
// new line first.
bool PendingWrap(const RunTime& run) {
  return run.cursor.column == run.screen.columns + 1;
}

void LineEnd(RunTime& run) {
  TextCursor& cursor = run.cursor;
  int viewBottom = run.screen.rows - 1;
  cursor.column = 1;
  if (cursor.row >= viewBottom) {
    cursor.row = viewBottom;
    ScrollTextView(run);
  } else {
    ++cursor.row;
  }
}

void WriteCharacter(RunTime& run, std::uint8_t code) {
  if (IsControlCode(code)) {
    if (IsLineEndCode(code)) LineEnd(run);
    return;
  }
  if (PendingWrap(run)) LineEnd(run);
  PutCharacter(run, run.cursor.row, run.cursor.column, code);
  ++run.cursor.column;
}

bool Fits(std::size_t length, int column, int columns) {
  return static_cast<int>(length) <= columns - column + 1;
}

// Whether an item that does not fit on the rest of its row starts a new one.
enum class FitRule { Apply, Skip };

void PrintToScreen(RunTime& run, std::string_view item, LineEnding ending, FitRule fit) {
  UseScreen(run);
  if (fit == FitRule::Apply && !Fits(item.size(), run.cursor.column, run.screen.columns) &&
      run.cursor.column != 1) {
    LineEnd(run);
  }
  for (char byte : item) WriteCharacter(run, static_cast<std::uint8_t>(byte));
  if (ending == LineEnding::EndLine) LineEnd(run);
}

// Standard output that is not the console takes the bytes unchanged but
// for line ends, with a column count of its own for the fit rule.
void PrintToStandardOutput(RunTime& run, std::string_view item, LineEnding ending, FitRule fit) {
  int& column = run.output.column;
  std::string bytes;
  if (fit == FitRule::Apply && !Fits(item.size(), column, run.screen.columns) && column != 1) {
    bytes += kStreamLineEnd;
    column = 1;
  }
  for (char byte : item) {
    auto code = static_cast<std::uint8_t>(byte);
    if (IsLineEndCode(code)) {
      bytes += kStreamLineEnd;
    } else {
      bytes += byte;
    }
    if (code >= 10 && code <= 13) {
      column = 1;
    } else if (code != 9) {
      ++column;
    }
  }
  if (ending == LineEnding::EndLine) {
    bytes += kStreamLineEnd;
    column = 1;
  }
  platform::WriteStandardOutput(bytes);
}

void PrintItem(std::string_view item, LineEnding ending, FitRule fit) {
  RunTime& run = CurrentRunTime();
  if (run.handles.outputRedirected) {
    InTextSpace([&] { PrintToStandardOutput(run, item, ending, fit); });
  } else {
    PrintToScreen(run, item, ending, fit);
  }
}

}  // namespace

void MoveTextCursor(Optional16 row, Optional16 column) {
  RunTime& run = CurrentRunTime();
  UseScreen(run);
  if (OutsideByte(row) || OutsideByte(column)) RaiseError(ErrorNumber::IllegalFunctionCall);
  if (row && (*row < 1 || *row > run.screen.rows)) RaiseError(ErrorNumber::IllegalFunctionCall);
  if (column && (*column < 1 || *column > run.screen.columns))
    RaiseError(ErrorNumber::IllegalFunctionCall);
  if (row) run.cursor.row = *row;
  if (column) run.cursor.column = *column;
}

void PrintText(std::string_view text, LineEnding ending) {
  PrintItem(text, ending, FitRule::Apply);
}

void PrintNumber(std::int32_t value, LineEnding ending) {
  PrintItem(NumberText(value), ending, FitRule::Apply);
}

void WriteCharacters(std::string_view text) {
  PrintItem(text, LineEnding::StayOnLine, FitRule::Skip);
}

void WriteLineEnd() {
  PrintItem("", LineEnding::EndLine, FitRule::Skip);
}

}  // namespace orbivane
