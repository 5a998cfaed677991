/*
 * Turns a run-time error into a closing message: error 5 gets the display requirement, another
 * number is printed with its line, and in both cases the program ends here.
 */
#include "app/ErrorTrap.h"

#include "app/Statements.h"
#include "runtime/errors/Errors.h"
#include "runtime/screen/Screen.h"
#include "runtime/text/Printing.h"

namespace orbivane {

void ErrorTrap() {
  MarkStatement(statement::kErrorTrapFirst);
  ClearScreen();
  MoveTextCursor(3, 3);
  // Every error 5 is taken as a display without the graphics modes.
  if (LastErrorNumber() == static_cast<std::int16_t>(ErrorNumber::IllegalFunctionCall)) {
    PrintText("ORBIVANE requires at least ", LineEnding::StayOnLine);
    PrintText("an EGA display monitor.", LineEnding::EndLine);
    // Ends the run inside the branch, so the general message below is left to the other error
    // numbers.
    EndProgram();
  }
  PrintText("Untrapped error ", LineEnding::StayOnLine);
  PrintNumber(LastErrorNumber(), LineEnding::StayOnLine);
  PrintText("Error in line", LineEnding::StayOnLine);
  PrintNumber(LastErrorLine(), LineEnding::EndLine);
  PrintText(" in ORBIVANE.  Sorry.", LineEnding::EndLine);
  EndProgram();
}

}  // namespace orbivane
