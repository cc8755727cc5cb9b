// Incremental recalculation must give what a recalculation from scratch gives, after any sequence of
// edits: a sheet that recomputes only dependants is checked against one that recomputes everything.
// Lookup keys made by formulas, lookups whose first match moves, ranges and branches are all in the mix, and
// rows and columns inserted and deleted, whose cells carry what their formulas read with them.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/sheet/sheet.h"

namespace lf {
namespace {

constexpr int kRows = 24;

// A reference to a cell above `row`, so that the sheet has no cycles (whose error cells may depend on the
// order of evaluation) and the comparison is exact.
std::string Ref(std::mt19937& rng, int row) {
  std::uniform_int_distribution<int> col(0, 5), above(1, row - 1);
  return std::string(1, static_cast<char>('A' + col(rng))) + std::to_string(above(rng));
}

std::string RandomEntry(std::mt19937& rng, int row) {
  std::uniform_int_distribution<int> kind(0, row > 3 ? 11 : 3), small(0, 9);
  const std::string above = std::to_string(row - 1);
  switch (kind(rng)) {
    case 0: return std::to_string(small(rng));
    case 1: return "k" + std::to_string(small(rng));
    case 2: return "K" + std::to_string(small(rng));
    case 3: return "";
    case 4: return "=" + Ref(rng, row) + "+" + Ref(rng, row);
    case 5: return "=VLOOKUP(\"k" + std::to_string(small(rng)) + "\",$A$1:$C$" + above + ",2)";
    case 6: return "=VLOOKUP(" + Ref(rng, row) + ",$A$1:$F$" + above + ",3)";
    case 7: return "=SUM(" + Ref(rng, row) + ":" + Ref(rng, row) + ")";
    case 8: return "=IF(" + Ref(rng, row) + ">4," + Ref(rng, row) + "," + Ref(rng, row) + ")";
    case 9: return "=" + Ref(rng, row) + "&\"-\"&" + Ref(rng, row);
    case 10: return "=HLOOKUP(" + Ref(rng, row) + ",$A$1:$F$3,2)";
    default: return "=\"k\"&" + Ref(rng, row);  // makes lookup keys out of other cells
  }
}

void Apply(Sheet& sheet, int row, int col, const std::string& entry) {
  if (entry.empty()) sheet.ClearCell(row, col);
  else sheet.SetEntry(row, col, entry);
}

TEST(RecalcConsistency, IncrementalMatchesFullRecalculation) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> row(1, kRows), col(1, 6);
    Sheet incremental, full;
    full.SetAutoRecalc(false);
    for (int step = 0; step < 400; ++step) {
      const int r = row(rng), c = col(rng);
      std::string entry = RandomEntry(rng, r);
      if (step % 37 == 36) {
        // Structural edits move cells and references together, so references keep pointing upwards.
        entry = "insert row " + std::to_string(r);
        incremental.InsertCells({r, 1, r, Sheet::kMaxCols}, ShiftKind::WholeRows);
        full.InsertCells({r, 1, r, Sheet::kMaxCols}, ShiftKind::WholeRows);
      } else if (step % 41 == 40) {
        entry = "delete row " + std::to_string(r);
        incremental.DeleteCells({r, 1, r, Sheet::kMaxCols}, ShiftKind::WholeRows);
        full.DeleteCells({r, 1, r, Sheet::kMaxCols}, ShiftKind::WholeRows);
      } else if (step % 29 == 28) {
        entry = "insert column " + std::to_string(c);
        incremental.InsertCells({1, c, 1, c}, ShiftKind::WholeColumns);
        full.InsertCells({1, c, 1, c}, ShiftKind::WholeColumns);
      } else if (step % 31 == 30) {
        entry = "delete column " + std::to_string(c);
        incremental.DeleteCells({1, c, 1, c}, ShiftKind::WholeColumns);
        full.DeleteCells({1, c, 1, c}, ShiftKind::WholeColumns);
      } else if (step % 23 == 22) {
        // Two lines at once, and lines of part of the sheet only, where a lookup's key and its word part.
        const bool rows = step % 2 == 0, insert = step % 3 != 0;
        const CellRange part = rows ? CellRange{r, c, r + 1, std::min(c + 1, 6)} : CellRange{r, c, std::min(r + 2, kRows), c};
        const ShiftKind kind = step % 5 == 0 ? (rows ? ShiftKind::WholeRows : ShiftKind::WholeColumns)
                                             : (rows ? ShiftKind::CellsDown : ShiftKind::CellsRight);
        entry = std::string(insert ? "insert " : "delete ") + "kind " + std::to_string(static_cast<int>(kind)) + " at " +
                Sheet::CellReference(part.firstRow, part.firstCol) + ":" + Sheet::CellReference(part.lastRow, part.lastCol);
        for (Sheet* sheet : {&incremental, &full}) {
          if (insert) sheet->InsertCells(part, kind);
          else sheet->DeleteCells(part, kind);
        }
      } else if (step % 43 == 42 && r < kRows) {
        entry = "copy down from row " + std::to_string(r);
        incremental.CopyDown({r, 1, r + 1, 6});
        full.CopyDown({r, 1, r + 1, 6});
      } else {
        Apply(incremental, r, c, entry);
        Apply(full, r, c, entry);
      }
      full.Recalculate();
      for (int rr = 1; rr <= kRows + 4; ++rr)
        for (int cc = 1; cc <= 8; ++cc)
          if (incremental.Text(rr, cc) != full.Text(rr, cc)) {
            ADD_FAILURE() << "step " << step << " after " << Sheet::CellReference(r, c) << " := " << entry << ": "
                          << Sheet::CellReference(rr, cc) << " " << incremental.EntryText(rr, cc) << " shows \""
                          << incremental.Text(rr, cc) << "\", from scratch \"" << full.Text(rr, cc) << "\"";
            return;
          }
    }
  }
}

