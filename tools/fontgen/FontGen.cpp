// Builds the code page 437 glyph tables from three gzip-compressed PSF
// console fonts, 8x8, 8x14 and 8x16 pixels, and writes them as C++ source:
//
//   orbivane_fontgen [--list] OUTPUT.cpp FONT8x8 FONT8x14 FONT8x16
//
// Every code takes the font's glyph for its Unicode character, or failing
// that for a stand-in character. Where a font lacks both, lends the character
// another code's glyph, or draws it wrong, the glyph is derived from others
// (box drawings from the font's own single lines, ⌐ as the mirror image of ¬,
// a missing 8x16 glyph from its 8x14 twin, ...) and as a last resort drawn
// here by hand. A code left without a glyph, or two codes with the same
// glyph, stop the build. --list tells where each glyph that is not the
// font's own came from.

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/font/Font.h"

namespace {

using orbivane::platform::Cp437ToUnicode;
using orbivane::platform::UnicodeToCp437;

using Glyph = std::vector<std::uint8_t>;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "orbivane_fontgen: %s\n", message.c_str());
  std::exit(1);
}

std::string CodeName(std::uint8_t code) {
  char text[32];
  std::snprintf(text, sizeof text, "code %d (U+%04X)", code,
                static_cast<unsigned>(Cp437ToUnicode(code)));
  return text;
}

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsBlank(const Glyph& glyph) {
  return std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row == 0; });
}

// --- Reading the fonts -----------------------------------------------------

struct PsfFont {
  std::string name;
  int height = 0;
  std::vector<Glyph> glyphs;
  // The characters each glyph stands for, in the order of the font's table.
  std::vector<std::vector<char32_t>> characters;
  // For each character, the first glyph that lists it.
  std::map<char32_t, std::size_t> glyph_of;
};

std::vector<std::uint8_t> ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) Fail("cannot open " + path);
  std::vector<std::uint8_t> data;
  std::array<std::uint8_t, 65536> buffer{};
  for (;;) {
    const int count = gzread(file, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (count < 0) {
      int error = 0;
      const std::string message = gzerror(file, &error);
      gzclose(file);
      Fail(path + ": " + message);
    }
    if (count == 0) break;
    data.insert(data.end(), buffer.begin(), buffer.begin() + count);
  }
  gzclose(file);
  return data;
}

class ByteReader {
 public:
  ByteReader(const std::vector<std::uint8_t>& data, std::string name)
      : data_(data), name_(std::move(name)) {}
  std::uint8_t Byte(std::size_t at) const {
    if (at >= data_.size()) Fail(name_ + " is truncated");
    return data_[at];
  }
  std::uint32_t Little16(std::size_t at) const {
    return static_cast<std::uint32_t>(Byte(at) | Byte(at + 1) << 8);
  }
  std::uint32_t Little32(std::size_t at) const { return Little16(at) | Little16(at + 2) << 16; }

 private:
  const std::vector<std::uint8_t>& data_;
  std::string name_;
};

void ReadGlyphs(const ByteReader& in, std::size_t at, std::size_t count, PsfFont& font) {
  const auto height = static_cast<std::size_t>(font.height);
  for (std::size_t g = 0; g < count; ++g) {
    Glyph glyph(height);
    for (std::size_t row = 0; row < height; ++row) glyph[row] = in.Byte(at + g * height + row);
    font.glyphs.push_back(std::move(glyph));
  }
  font.characters.resize(count);
}

