/*
 * Prepares the state of a run, then loops over frames without returning. The trap is set ahead of
 * the first call that may fail, and the seed ahead of the first placement.
 */
#include "app/MainRoutine.h"

#include "app/ErrorTrap.h"
#include "app/Show.h"
#include "app/Statements.h"
#include "app/TitleScreen.h"
#include "runtime/errors/Errors.h"
#include "runtime/random/Random.h"
#include "runtime/screen/Screen.h"
#include "runtime/text/Texts.h"

namespace orbivane {

void MainRoutine() {
  SegmentState segment;
  TrailRing trail;

  SetErrorTrap(ErrorTrap);
  // The seconds of the time of day: only 60 different runs can follow.
  SeedRandom(TextToNumber(RightChars(TimeOfDayText(), 2)));
  ShowTitleScreen();

  segment.foreground = 0;
  segment.background = 0;
  segment.mixing = kFalse;
  MarkStatement(statement::kFourColourMode);
  SetScreenMode(1, 0);
  MarkStatement(statement::kFourColourColours);
  SetColours(segment.foreground, segment.background);
  // This placement lasts one frame: the countdown is still 0, so the first Advance makes it -1 and
  // places the segment anew.
  PlaceFirst(segment);
  segment.colour = 1;
  trail.trailIndex = 0;
  trail.trailCount = 0;
  segment.delay = 500;
  MarkStatement(statement::kSixteenColourMode);
  SetScreenMode(9);

  for (;;) RunFrame(segment, trail);
}

}  // namespace orbivane
