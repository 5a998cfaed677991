#include "app/KeyCommands.h"

#include "app/Statements.h"
#include "runtime/errors/Errors.h"
#include "runtime/keyboard/Keyboard.h"
#include "runtime/random/Numbers.h"
#include "runtime/screen/Screen.h"
#include "runtime/text/Printing.h"
#include "runtime/text/Texts.h"

namespace orbivane {
namespace {

bool IsEither(const std::string& key, const char* lower, const char* upper) {
  return TextEquals(key, lower) || TextEquals(key, upper);
}

}  // namespace

void KeyStep(SegmentState& s) {
  std::string key = PollKey();
  if (TextEquals(key, "")) return;

  // Every row is tested, not only up to the first match.
  if (TextEquals(key, CharText(27))) {
    ClearScreen();
    EndProgram();
  }
  if (IsEither(key, "f", "F")) LineColourStep(s);
  if (IsEither(key, "b", "B")) BackgroundStep(s);
  // The speed rows and the clamp that ends the step; the M row between
  // them leaves the delay alone.
  s.delay = DelayAfterKey(s.delay, key);
  if (IsEither(key, "m", "M")) s.mixing = kTrue;
}

std::int16_t DelayAfterKey(std::int16_t delay, const std::string& key) {
  // The doubling is made wide, so that a result above 30000 is caught by
  // the clamp rather than wrapping round.
  std::int32_t next = delay;
  if (TextEquals(key, "+")) next = StoreInt16(next / 3.0 + 1.0);
  if (TextEquals(key, "-")) next = next * 2;
  if (next < 1) next = 1;
  if (next > 30000) next = 32000;
  return static_cast<std::int16_t>(next);
}

void LineColourStep(SegmentState& s) {
  s.mixing = kFalse;
  s.colour = static_cast<std::int16_t>(s.colour + 1);
  if (s.colour > 15) s.colour = 1;
}

void BackgroundStep(SegmentState& s) {
  s.background = static_cast<std::int16_t>(s.background + 1);
  MarkStatement(statement::kBackgroundColours);
  SetColours(s.foreground, s.background);
}

}  // namespace orbivane