// Version 1: a 4-byte header, 256 or 512 glyphs one byte wide, then for
// each glyph 16-bit characters ending in 0xFFFF; 0xFFFE starts sequences of
// combining characters, which are of no use here.
void ParsePsf1(const ByteReader& in, PsfFont& font) {
  const std::uint8_t mode = in.Byte(2);
  font.height = in.Byte(3);
  const std::size_t count = (mode & 0x01) != 0 ? 512 : 256;
  if ((mode & 0x06) == 0) Fail(font.name + " has no Unicode table");
  ReadGlyphs(in, 4, count, font);
  std::size_t at = 4 + count * static_cast<std::size_t>(font.height);
  for (std::size_t g = 0; g < count; ++g) {
    bool in_sequence = false;
    for (;;) {
      const std::uint32_t value = in.Little16(at);
      at += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) in_sequence = true;
      if (!in_sequence) font.characters[g].push_back(static_cast<char32_t>(value));
    }
  }
}

// Version 2: a header of 32-bit fields, glyphs of any size, then for each
// glyph UTF-8 characters ending in 0xFF; 0xFE starts sequences.
void ParsePsf2(const ByteReader& in, PsfFont& font) {
  const std::uint32_t header_size = in.Little32(8);
  const std::uint32_t flags = in.Little32(12);
  const std::uint32_t count = in.Little32(16);
  const std::uint32_t glyph_size = in.Little32(20);
  const std::uint32_t height = in.Little32(24);
  const std::uint32_t width = in.Little32(28);
  if (width != 8) Fail(font.name + " is " + std::to_string(width) + " pixels wide, not 8");
  if (glyph_size != height || height == 0 || height > 64 || count == 0 || count > 65536) {
    Fail(font.name + " has a bad header");
  }
  if ((flags & 0x01) == 0) Fail(font.name + " has no Unicode table");
  font.height = static_cast<int>(height);
  ReadGlyphs(in, header_size, count, font);
  std::size_t at = header_size + static_cast<std::size_t>(count) * glyph_size;
  for (std::size_t g = 0; g < count; ++g) {
    bool in_sequence = false;
    for (;;) {
      const std::uint8_t lead = in.Byte(at++);
      if (lead == 0xFF) break;
      if (lead == 0xFE) {
        in_sequence = true;
        continue;
      }
      int more = 0;
      std::uint32_t value = lead;
      if (lead >= 0xF0) {
        more = 3;
        value = lead & 0x07u;
      } else if (lead >= 0xE0) {
        more = 2;
        value = lead & 0x0Fu;
      } else if (lead >= 0xC0) {
        more = 1;
        value = lead & 0x1Fu;
      } else if (lead >= 0x80) {
        Fail(font.name + " has bad UTF-8 in its Unicode table");
      }
      for (; more > 0; --more) {
        const std::uint8_t next = in.Byte(at++);
        if ((next & 0xC0) != 0x80) Fail(font.name + " has bad UTF-8 in its Unicode table");
        value = value << 6 | (next & 0x3Fu);
      }
      if (!in_sequence) font.characters[g].push_back(static_cast<char32_t>(value));
    }
  }
}

PsfFont LoadFont(const std::string& path) {
  const std::vector<std::uint8_t> data = ReadGzip(path);
  PsfFont font;
  font.name = BaseName(path);
  const ByteReader in(data, font.name);
  if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {
    ParsePsf1(in, font);
  } else if (data.size() >= 32 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A &&
             data[3] == 0x86) {
    ParsePsf2(in, font);
  } else {
    Fail(font.name + " is not a PSF font");
  }
  for (std::size_t g = 0; g < font.characters.size(); ++g) {
    for (const char32_t character : font.characters[g]) font.glyph_of.emplace(character, g);
  }
  return font;
}

// --- What the fonts cannot be trusted with ---------------------------------

constexpr std::array<std::uint8_t, 3> kBlankCodes = {0, 32, 255};

bool IsBlankCode(std::uint8_t code) {
  return std::find(kBlankCodes.begin(), kBlankCodes.end(), code) != kBlankCodes.end();
}

// The 8x8 font lists the Greek letters but their bitmaps are scrambled: α
// is drawn as ß, Γ as ├, π as three bars, Σ as ╙, Ω as ┘, δ as Σ and so on.
constexpr std::array<std::uint8_t, 12> kScrambled8x8 = {224, 226, 227, 228, 229, 231,
                                                        232, 233, 234, 235, 237, 238};

