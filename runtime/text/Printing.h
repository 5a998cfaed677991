#pragma once

// text/: text on the screen (placement, printing, the fit rule) and the
// small texts the program builds and compares (Texts.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Types.h"

namespace orbivane {

enum class LineEnding { StayOnLine, EndLine };

void MoveTextCursor(Optional16 row, Optional16 column);
void PrintText(std::string_view text, LineEnding ending);
// 16-bit values are widened with their sign.
void PrintNumber(std::int32_t value, LineEnding ending);

// The character output under PrintText, without the fit rule: the run
// time's own messages go through it.
void WriteCharacters(std::string_view text);
void WriteLineEnd();

}  // namespace orbivane