// A lexicon of lookup formulas: labels in A, words in B, and in C a compound of this row's word and the
// next row's, looked up by label.
class LookupLexicon : public ::testing::Test {
 protected:
  static constexpr int kEntries = 200;
  void SetUp() override {
    for (int row = 1; row <= kEntries; ++row) {
      sheet.SetText(row, 1, "l" + std::to_string(row));
      sheet.SetText(row, 2, "w" + std::to_string(row));
    }
    for (int row = 1; row <= kEntries; ++row)
      sheet.SetFormula(row, 3, "VLOOKUP(\"l" + std::to_string(row) + "\",$A$1:$B$16384,2) & VLOOKUP(\"l" +
                                   std::to_string(row % kEntries + 1) + "\",$A$1:$B$16384,2)");
  }
  Sheet sheet;
};

// Inserting or deleting a row moves the lookups' words with their keys: only the formulas whose first
// match was deleted are evaluated again, and every formula shows what a recalculation from scratch shows.
TEST_F(LookupLexicon, InsertAndDeleteRowsEvaluateOnlyWhatChanged) {
  struct Case {
    const char* what;
    bool insert, rows;
    int at;
    std::uint64_t maxEvaluations;
  };
  const Case cases[] = {
      {"insert row 5", true, true, 5, 0},
      {"delete the empty row 5", false, true, 5, 0},
      {"delete row 5, whose label the formula of row 4 looks up", false, true, 5, 1},
      {"delete row 1, whose label the last formula looks up", false, true, 1, 1},
      {"insert column A before the table", true, false, 1, kEntries},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t before = sheet.EvaluationCount();
    const CellRange line = c.rows ? CellRange{c.at, 1, c.at, Sheet::kMaxCols} : CellRange{1, c.at, Sheet::kMaxRows, c.at};
    const ShiftKind kind = c.rows ? ShiftKind::WholeRows : ShiftKind::WholeColumns;
    ASSERT_EQ(0, c.insert ? sheet.InsertCells(line, kind) : sheet.DeleteCells(line, kind));
    EXPECT_LE(sheet.EvaluationCount() - before, c.maxEvaluations);
    std::vector<std::string> shown;
    for (int row = 1; row <= kEntries + 1; ++row)
      for (int col = 1; col <= 4; ++col) shown.push_back(sheet.Text(row, col));
    sheet.Recalculate();
    std::size_t i = 0;
    for (int row = 1; row <= kEntries + 1; ++row)
      for (int col = 1; col <= 4; ++col, ++i)
        ASSERT_EQ(shown[i], sheet.Text(row, col)) << Sheet::CellReference(row, col) << " " << sheet.EntryText(row, col);
  }
  // Entries 1 and 5 are gone: the formula of entry 4 (now in row 3) finds no "l5", the one of entry 6
  // (row 4) is whole, and the last one finds no "l1".
  EXPECT_EQ("w3w4", sheet.Text(2, 4));
  EXPECT_EQ("#N/A", sheet.Text(3, 4));
  EXPECT_EQ("w6w7", sheet.Text(4, 4));
  EXPECT_EQ("#N/A", sheet.Text(kEntries - 2, 4));
}

}  // namespace
}  // namespace lf