bool FontGlyphIsWrong(int height, std::uint8_t code) {
  return height == 8 &&
         std::find(kScrambled8x8.begin(), kScrambled8x8.end(), code) != kScrambled8x8.end();
}

// Characters whose glyph may stand in for a code's own.
struct StandIn {
  std::uint8_t code;
  char32_t character;
};
constexpr std::array<StandIn, 12> kStandIns = {{
    {9, U'◯'},
    {16, U'▶'},
    {16, U'▸'},
    {17, U'◀'},
    {17, U'◂'},
    {30, U'▴'},
    {31, U'▾'},
    {225, U'β'},
    {230, U'μ'},
    {234, U'\u2126'},  // Ω, the ohm sign
    {237, U'ϕ'},
    {238, U'∈'},
}};

// The font's glyph for a character, unless the glyph belongs first of all to
// another code's character (fonts often let, say, ▲ borrow the glyph of ↑)
// or is blank.
std::optional<Glyph> FontGlyph(const PsfFont& font, char32_t character, std::uint8_t code) {
  const auto found = font.glyph_of.find(character);
  if (found == font.glyph_of.end()) return std::nullopt;
  const char32_t owner = font.characters[found->second].front();
  if (owner != character) {
    const std::optional<std::uint8_t> owner_code = UnicodeToCp437(owner);
    if (owner_code && *owner_code != code) return std::nullopt;
  }
  const Glyph& glyph = font.glyphs[found->second];
  if (IsBlank(glyph)) return std::nullopt;
  return glyph;
}

// --- Glyphs derived from others --------------------------------------------

struct GlyphTable {
  const PsfFont* font = nullptr;
  int height = 0;
  std::array<std::optional<Glyph>, 256> glyphs;
  std::array<std::string, 256> origin;

  std::size_t rows() const { return static_cast<std::size_t>(height); }
};

// The arms of the box drawings from code 179 on, as weights of the lines
// going up, down, left and right: 0 none, 1 single, 2 double.
constexpr std::array<std::string_view, 40> kBoxArms = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200",  // │┤╡╢╖╕╣║
    "0220", "2020", "2010", "1020", "0110", "1001", "1011", "0111",  // ╗╝╜╛┐└┴┬
    "1101", "0011", "1111", "1102", "2201", "2002", "0202", "2022",  // ├─┼╞╟╚╔╩
    "0222", "2202", "0022", "2222", "1022", "2011", "0122", "0211",  // ╦╠═╬╧╨╤╥
    "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // ╙╘╒╓╫╪┘┌
};

