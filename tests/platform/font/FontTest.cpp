#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "platform/font/Font.h"

namespace orbivane::platform {
namespace {

using Rows = std::span<const std::uint8_t>;

struct SetCase {
  const char* name;
  const GlyphSet& (*get)();
  int height;
};

void PrintTo(const SetCase& set, std::ostream* out) {
  *out << set.name;
}

const SetCase kSets[] = {
    {"Glyphs8x8", Glyphs8x8, 8},
    {"Glyphs8x14", Glyphs8x14, 14},
    {"Glyphs8x16", Glyphs8x16, 16},
};

class GlyphSetTest : public ::testing::TestWithParam<SetCase> {
 protected:
  const GlyphSet& set() const { return GetParam().get(); }
  Rows glyph(int code) const { return set().glyph(static_cast<std::uint8_t>(code)); }
};

bool IsBlank(Rows rows) {
  return std::all_of(rows.begin(), rows.end(), [](std::uint8_t row) { return row == 0; });
}

int Ink(Rows rows) {
  int ink = 0;
  for (const std::uint8_t row : rows) ink += std::popcount(row);
  return ink;
}

// Runs of consecutive rows equal to `value`.
int RunsOf(Rows rows, std::uint8_t value) {
  int runs = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] == value && (i == 0 || rows[i - 1] != value)) ++runs;
  }
  return runs;
}

// Runs of consecutive set bits in one row.
int BitRuns(std::uint8_t row) {
  return std::popcount(static_cast<std::uint8_t>(row & ~(row >> 1)));
}

TEST_P(GlyphSetTest, EveryCodeHasAGlyphOfItsOwn) {
  ASSERT_EQ(set().height(), GetParam().height);
  std::set<std::string> seen;
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    const Rows rows = glyph(code);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(GetParam().height));
    const bool blank_code = code == 0 || code == 32 || code == 255;
    EXPECT_EQ(IsBlank(rows), blank_code);
    if (!blank_code) {
      EXPECT_TRUE(seen.emplace(rows.begin(), rows.end()).second) << "same glyph as another code";
    }
  }
}

TEST_P(GlyphSetTest, BlocksFillTheirPartOfTheCell) {
  struct Block {
    int code;
    std::uint8_t upper_half;
    std::uint8_t lower_half;
  };
  const Block blocks[] = {
      {219, 0xFF, 0xFF}, {220, 0x00, 0xFF}, {221, 0xF0, 0xF0}, {222, 0x0F, 0x0F}, {223, 0xFF, 0x00},
  };
  const auto half = static_cast<std::size_t>(GetParam().height / 2);
  for (const Block& block : blocks) {
    const Rows rows = glyph(block.code);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i], i < half ? block.upper_half : block.lower_half)
          << "code " << block.code << " row " << i;
    }
  }
}

TEST_P(GlyphSetTest, LinesAndShadesHaveTheirShapes) {
  const auto height = static_cast<std::size_t>(GetParam().height);
  auto count = [](Rows rows, std::uint8_t value) {
    return static_cast<std::size_t>(std::count(rows.begin(), rows.end(), value));
  };
  // ─ is one line of one or two full rows, ═ two lines apart; nothing else.
  const Rows single = glyph(196);
  EXPECT_EQ(RunsOf(single, 0xFF), 1);
  EXPECT_LE(count(single, 0xFF), 2u);
  EXPECT_EQ(count(single, 0xFF) + count(single, 0x00), height);
  const Rows twin = glyph(205);
  EXPECT_EQ(RunsOf(twin, 0xFF), 2);
  EXPECT_EQ(count(twin, 0xFF) + count(twin, 0x00), height);
  // │ and ║ have the same one or two strokes in every row.
  EXPECT_EQ(BitRuns(glyph(179)[0]), 1);
  EXPECT_EQ(count(glyph(179), glyph(179)[0]), height);
  EXPECT_EQ(BitRuns(glyph(186)[0]), 2);
  EXPECT_EQ(count(glyph(186), glyph(186)[0]), height);
  // ┼ is │ over ─.
  for (std::size_t i = 0; i < height; ++i) {
    EXPECT_EQ(glyph(197)[i], glyph(179)[i] | glyph(196)[i]) << "row " << i;
  }
  // ▒ is a checkerboard, and the shades darken from ░ to ▓.
  const Rows medium = glyph(177);
  EXPECT_EQ(std::popcount(medium[0]), 4);
  for (std::size_t i = 1; i < height; ++i) {
    EXPECT_EQ(medium[i], static_cast<std::uint8_t>(~medium[i - 1])) << "row " << i;
  }
  EXPECT_LT(Ink(glyph(176)), Ink(medium));
  EXPECT_LT(Ink(medium), Ink(glyph(178)));
}

