/*
 * Checks RowSpills, which decides which empty neighbouring cells a text too wide for its column is
 * painted over. Each case fills row 1 of a fresh sheet and hands RowSpills two callbacks, one for
 * column widths and one for text widths, so the results rest on plain arithmetic rather than on a
 * font. The second test records the calls of the text callback to show which cells are measured at
 * all.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sheet/sheet.h"
#include "platform/sheet/text_spill.h"

namespace lf {

// GoogleTest finds this by argument-dependent lookup, so it stands in lf beside TextSpill and
// outside the unnamed namespace. A failed comparison then prints as 1:1..3, the text's own column
// and the range it covers.
void PrintTo(const TextSpill& spill, std::ostream* out) {
  *out << spill.col << ":" << spill.firstCol << ".." << spill.lastCol;
}

namespace {

// Columns 10 units wide; a text needs 10 units a letter.
struct Cell {
  int col;
  std::string text;  // a number when it starts with a digit
  HorizontalAlignment alignment = HorizontalAlignment::General;
};

TEST(TextSpill, TextsRunOverEmptyCellsAsFarAsTheyNeedUpToTheCap) {
  const std::string endless(1000, 'x');
  struct Case {
    const char* name;
    std::vector<Cell> cells;
    int firstCol, lastCol;  // painted
    std::vector<TextSpill> expected;
    int hiddenCol = 0;
    CellAlignment special{};
  } cases[] = {
      {"a general text of three columns covers the two to its right", {{1, "abc"}}, 1, 10, {{1, 1, 3}}},
      {"a text that fits covers nothing", {{1, "a"}}, 1, 10, {}},
      {"it stops at the next cell with content", {{1, "abcde"}, {3, "x"}}, 1, 10, {{1, 1, 2}}},
      {"a right-aligned text runs left", {{5, "abc", HorizontalAlignment::Right}}, 1, 10, {{5, 3, 5}}},
      {"nor past the sheet's left edge", {{1, "abc", HorizontalAlignment::Right}}, 1, 10, {}},
      {"nor past its right edge", {{Sheet::kMaxCols, "abc"}}, 250, 256, {}},
      {"a centred text takes half of what it lacks from each side",
       {{5, "abcde", HorizontalAlignment::Centre}}, 1, 10, {{5, 3, 7}}},
      {"cells wanted from both sides stay with the text from the left",
       {{1, "abc", HorizontalAlignment::Left}, {3, "abc", HorizontalAlignment::Right}}, 1, 10, {{1, 1, 2}}},
      {"a number keeps to its cell", {{1, "123456789"}}, 1, 10, {}},
      {"a hidden column's text stays hidden", {{1, "abc"}}, 1, 10, {}, 1},
      {"a text runs over at most the cap's columns", {{1, endless}}, 1, 256, {{1, 1, 1 + kMaxSpillColumns}}},
      {"one that far left of the painted columns reaches them",
       {{10, endless}}, 10 + kMaxSpillColumns, 60, {{10, 10, 10 + kMaxSpillColumns}}},
      {"one further left does not", {{9, endless}}, 10 + kMaxSpillColumns, 60, {}},
      {"a wrapped text keeps to its cell", {{1, "abc"}}, 1, 10, {}, 0, {HorizontalAlignment::General, true}},
      {"an upward text keeps to its cell", {{1, "abc"}}, 1, 10, {}, 0,
       {HorizontalAlignment::General, false, VerticalAlignment::Bottom, TextOrientation::Upward}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet sheet;
    for (const Cell& cell : c.cells) {
      CellFormat format;
      format.alignment = c.special;
      // Replaces just the horizontal part, so the wrapping and orientation of special stay in
      // force.
      if (cell.alignment != HorizontalAlignment::General) format.alignment.horizontal = cell.alignment;
      sheet.SetFormat(1, cell.col, format);
      if (std::isdigit(static_cast<unsigned char>(cell.text[0]))) sheet.SetNumber(1, cell.col, std::stod(cell.text));
      else sheet.SetText(1, cell.col, cell.text);
    }
    // Columns count from 1, so the default hiddenCol of 0 hides nothing; a hidden column is one
    // whose width is 0.
    const auto width = [&](int col) { return col == c.hiddenCol ? 0.0 : 10.0; };
    // size() counts bytes, which equals letters as long as the cases stay ASCII: abc asks for 30
    // units, its own column and two more.
    const auto textWidth = [&](int col) { return 10.0 * static_cast<double>(sheet.Text(1, col).size()); };
    EXPECT_EQ(RowSpills(sheet, 1, c.firstCol, c.lastCol, width, textWidth), c.expected);
  }
}

// Cells 1 to 7 each have a full cell on their right, where a general text would run, so their
// widths are not asked for.
TEST(TextSpill, ARowOfFullCellsMeasuresOnlyTheTextBesideAnEmptyCell) {
  Sheet sheet;
  for (int col = 1; col <= 8; ++col) sheet.SetText(1, col, "a long text in every cell");
  std::vector<int> measured;
  const auto spills = RowSpills(sheet, 1, 1, 20, [](int) { return 10.0; }, [&](int col) {
    measured.push_back(col);
    return 250.0;
  });
  EXPECT_EQ(measured, std::vector<int>{8});
  // 250 units fill 25 columns: column 8 and the 24 after it, up to 32. The range may end beyond
  // the last painted column, 20.
  EXPECT_EQ(spills, (std::vector<TextSpill>{{8, 8, 32}}));
}

}  // namespace
}  // namespace lf