// Draws a box drawing the way the fonts do: a single line is two pixels wide
// in columns 3 and 4 or one pixel high in row `middle`; a double line has
// strokes in columns 2-3 and 5-6, or in the rows just above and below.
Glyph DrawBox(int height, int middle, std::string_view arms) {
  const bool up = arms[0] != '0';
  const bool down = arms[1] != '0';
  const bool left = arms[2] != '0';
  const bool right = arms[3] != '0';
  const int vertical = std::max(arms[0], arms[1]) - '0';
  const int horizontal = std::max(arms[2], arms[3]) - '0';
  const int last = height - 1;

  std::vector<std::array<bool, 8>> pixels(static_cast<std::size_t>(height));
  auto set = [&](int row, int column) {
    pixels[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = true;
  };
  auto across = [&](int row, int from, int to) {
    for (int column = from; column <= to; ++column) set(row, column);
  };
  auto downward = [&](std::initializer_list<int> columns, int from, int to) {
    for (int row = from; row <= to; ++row) {
      for (const int column : columns) set(row, column);
    }
  };

  if (vertical != 1 && horizontal != 1) {
    // Double lines only: the outline of a pipe three rows high and five
    // columns wide, whose walls are one row high and two columns wide.
    auto inside = [&](int row, int column) {
      const bool in_rows = row >= middle - 1 && row <= middle + 1;
      const bool in_columns = column >= 2 && column <= 6;
      if (in_rows && (in_columns || (left && column <= 6) || (right && column >= 2))) return true;
      return in_columns && ((up && row <= middle + 1) || (down && row >= middle - 1));
    };
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < 8; ++column) {
        if (!inside(row, column)) continue;
        bool wall = false;
        for (int dr = -1; dr <= 1; ++dr) {
          for (int dc = -2; dc <= 2; ++dc) wall = wall || !inside(row + dr, column + dc);
        }
        if (wall) set(row, column);
      }
    }
  } else if (vertical == 2) {
    // Double vertical, single horizontal.
    downward({2, 3, 5, 6}, up ? 0 : middle, down ? last : middle);
    const bool through = up && down;
    if (left && right) {
      across(middle, 0, 7);
    } else if (right) {
      across(middle, through ? 5 : 2, 7);
    } else if (left) {
      across(middle, 0, through ? 3 : 6);
    }
  } else if (horizontal == 2) {
    // Single vertical, double horizontal.
    for (const int row : {middle - 1, middle + 1}) across(row, left ? 0 : 3, right ? 7 : 4);
    if (left && right) {
      if (up) downward({3, 4}, 0, down ? last : middle - 1);
      if (down) downward({3, 4}, up ? 0 : middle + 1, last);
    } else {
      downward({3, 4}, up ? 0 : middle - 1, down ? last : middle + 1);
    }
  } else {
    if (vertical != 0) downward({3, 4}, up ? 0 : middle, down ? last : middle);
    if (horizontal != 0) across(middle, left ? 0 : 3, right ? 7 : 4);
  }

  Glyph glyph(static_cast<std::size_t>(height));
  for (std::size_t row = 0; row < glyph.size(); ++row) {
    for (std::size_t column = 0; column < 8; ++column) {
      if (pixels[row][column]) glyph[row] = static_cast<std::uint8_t>(glyph[row] | 0x80u >> column);
    }
  }
  return glyph;
}

std::optional<Glyph> DeriveBox(const GlyphTable& table, std::uint8_t code) {
  const auto& vertical = table.glyphs[179];
  const auto& horizontal = table.glyphs[196];
  if (!vertical || !horizontal) return std::nullopt;
  const std::string problem = "cannot draw the 8x" + std::to_string(table.height) +
                              " box drawings: the single lines are not where expected";
  if (std::any_of(vertical->begin(), vertical->end(),
                  [](std::uint8_t row) { return row != 0x18; })) {
    Fail(problem);
  }
  const auto full = std::find(horizontal->begin(), horizontal->end(), 0xFF);
  const auto middle = static_cast<int>(full - horizontal->begin());
  if (full == horizontal->end() || std::count(horizontal->begin(), horizontal->end(), 0) !=
                                       static_cast<std::ptrdiff_t>(horizontal->size()) - 1) {
    Fail(problem);
  }
  if (middle < 1 || middle > table.height - 2) Fail(problem);
  return DrawBox(table.height, middle, kBoxArms[static_cast<std::size_t>(code - 179)]);
}

// ▄ ▌ ▐ ▀: halves of the cell.
std::optional<Glyph> DeriveHalfBlock(const GlyphTable& table, std::uint8_t code) {
  Glyph glyph(table.rows());
  const std::size_t half = table.rows() / 2;
  for (std::size_t row = 0; row < glyph.size(); ++row) {
    switch (code) {
      case 220:
        glyph[row] = row >= half ? 0xFF : 0x00;
        break;
      case 221:
        glyph[row] = 0xF0;
        break;
      case 222:
        glyph[row] = 0x0F;
        break;
      default:
        glyph[row] = row < half ? 0xFF : 0x00;
        break;
    }
  }
  return glyph;
}

