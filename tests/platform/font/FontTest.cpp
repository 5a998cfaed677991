/*
 * Tests three bitmap fonts by rules of shape instead of stored pictures, and the mapping between
 * code page 437 and Unicode in both directions. The glyph tests run once for each set in kSets; a
 * glyph is one byte a row, with bit 7 as the leftmost pixel. Box drawings are judged by their
 * names: a code becomes a character, the character a Unicode name, and the name four line weights,
 * which the edges of the glyph must then bear out. The glyph tests thus lean on Cp437ToUnicode as
 * well.
 */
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
  // A function instead of a reference, so that building the table of cases at start-up does not
  // touch the glyphs; GlyphSetTest calls it when a test asks for the set.
  const GlyphSet& (*get)();
  int height;
};

// GoogleTest finds this by its name and the argument's namespace, and shows the set's name in
// messages in place of the raw bytes of the struct.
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
  // Takes an int so that a loop can run while code < 256, which a byte counter would never leave.
  // Codes must be 0 to 255, as the cast would wrap others round.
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
    // A run is counted at its first row. The test for i == 0 comes first because row 0 has no row
    // before it to look at.
    if (rows[i] == value && (i == 0 || rows[i - 1] != value)) ++runs;
  }
  return runs;
}

// Runs of consecutive set bits in one row.
int BitRuns(std::uint8_t row) {
  // Keeps a set bit only where its left neighbour is clear, so one bit is left for each run:
  // 00110110 becomes 00100100, two runs. The cast is there because std::popcount takes unsigned
  // types only.
  return std::popcount(static_cast<std::uint8_t>(row & ~(row >> 1)));
}

TEST_P(GlyphSetTest, EveryCodeHasAGlyphOfItsOwn) {
  ASSERT_EQ(set().height(), GetParam().height);
  std::set<std::string> seen;
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    const Rows rows = glyph(code);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(GetParam().height));
    // These three share the empty glyph, so they are left out of the search for duplicates below.
    const bool blank_code = code == 0 || code == 32 || code == 255;
    EXPECT_EQ(IsBlank(rows), blank_code);
    if (!blank_code) {
      // The rows serve as the bytes of a string key; emplace() reports false when an earlier code
      // had the same ones.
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
  // 0xF0 sets the left four pixels and 0x0F the right four, so 221 and 222 split the cell by
  // columns, the others by rows.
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
  // Full and empty rows together make up the height, so no row is partly set.
  EXPECT_EQ(count(single, 0xFF) + count(single, 0x00), height);
  const Rows twin = glyph(205);
  EXPECT_EQ(RunsOf(twin, 0xFF), 2);
  EXPECT_EQ(count(twin, 0xFF) + count(twin, 0x00), height);
  // │ and ║ have the same one or two strokes in every row.
  EXPECT_EQ(BitRuns(glyph(179)[0]), 1);
  // With every row equal to row 0, the strokes counted there hold for the whole glyph.
  EXPECT_EQ(count(glyph(179), glyph(179)[0]), height);
  EXPECT_EQ(BitRuns(glyph(186)[0]), 2);
  EXPECT_EQ(count(glyph(186), glyph(186)[0]), height);
  // ┼ is │ over ─.
  for (std::size_t i = 0; i < height; ++i) {
    EXPECT_EQ(glyph(197)[i], glyph(179)[i] | glyph(196)[i]) << "row " << i;
  }
  // ▒ is a checkerboard, and the shades darken from ░ to ▓.
  const Rows medium = glyph(177);
  // Four pixels here and each row the inverse of the one above make exactly half the cell set, a
  // fixed middle for comparing the other two shades.
  EXPECT_EQ(std::popcount(medium[0]), 4);
  for (std::size_t i = 1; i < height; ++i) {
    EXPECT_EQ(medium[i], static_cast<std::uint8_t>(~medium[i - 1])) << "row " << i;
  }
  EXPECT_LT(Ink(glyph(176)), Ink(medium));
  EXPECT_LT(Ink(medium), Ink(glyph(178)));
}

// The box drawings of the set, by their Unicode names, which say the weight
// of the line going each way.
struct BoxName {
  char32_t character;
  std::string_view name;
};

// Has one entry for each of the 40 codes from 179 to 218. ArmsOf fails the test for a character
// that it does not find here.
constexpr BoxName kBoxNames[] = {
    {U'─', "LIGHT HORIZONTAL"},
    {U'│', "LIGHT VERTICAL"},
    {U'┌', "LIGHT DOWN AND RIGHT"},
    {U'┐', "LIGHT DOWN AND LEFT"},
    {U'└', "LIGHT UP AND RIGHT"},
    {U'┘', "LIGHT UP AND LEFT"},
    {U'├', "LIGHT VERTICAL AND RIGHT"},
    {U'┤', "LIGHT VERTICAL AND LEFT"},
    {U'┬', "LIGHT DOWN AND HORIZONTAL"},
    {U'┴', "LIGHT UP AND HORIZONTAL"},
    {U'┼', "LIGHT VERTICAL AND HORIZONTAL"},
    {U'═', "DOUBLE HORIZONTAL"},
    {U'║', "DOUBLE VERTICAL"},
    {U'╒', "DOWN SINGLE AND RIGHT DOUBLE"},
    {U'╓', "DOWN DOUBLE AND RIGHT SINGLE"},
    {U'╔', "DOUBLE DOWN AND RIGHT"},
    {U'╕', "DOWN SINGLE AND LEFT DOUBLE"},
    {U'╖', "DOWN DOUBLE AND LEFT SINGLE"},
    {U'╗', "DOUBLE DOWN AND LEFT"},
    {U'╘', "UP SINGLE AND RIGHT DOUBLE"},
    {U'╙', "UP DOUBLE AND RIGHT SINGLE"},
    {U'╚', "DOUBLE UP AND RIGHT"},
    {U'╛', "UP SINGLE AND LEFT DOUBLE"},
    {U'╜', "UP DOUBLE AND LEFT SINGLE"},
    {U'╝', "DOUBLE UP AND LEFT"},
    {U'╞', "VERTICAL SINGLE AND RIGHT DOUBLE"},
    {U'╟', "VERTICAL DOUBLE AND RIGHT SINGLE"},
    {U'╠', "DOUBLE VERTICAL AND RIGHT"},
    {U'╡', "VERTICAL SINGLE AND LEFT DOUBLE"},
    {U'╢', "VERTICAL DOUBLE AND LEFT SINGLE"},
    {U'╣', "DOUBLE VERTICAL AND LEFT"},
    {U'╤', "DOWN SINGLE AND HORIZONTAL DOUBLE"},
    {U'╥', "DOWN DOUBLE AND HORIZONTAL SINGLE"},
    {U'╦', "DOUBLE DOWN AND HORIZONTAL"},
    {U'╧', "UP SINGLE AND HORIZONTAL DOUBLE"},
    {U'╨', "UP DOUBLE AND HORIZONTAL SINGLE"},
    {U'╩', "DOUBLE UP AND HORIZONTAL"},
    {U'╪', "VERTICAL SINGLE AND HORIZONTAL DOUBLE"},
    {U'╫', "VERTICAL DOUBLE AND HORIZONTAL SINGLE"},
    {U'╬', "DOUBLE VERTICAL AND HORIZONTAL"},
};

