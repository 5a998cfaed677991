#pragma once

// The numbers of the program's statements that call a service able to
// fail, all in one place. A failing service reports the number of the
// statement that called it.

#include <cstdint>

namespace orbivane::statement {

inline constexpr std::uint16_t kBackgroundColours = 1023;  // SetColours in BackgroundStep
inline constexpr std::uint16_t kTitleColours = 1031;       // SetColours(14, 1) of the title screen
inline constexpr std::uint16_t kFourColourMode = 1061;     // SetScreenMode(1, 0)
inline constexpr std::uint16_t kFourColourColours = 1062;  // SetColours(0, 0) after it
inline constexpr std::uint16_t kSixteenColourMode = 1091;  // SetScreenMode(9)
inline constexpr std::uint16_t kErrorTrapFirst = 1252;     // ClearScreen; its line carries 1251 too

}  // namespace orbivane::statement