std::optional<Glyph> Inverse(const std::optional<Glyph>& source) {
  if (!source) return std::nullopt;
  Glyph glyph = *source;
  for (auto& row : glyph) row = static_cast<std::uint8_t>(~row);
  return glyph;
}

// The glyphs leave column 7 empty for the gap between characters, so a
// mirror image is taken within columns 0 to 6.
std::optional<Glyph> Mirror(const std::optional<Glyph>& source) {
  if (!source) return std::nullopt;
  const bool gap = std::all_of(source->begin(), source->end(),
                               [](std::uint8_t row) { return (row & 0x01) == 0; });
  Glyph glyph = *source;
  for (auto& row : glyph) {
    unsigned mirrored = 0;
    for (unsigned bit = 0; bit < 8; ++bit)
      mirrored |= ((static_cast<unsigned>(row) >> bit) & 1u) << (7 - bit);
    row = static_cast<std::uint8_t>(gap ? mirrored << 1 : mirrored);
  }
  return glyph;
}

// The 8x14 and 8x16 fonts are one design: most 8x16 glyphs are the 8x14
// ones with two empty rows below, and the shading patterns repeat every two
// rows. A glyph one of them lacks is taken from the other when it fits.
std::optional<Glyph> FromTwin(const GlyphTable& table, const GlyphTable& twin, std::uint8_t code) {
  const auto& source = twin.glyphs[code];
  if (!source) return std::nullopt;
  const std::size_t rows = table.rows();
  const Glyph& from = *source;
  bool repeats = true;
  for (std::size_t row = 2; row < from.size(); ++row)
    repeats = repeats && from[row] == from[row - 2];
  Glyph glyph(rows);
  if (repeats) {
    for (std::size_t row = 0; row < rows; ++row) glyph[row] = from[row % 2];
    return glyph;
  }
  const std::size_t shared = std::min(rows, from.size());
  const bool spare_rows_empty =
      std::all_of(from.begin() + static_cast<std::ptrdiff_t>(shared), from.end(),
                  [](std::uint8_t row) { return row == 0; }) &&
      from[shared - 1] == 0;
  if (!spare_rows_empty) return std::nullopt;
  std::copy_n(from.begin(), shared, glyph.begin());
  return glyph;
}

const GlyphTable* TwinOf(const GlyphTable& table, const std::vector<GlyphTable>& tables) {
  const int twin_height = table.height == 14 ? 16 : table.height == 16 ? 14 : 0;
  for (const auto& other : tables) {
    if (other.height == twin_height) return &other;
  }
  return nullptr;
}

std::optional<Glyph> Derive(const GlyphTable& table, const std::vector<GlyphTable>& tables,
                            std::uint8_t code, std::string& how) {
  if (code >= 179 && code <= 218) {
    how = "drawn from the single box lines";
    return DeriveBox(table, code);
  }
  if (code >= 220 && code <= 223) {
    how = "half of the cell";
    return DeriveHalfBlock(table, code);
  }
  if (code == 169) {
    how = "mirror image of code 170";
    return Mirror(table.glyphs[170]);
  }
  if (const GlyphTable* twin = TwinOf(table, tables)) {
    if (auto glyph = FromTwin(table, *twin, code)) {
      how = "from the 8x" + std::to_string(twin->height) + " glyph";
      return glyph;
    }
  }
  const std::map<std::uint8_t, std::uint8_t> inverses = {{8, 7}, {10, 9}, {178, 176}};
  if (const auto inverse = inverses.find(code); inverse != inverses.end()) {
    how = "inverse of code " + std::to_string(inverse->second);
    return Inverse(table.glyphs[inverse->second]);
  }
  return std::nullopt;
}

// --- Glyphs drawn by hand --------------------------------------------------

struct Drawing {
  int height;
  std::uint8_t code;
  std::string_view rows;  // eight pixels a row, '#' set
};

