// Kept apart: the terminfo header defines macros with common names
// (columns, lines), so no other header of the project is read after it.
// The declaration is in Capabilities.h.
#include <curses.h>
#include <term.h>

namespace orbivane::platform::terminal {

int TerminfoColours(const char* term, int descriptor) {
  int problem = 0;
  TERMINAL* previous = cur_term;
  if (setupterm(term, descriptor, &problem) != OK) {
    set_curterm(previous);
    return -1;
  }
  char name[] = "colors";
  int colours = tigetnum(name);
  del_curterm(set_curterm(previous));
  // -1: the entry lacks the capability, which means no colour at all.
  return colours < 0 ? 0 : colours;
}

}  // namespace orbivane::platform::terminal
