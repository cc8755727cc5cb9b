#include "platform/sheet/text_spill.h"

#include <algorithm>
#include <cstdlib>

namespace lf {

SpillSide TextSpillSide(const Sheet& sheet, int row, int col) {
  if (sheet.Type(row, col) != CellType::Text) return SpillSide::None;
  const CellAlignment& alignment = sheet.Format(row, col).alignment;
  if (alignment.wordWrap || alignment.orientation != TextOrientation::Horizontal) return SpillSide::None;
  switch (alignment.horizontal) {
    case HorizontalAlignment::General:
    case HorizontalAlignment::Left:
    case HorizontalAlignment::Justify: return SpillSide::Right;
    case HorizontalAlignment::Right: return SpillSide::Left;
    case HorizontalAlignment::Centre:
    case HorizontalAlignment::CentreAcrossSelection: return SpillSide::Both;
    case HorizontalAlignment::Fill: return SpillSide::None;  // repeats within its cell
  }
  return SpillSide::None;
}

namespace {

// The farthest empty neighbour, stepping by step from col, that the text needs to get room; col when none.
int Reach(const Sheet& sheet, int row, int col, int step, double room, const std::function<double(int)>& columnWidth) {
  int reached = col;
  for (double covered = 0; covered < room && std::abs(reached + step - col) <= kMaxSpillColumns;) {
    const int next = reached + step;
    if (next < 1 || next > Sheet::kMaxCols || !sheet.IsEmpty(row, next)) break;
    covered += columnWidth(next);
    reached = next;
  }
  return reached;
}

}  // namespace

std::vector<TextSpill> RowSpills(const Sheet& sheet, int row, int firstCol, int lastCol,
                                 const std::function<double(int)>& columnWidth,
                                 const std::function<double(int)>& textWidth) {
  std::vector<TextSpill> spills;
  const int from = std::max(1, firstCol - kMaxSpillColumns);
  const int to = std::min(Sheet::kMaxCols, lastCol + kMaxSpillColumns);
  for (int col = from; col <= to; ++col) {
    if (sheet.IsEmpty(row, col)) continue;
    const SpillSide side = TextSpillSide(sheet, row, col);
    if (side == SpillSide::None) continue;
    const bool right = side != SpillSide::Left && col < Sheet::kMaxCols && sheet.IsEmpty(row, col + 1);
    const bool left = side != SpillSide::Right && col > 1 && sheet.IsEmpty(row, col - 1);
    if (!right && !left) continue;
    const double own = columnWidth(col);
    if (own <= 0) continue;  // a hidden column's text stays hidden
    const double beyond = textWidth(col) - own;
    if (beyond <= 0) continue;
    // A centred text stays centred on its cell: half of what it lacks lies on each side.
    const double room = side == SpillSide::Both ? beyond / 2 : beyond;
    TextSpill spill{col, left ? Reach(sheet, row, col, -1, room, columnWidth) : col,
                    right ? Reach(sheet, row, col, 1, room, columnWidth) : col};
    // Two texts running into the same empty cells from both sides: the one from the left keeps them.
    if (!spills.empty() && spill.firstCol <= spills.back().lastCol) spill.firstCol = spills.back().lastCol + 1;
    if (spill.firstCol < spill.col || spill.lastCol > spill.col) spills.push_back(spill);
  }
  std::erase_if(spills, [&](const TextSpill& spill) { return spill.lastCol < firstCol || spill.firstCol > lastCol; });
  return spills;
}

}  // namespace lf