// clang-format off
constexpr Drawing kDrawings[] = {
    {8, 16,  // ►
     "#......."
     "###....."
     "#####..."
     "#######."
     "#####..."
     "###....."
     "#......."
     "........"},
    {8, 17,  // ◄
     "......#."
     "....###."
     "..#####."
     "#######."
     "..#####."
     "....###."
     "......#."
     "........"},
    {8, 30,  // ▲
     "........"
     "........"
     "...#...."
     "..###..."
     ".#####.."
     "#######."
     "........"
     "........"},
    {8, 31,  // ▼
     "........"
     "........"
     "#######."
     ".#####.."
     "..###..."
     "...#...."
     "........"
     "........"},
    {8, 158,  // ₧
     "######.."
     ".##..##."
     ".#####.."
     ".##...#."
     ".##.####"
     ".##..##."
     "####..##"
     "........"},
    {8, 224,  // α
     "........"
     "........"
     ".###.##."
     "##..##.."
     "##..##.."
     "##..##.."
     ".###.##."
     "........"},
    {8, 226,  // Γ
     "#######."
     ".##..##."
     ".##....."
     ".##....."
     ".##....."
     ".##....."
     "####...."
     "........"},
    {8, 227,  // π
     "........"
     "........"
     "#######."
     ".##.##.."
     ".##.##.."
     ".##.##.."
     ".##..##."
     "........"},
    {8, 228,  // Σ
     "#######."
     "##...##."
     ".##....."
     "..##...."
     ".##....."
     "##...##."
     "#######."
     "........"},
    {8, 229,  // σ
     "........"
     "........"
     ".######."
     "##..##.."
     "##..##.."
     "##..##.."
     ".####..."
     "........"},
    {8, 231,  // τ
     "........"
     "........"
     ".######."
     "...##..."
     "...##..."
     "...##..."
     "....###."
     "........"},
    {8, 232,  // Φ
     "...#...."
     ".#####.."
     "##.#.##."
     "##.#.##."
     "##.#.##."
     ".#####.."
     "...#...."
     "........"},
    {8, 233,  // Θ
     ".#####.."
     "##...##."
     "##...##."
     "#######."
     "##...##."
     "##...##."
     ".#####.."
     "........"},
    {8, 234,  // Ω
     ".#####.."
     "##...##."
     "##...##."
     "##...##."
     ".##.##.."
     ".##.##.."
     "###.###."
     "........"},
    {8, 235,  // δ
     "..####.."
     ".##....."
     "..##...."
     ".#####.."
     "##...##."
     "##...##."
     ".#####.."
     "........"},
    {8, 236,  // ∞
     "........"
     "........"
     ".###.##."
     "##.##.##"
     "##.##.##"
     ".##.###."
     "........"
     "........"},
    {8, 237,  // φ
     "........"
     "........"
     ".##.##.."
     "##.#.##."
     "##.#.##."
     ".#####.."
     "...#...."
     "...#...."},
    {8, 238,  // ε
     "........"
     "........"
     ".#####.."
     "##......"
     ".####..."
     "##......"
     ".#####.."
     "........"},
    {8, 239,  // ∩
     "........"
     ".#####.."
     "##...##."
     "##...##."
     "##...##."
     "##...##."
     "##...##."
     "........"},
    {8, 240,  // ≡
     "........"
     "#######."
     "........"
     "#######."
     "........"
     "#######."
     "........"
     "........"},
    {14, 16,  // ►
     "........"
     "........"
     "#......."
     "##......"
     "###....."
     "####...."
     "#####..."
     "#######."
     "#####..."
     "####...."
     "###....."
     "##......"
     "#......."
     "........"},
    {14, 17,  // ◄
     "........"
     "........"
     "......#."
     ".....##."
     "....###."
     "...####."
     "..#####."
     "#######."
     "..#####."
     "...####."
     "....###."
     ".....##."
     "......#."
     "........"},
    {14, 30,  // ▲
     "........"
     "........"
     "........"
     "........"
     "...#...."
     "..###..."
     "..###..."
     ".#####.."
     ".#####.."
     "#######."
     "#######."
     "........"
     "........"
     "........"},
    {14, 31,  // ▼
     "........"
     "........"
     "........"
     "........"
     "#######."
     "#######."
     ".#####.."
     ".#####.."
     "..###..."
     "..###..."
     "...#...."
     "........"
     "........"
     "........"},
};
// clang-format on

