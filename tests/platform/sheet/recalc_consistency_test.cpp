// Incremental recalculation must give what a recalculation from scratch gives, after any sequence of
// edits: a sheet that recomputes only dependants is checked against one that recomputes everything.
// Lookup keys made by formulas, lookups whose first match moves, ranges and branches are all in the mix.

#include <gtest/gtest.h>

#include <random>
#include <string>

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
      } else if (step % 43 == 42 && r < kRows) {
        entry = "copy down from row " + std::to_string(r);
        incremental.CopyDown({r, 1, r + 1, 6});
        full.CopyDown({r, 1, r + 1, 6});
      } else {
        Apply(incremental, r, c, entry);
        Apply(full, r, c, entry);
      }
      full.Recalculate();
      for (int rr = 1; rr <= kRows; ++rr)
        for (int cc = 1; cc <= 6; ++cc)
          if (incremental.Text(rr, cc) != full.Text(rr, cc)) {
            ADD_FAILURE() << "step " << step << " after " << Sheet::CellReference(r, c) << " := " << entry << ": "
                          << Sheet::CellReference(rr, cc) << " " << incremental.EntryText(rr, cc) << " shows \""
                          << incremental.Text(rr, cc) << "\", from scratch \"" << full.Text(rr, cc) << "\"";
            return;
          }
    }
  }
}

}  // namespace
}  // namespace lf