// The weight of the line going up, down, left and right (0 none, 1 single,
// 2 double) that a name gives: "DOWN SINGLE AND LEFT DOUBLE", "DOUBLE UP AND
// RIGHT" (both double), "LIGHT VERTICAL" (up and down, single).
std::array<int, 4> ArmsOfName(std::string_view name) {
  std::array<int, 4> arms{};
  // The weight for parts that name none themselves. In "DOUBLE UP AND RIGHT" the second part is
  // only "RIGHT" and takes its 2 from here; "LIGHT" gives 1.
  int overall = name.starts_with("DOUBLE ") ? 2 : 1;
  while (!name.empty()) {
    std::size_t end = name.find(" AND ");
    std::string_view part = name.substr(0, end);
    int weight = part.find("DOUBLE") != std::string_view::npos   ? 2
                 : part.find("SINGLE") != std::string_view::npos ? 1
                                                                 : overall;
    auto has = [&](std::string_view word) { return part.find(word) != std::string_view::npos; };
    if (has("UP") || has("VERTICAL")) arms[0] = weight;
    if (has("DOWN") || has("VERTICAL")) arms[1] = weight;
    if (has("LEFT") || has("HORIZONTAL")) arms[2] = weight;
    if (has("RIGHT") || has("HORIZONTAL")) arms[3] = weight;
    // Steps over the five characters of " AND "; after the last part the name becomes empty, which
    // ends the loop.
    name = end == std::string_view::npos ? std::string_view{} : name.substr(end + 5);
  }
  return arms;
}

std::array<int, 4> ArmsOf(std::uint8_t code) {
  const char32_t character = Cp437ToUnicode(code);
  for (const BoxName& box : kBoxNames) {
    if (box.character == character) return ArmsOfName(box.name);
  }
  // Records the failure without ending the test; the caller goes on with four arms of weight 0.
  ADD_FAILURE() << "code " << int{code} << " is no box drawing";
  return {};
}

// Box drawings join up with their neighbours: each arm leaves the cell
// exactly where the plain line of its weight does, and no line leaves the
// cell where there is no arm.
TEST_P(GlyphSetTest, BoxDrawingsJoinUp) {
  const auto last = static_cast<std::size_t>(GetParam().height - 1);
  // Packs one pixel column into a number, top row in the highest place, so that a whole edge is
  // compared at once. Bit 7 is the left edge and bit 0 the right.
  auto column = [](Rows rows, unsigned bit) {
    unsigned bits = 0;
    for (const std::uint8_t row : rows) bits = bits << 1 | ((row >> bit) & 1u);
    return bits;
  };
  // Indexed by weight. Entry 0 is an empty span that must not be read, which is why the checks
  // below test the weight first.
  const Rows vertical[] = {{}, glyph(179), glyph(186)};
  const Rows horizontal[] = {{}, glyph(196), glyph(205)};
  std::set<std::array<int, 4>> shapes;
  for (int code = 179; code <= 218; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    const std::array<int, 4> arms = ArmsOf(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(shapes.insert(arms).second) << "two box drawings of one shape";
    const Rows rows = glyph(code);
    const auto weight = [&](std::size_t arm) { return static_cast<std::size_t>(arms[arm]); };
    // For code 213, down single and right double, the arms are 0, 1, 0, 2: the top row and left
    // column must be empty, the bottom row match that of 179 and the right column that of 205.
    EXPECT_EQ(rows[0], weight(0) ? vertical[weight(0)][0] : 0) << "up";
    EXPECT_EQ(rows[last], weight(1) ? vertical[weight(1)][last] : 0) << "down";
    EXPECT_EQ(column(rows, 7), weight(2) ? column(horizontal[weight(2)], 7) : 0u) << "left";
    EXPECT_EQ(column(rows, 0), weight(3) ? column(horizontal[weight(3)], 0) : 0u) << "right";
  }
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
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
  // 255 is the no-break space, so it keeps a character apart from the space at 32 although both
  // draw nothing.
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
    // The Greek β must not pass for ß, which has code 225.
    EXPECT_EQ(UnicodeToCp437(character), std::nullopt) << static_cast<std::uint32_t>(character);
  }
}

}  // namespace
}  // namespace orbivane::platform