std::optional<Glyph> Drawn(int height, std::uint8_t code) {
  for (const Drawing& drawing : kDrawings) {
    if (drawing.height != height || drawing.code != code) continue;
    const auto rows = static_cast<std::size_t>(height);
    if (drawing.rows.size() != rows * 8) {
      Fail("the 8x" + std::to_string(height) + " drawing of " + CodeName(code) +
           " has the wrong size");
    }
    Glyph glyph(rows);
    for (std::size_t i = 0; i < drawing.rows.size(); ++i) {
      if (drawing.rows[i] == '#') {
        glyph[i / 8] = static_cast<std::uint8_t>(glyph[i / 8] | 0x80u >> (i % 8));
      }
    }
    return glyph;
  }
  return std::nullopt;
}

// --- Putting the tables together -------------------------------------------

GlyphTable TakeFromFont(const PsfFont& font) {
  GlyphTable table;
  table.font = &font;
  table.height = font.height;
  for (int i = 0; i < 256; ++i) {
    const auto code = static_cast<std::uint8_t>(i);
    auto& glyph = table.glyphs[code];
    auto& origin = table.origin[code];
    if (IsBlankCode(code)) {
      glyph = Glyph(table.rows());
      origin = "blank";
      continue;
    }
    if (FontGlyphIsWrong(table.height, code)) continue;
    glyph = FontGlyph(font, Cp437ToUnicode(code), code);
    if (glyph) {
      origin = "font";
      continue;
    }
    for (const StandIn& stand_in : kStandIns) {
      if (stand_in.code != code) continue;
      glyph = FontGlyph(font, stand_in.character, code);
      if (glyph) {
        char text[32];
        std::snprintf(text, sizeof text, "font, as U+%04X",
                      static_cast<unsigned>(stand_in.character));
        origin = text;
        break;
      }
    }
  }
  return table;
}

// Fills what derivations can until nothing more changes; a derived glyph
// may be the source of another (◙ is the inverse of ○, which the 8x16 font
// takes from the 8x14 one).
void DeriveAll(std::vector<GlyphTable>& tables) {
  for (bool changed = true; changed;) {
    changed = false;
    for (auto& table : tables) {
      for (int i = 0; i < 256; ++i) {
        const auto code = static_cast<std::uint8_t>(i);
        if (table.glyphs[code]) continue;
        std::string how;
        if (auto glyph = Derive(table, tables, code, how)) {
          table.glyphs[code] = std::move(glyph);
          table.origin[code] = how;
          changed = true;
        }
      }
    }
  }
}

void DrawRest(std::vector<GlyphTable>& tables) {
  for (auto& table : tables) {
    for (int i = 0; i < 256; ++i) {
      const auto code = static_cast<std::uint8_t>(i);
      if (table.glyphs[code]) continue;
      table.glyphs[code] = Drawn(table.height, code);
      if (table.glyphs[code]) table.origin[code] = "drawn by hand";
    }
  }
}

