#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/font/Font.h"

namespace orbivane::platform {
namespace {

// Each code's character as the original display hardware drew it: the
// control codes 0 to 31 and 127 are pictures, not controls.
// clang-format off
constexpr std::array<char32_t, 256> kUnicodeOfCode = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•',  // 0
    U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',  // 8
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨',  // 16
    U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',  // 24
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'',  // 32
    U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',  // 40
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',  // 48
    U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',  // 56
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G',  // 64
    U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',  // 72
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W',  // 80
    U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',  // 88
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g',  // 96
    U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',  // 104
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w',  // 112
    U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',  // 120
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',  // 128
    U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',  // 136
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù',  // 144
    U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',  // 152
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º',  // 160
    U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',  // 168
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖',  // 176
    U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',  // 184
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟',  // 192
    U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',  // 200
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫',  // 208
    U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',  // 216
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ',  // 224
    U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',  // 232
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',  // 240
    U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',  // 248
};
// clang-format on

struct ReverseEntry {
  char32_t character;
  std::uint8_t code;
};

// Codes 1 to 255 sorted by character, for a binary search. Code 0 is left
// out: it draws as a space, and a space is code 32.
constexpr std::array<ReverseEntry, 255> MakeReverseTable() {
  std::array<ReverseEntry, 255> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = {kUnicodeOfCode[i + 1], static_cast<std::uint8_t>(i + 1)};
  }
  std::sort(table.begin(), table.end(),
            [](const ReverseEntry& a, const ReverseEntry& b) { return a.character < b.character; });
  return table;
}

constexpr std::array<ReverseEntry, 255> kCodeOfUnicode = MakeReverseTable();

constexpr bool AllDistinct() {
  for (std::size_t i = 1; i < kCodeOfUnicode.size(); ++i) {
    if (kCodeOfUnicode[i - 1].character == kCodeOfUnicode[i].character) return false;
  }
  return true;
}
static_assert(AllDistinct(), "two codes share one character");

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) {
  return kUnicodeOfCode[code];
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t character) {
  if (character >= U' ' && character <= U'~') return static_cast<std::uint8_t>(character);
  const auto* entry =
      std::lower_bound(kCodeOfUnicode.begin(), kCodeOfUnicode.end(), character,
                       [](const ReverseEntry& e, char32_t c) { return e.character < c; });
  if (entry == kCodeOfUnicode.end() || entry->character != character) return std::nullopt;
  return entry->code;
}

}  // namespace orbivane::platform
