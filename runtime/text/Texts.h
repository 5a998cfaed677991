#pragma once

// The small texts the program builds and compares: from character codes
// and numbers, the tail of a text, a text's number, and equality.

#include <cstdint>
#include <string>
#include <string_view>

namespace orbivane {

std::string RepeatChar(std::int16_t count, std::int16_t code);
std::string CharText(std::int16_t code);

// A sign place (a space, or "-"), the digits, and one trailing space.
std::string NumberText(std::int32_t value);

// The last count characters of text; a negative count raises error 5.
std::string RightChars(std::string_view text, std::int16_t count);

// The number that a text of decimal digits spells.
double TextToNumber(std::string_view text);

// Same length, same bytes: no case folding, no trimming.
bool TextEquals(std::string_view a, std::string_view b);

}  // namespace orbivane
