#pragma once
// Texts that run over their empty neighbours, as in a worksheet: a left-aligned or general text runs on to
// the right, a right-aligned one to the left, a centred one both ways, over empty cells until a cell with
// content or the sheet's edge. Numbers, logical and error values, wrapped texts, turned or stacked texts and
// filled cells keep to their own cell. Widths are in whatever units the painter uses.

#include <functional>
#include <vector>

#include "platform/sheet/sheet.h"

namespace lf {

// A text runs over at most this many neighbours on each side. The cap bounds the work of a paint: the cells
// whose text may reach the painted columns lie at most this far outside them, so a paint looks at that many
// more cells per row rather than at the row's 256. It is wider than a screen of default columns.
constexpr int kMaxSpillColumns = 32;

enum class SpillSide { None, Right, Left, Both };

// Where the cell's text may run, from its type and format alone.
SpillSide TextSpillSide(const Sheet& sheet, int row, int col);

// The cells one text covers: its own cell col and the empty neighbours firstCol..lastCol it runs over.
struct TextSpill {
  int col = 0, firstCol = 0, lastCol = 0;
  bool Covers(int c) const { return c >= firstCol && c <= lastCol; }
  bool operator==(const TextSpill&) const = default;
};

// The texts of the row that run over neighbours and cover any of the columns firstCol..lastCol, left to
// right. columnWidth(col) is a column's width (0 when hidden); textWidth(col) the width the cell's text
// needs, its margins included. textWidth is asked only of cells whose text may run and whose neighbour on
// that side is empty, so a row of full cells measures nothing.
std::vector<TextSpill> RowSpills(const Sheet& sheet, int row, int firstCol, int lastCol,
                                 const std::function<double(int)>& columnWidth,
                                 const std::function<double(int)>& textWidth);

}  // namespace lf
