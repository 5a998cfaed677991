#pragma once

// Text placement and printing on every screen mode, and the small texts
// built from character codes.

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

std::string RepeatChar(std::int16_t count, std::int16_t code);
std::string CharText(std::int16_t code);

// A sign place (a space, or "-"), the digits, and one trailing space.
std::string NumberText(std::int32_t value);

}  // namespace orbivane