// The arms of the box drawings from code 179 on: weight of the line going
// up, down, left and right (0 none, 1 single, 2 double).
constexpr std::array<std::string_view, 40> kBoxArms = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200",  // │┤╡╢╖╕╣║
    "0220", "2020", "2010", "1020", "0110", "1001", "1011", "0111",  // ╗╝╜╛┐└┴┬
    "1101", "0011", "1111", "1102", "2201", "2002", "0202", "2022",  // ├─┼╞╟╚╔╩
    "0222", "2202", "0022", "2222", "1022", "2011", "0122", "0211",  // ╦╠═╬╧╨╤╥
    "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // ╙╘╒╓╫╪┘┌
};

// Box drawings join up with their neighbours: each arm leaves the cell
// exactly where the plain line of its weight does, and no line leaves the
// cell where there is no arm.
TEST_P(GlyphSetTest, BoxDrawingsJoinUp) {
  const auto last = static_cast<std::size_t>(GetParam().height - 1);
  auto column = [](Rows rows, unsigned bit) {
    unsigned bits = 0;
    for (const std::uint8_t row : rows) bits = bits << 1 | ((row >> bit) & 1u);
    return bits;
  };
  const Rows vertical[] = {{}, glyph(179), glyph(186)};
  const Rows horizontal[] = {{}, glyph(196), glyph(205)};
  for (int code = 179; code <= 218; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    const std::string_view arms = kBoxArms[static_cast<std::size_t>(code - 179)];
    const Rows rows = glyph(code);
    const auto weight = [&](std::size_t arm) { return static_cast<std::size_t>(arms[arm] - '0'); };
    EXPECT_EQ(rows[0], weight(0) ? vertical[weight(0)][0] : 0) << "up";
    EXPECT_EQ(rows[last], weight(1) ? vertical[weight(1)][last] : 0) << "down";
    EXPECT_EQ(column(rows, 7), weight(2) ? column(horizontal[weight(2)], 7) : 0u) << "left";
    EXPECT_EQ(column(rows, 0), weight(3) ? column(horizontal[weight(3)], 0) : 0u) << "right";
  }
}

INSTANTIATE_TEST_SUITE_P(Cp437, GlyphSetTest, ::testing::ValuesIn(kSets),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Cp437Test, EveryCodeRoundTripsThroughUnicode) {
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    // Code 0 draws as a space, and a space is code 32.
    const int expected = code == 0 ? 32 : code;
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(byte)), expected) << "code " << code;
  }
}

TEST(Cp437Test, KnownCharacters) {
  struct Case {
    std::uint8_t code;
    char32_t character;
  };
  const Case cases[] = {
      {0, U' '},   {1, U'☺'},   {13, U'♪'},  {16, U'►'},       {17, U'◄'},  {31, U'▼'},
      {65, U'A'},  {92, U'\\'}, {127, U'⌂'}, {128, U'Ç'},      {158, U'₧'}, {169, U'⌐'},
      {176, U'░'}, {201, U'╔'}, {219, U'█'}, {224, U'α'},      {225, U'ß'}, {236, U'∞'},
      {240, U'≡'}, {252, U'ⁿ'}, {254, U'■'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUnicode(c.code), c.character) << int{c.code};
}

TEST(Cp437Test, CharactersOutsideTheSetHaveNoCode) {
  // Control characters included: their codes draw pictures instead.
  for (const char32_t character : {U'\0', U'\r', U'\x7F', U'€', U'Ā', U'β', U'\U0001F600'}) {
    EXPECT_EQ(UnicodeToCp437(character), std::nullopt) << static_cast<std::uint32_t>(character);
  }
}

}  // namespace
}  // namespace orbivane::platform