void Check(const GlyphTable& table) {
  const std::string set = "8x" + std::to_string(table.height);
  // Keyed by the rows as a string: g++ 12 warns falsely on comparing vectors.
  std::map<std::string, std::uint8_t> owner;
  for (int i = 0; i < 256; ++i) {
    const auto code = static_cast<std::uint8_t>(i);
    const auto& glyph = table.glyphs[code];
    if (!glyph) Fail("no " + set + " glyph for " + CodeName(code));
    if (glyph->size() != table.rows()) {
      Fail("the " + set + " glyph for " + CodeName(code) + " has the wrong height");
    }
    if (IsBlankCode(code)) continue;
    if (IsBlank(*glyph)) Fail("the " + set + " glyph for " + CodeName(code) + " is blank");
    const auto [previous, fresh] = owner.emplace(std::string(glyph->begin(), glyph->end()), code);
    if (!fresh) {
      Fail(CodeName(previous->second) + " and " + CodeName(code) + " have the same " + set +
           " glyph");
    }
  }
}

std::string Render(const std::vector<GlyphTable>& tables) {
  std::ostringstream out;
  out << "// Generated by orbivane_fontgen from";
  for (std::size_t i = 0; i < tables.size(); ++i) {
    out << (i == 0 ? " " : i + 1 == tables.size() ? " and " : ", ") << tables[i].font->name;
  }
  out << ".\n// Do not edit.\n\n"
         "#include <cstdint>\n\n"
         "#include \"platform/font/Font.h\"\n\n"
         "namespace orbivane::platform {\n"
         "namespace {\n";
  for (const auto& table : tables) {
    const std::string size = "8x" + std::to_string(table.height);
    out << "\nconstexpr std::uint8_t kRows" << size << "[256 * " << table.height << "] = {\n";
    for (int code = 0; code < 256; ++code) {
      out << "   ";
      for (const std::uint8_t row : *table.glyphs[static_cast<std::size_t>(code)]) {
        char text[8];
        std::snprintf(text, sizeof text, " 0x%02X,", row);
        out << text;
      }
      char text[32];
      std::snprintf(text, sizeof text, "  // %d U+%04X\n", code,
                    static_cast<unsigned>(Cp437ToUnicode(static_cast<std::uint8_t>(code))));
      out << text;
    }
    out << "};\n\nconstexpr GlyphSet kGlyphs" << size << "(" << table.height << ", kRows" << size
        << ");\n";
  }
  out << "\n}  // namespace\n\n";
  for (const auto& table : tables) {
    const std::string size = "8x" + std::to_string(table.height);
    out << "const GlyphSet& Glyphs" << size << "() { return kGlyphs" << size << "; }\n";
  }
  out << "\n}  // namespace orbivane::platform\n";
  return out.str();
}

void List(const std::vector<GlyphTable>& tables) {
  for (const auto& table : tables) {
    for (int code = 0; code < 256; ++code) {
      const auto& origin = table.origin[static_cast<std::size_t>(code)];
      if (origin == "font" || origin == "blank") continue;
      std::printf("8x%d %s: %s\n", table.height, CodeName(static_cast<std::uint8_t>(code)).c_str(),
                  origin.c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool list = !args.empty() && args.front() == "--list";
  if (list) args.erase(args.begin());
  if (args.size() != 4)
    Fail("usage: orbivane_fontgen [--list] OUTPUT.cpp FONT8x8 FONT8x14 FONT8x16");

  const std::array<int, 3> heights = {8, 14, 16};
  std::vector<PsfFont> fonts;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    fonts.push_back(LoadFont(args[i + 1]));
    if (fonts.back().height != heights[i]) {
      Fail(fonts.back().name + " is " + std::to_string(fonts.back().height) + " pixels high, not " +
           std::to_string(heights[i]));
    }
  }

  std::vector<GlyphTable> tables;
  for (const auto& font : fonts) tables.push_back(TakeFromFont(font));
  DeriveAll(tables);
  DrawRest(tables);
  DeriveAll(tables);
  for (const auto& table : tables) Check(table);
  if (list) List(tables);

  const std::string text = Render(tables);
  std::ofstream out(args[0], std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) Fail("cannot write " + args[0]);
  return 0;
}
