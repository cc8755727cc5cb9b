// Inserting and deleting lines in a calculated sheet without recalculating all of it.
//
// What each formula read at its last evaluation (cells, ranges, lookup keys) and the lookup indexes are
// moved along with the cells. A formula is evaluated again only when the shift may change its value: it
// read a cell that was deleted, or one that moved without a reference of its own following it (other
// than the word a lookup found on the line of its key), a range whose cells did not all move together,
// a lookup whose first match was deleted or whose position it returns, a range whose shape changed
// where the shape matters, or a defined name. The formulas that depend on those follow as on any change.

#include <algorithm>

#include "platform/sheet/calc_evaluator.h"
#include "platform/sheet/sheet_impl.h"

namespace lf {

namespace {

// What a shift does to the cells of a range: leaves them alone, moves them all the same distance
// (and the range with them), inserts or deletes lines inside the range, or moves some of them under a
// range that stays (also a range cut short at the sheet's edge).
enum class Reach { Untouched, Rigid, Straddled, Partly };

Reach ReachOf(const LineShift& shift, const CellRange& r) {
  const int line1 = shift.rows ? r.firstRow : r.firstCol, line2 = shift.rows ? r.lastRow : r.lastCol;
  const int cross1 = shift.rows ? r.firstCol : r.firstRow, cross2 = shift.rows ? r.lastCol : r.lastRow;
  if (cross2 < shift.crossFirst || cross1 > shift.crossLast || line2 < shift.at) return Reach::Untouched;
  if (cross1 < shift.crossFirst || cross2 > shift.crossLast) return Reach::Partly;
  if (shift.count > 0) {
    if (line2 + shift.count > shift.MaxLine()) return line1 >= shift.at ? Reach::Partly : Reach::Straddled;
    return line1 >= shift.at ? Reach::Rigid : Reach::Straddled;
  }
  return line1 > shift.LastDeleted() ? Reach::Rigid : Reach::Straddled;
}

int LineOf(const LineShift& shift, int row, int col) { return shift.rows ? row : col; }

bool Moves(const LineShift& shift, std::uint32_t key) {
  const int row = KeyRow(key), col = KeyCol(key);
  return shift.Applies(shift.rows ? col : row) && LineOf(shift, row, col) >= shift.at;
}

// Whether the lookup runs along the shifted lines (VLOOKUP and rows, HLOOKUP and columns).
bool Along(const LineShift& shift, const LookupIndex& index) { return shift.rows != index.byRow; }

int SpanFirstLine(const LookupIndex& index) { return index.byRow ? index.span.firstCol : index.span.firstRow; }

class ShiftCheck {
 public:
  ShiftCheck(const Sheet::Impl& s, const LineShift& shift) : s_(s), shift_(shift) {}

  bool MayChange(const FormulaCell& f) {
    const CompiledFormula& c = f.compiled;
    // A lookup table given as a range: only its other dimension matters to the formula, its length is
    // the lookup index's business.
    tables_.assign(c.refs.size(), 0);
    bool match = false;
    for (const FormulaNode& node : c.nodes) {
      if (node.op == Op::Name) return true;
      if (node.op != Op::Call) continue;
      if (node.fn == Fn::Match) match = true;
      if ((node.fn == Fn::VLookup || node.fn == Fn::HLookup) && node.argc >= 2) {
        const FormulaNode& table = c.nodes[c.args[node.a + 1]];
        if (table.op == Op::Range) tables_[table.a] = node.fn == Fn::VLookup ? 1 : 2;
      }
    }
    literal_.clear();
    for (std::size_t k = 0; k < c.refs.size(); ++k) {
      const RefToken& token = c.refs[k];
      CellRef first = token.first, last = token.last;
      if (!shift_.Reference(first, last, token.isRange)) return true;
      if (!token.isRange || token.first == token.last) {
        literal_.push_back(CellKey(token.first.row, token.first.col));
        continue;
      }
      const auto extent = [](const CellRef& a, const CellRef& b, bool rows) {
        return rows ? std::abs(a.row - b.row) : std::abs(a.col - b.col);
      };
      const bool sameRows = extent(first, last, true) == extent(token.first, token.last, true);
      const bool sameCols = extent(first, last, false) == extent(token.first, token.last, false);
      if (sameRows && sameCols) continue;
      if ((tables_[k] == 1 && sameCols) || (tables_[k] == 2 && sameRows)) continue;
      return true;
    }
    for (const Dependency& dep : f.deps) {
      switch (dep.kind) {
        case Dependency::Kind::Cell:
          if (!Moves(shift_, dep.id)) break;
          if (shift_.Line(LineOf(shift_, KeyRow(dep.id), KeyCol(dep.id))) == 0) return true;
          if (std::find(literal_.begin(), literal_.end(), dep.id) != literal_.end()) break;
          if (!FoundByLookup(f, dep.id)) return true;
          break;
        case Dependency::Kind::Range: {
          const Reach reach = ReachOf(shift_, s_.rangeDependents[dep.id].range);
          if (reach != Reach::Untouched && reach != Reach::Rigid) return true;
          break;
        }
        case Dependency::Kind::Lookup: {
          const LookupIndex& index = s_.lookups[dep.id];
          const Reach reach = ReachOf(shift_, index.span);
          if (reach == Reach::Untouched) break;
          // Only whole lines keep a key and the words beside it together.
          if (reach == Reach::Partly || !shift_.Whole()) return true;
          if (reach == Reach::Straddled) {
            if (!Along(shift_, index) || match) return true;
            const auto& positions = index.positions[dep.slot];
            if (shift_.count < 0 && !positions.empty() && shift_.Line(SpanFirstLine(index) + positions.front()) == 0)
              return true;
          }
          break;
        }
      }
    }
    return false;
  }

 private:
  // Whether the cell is the one a lookup of the formula found, on the line of its key's first match,
  // so that it moves with the key wherever the lookup finds it again.
  bool FoundByLookup(const FormulaCell& f, std::uint32_t cell) const {
    if (!shift_.Whole()) return false;
    for (const Dependency& dep : f.deps) {
      if (dep.kind != Dependency::Kind::Lookup) continue;
      const LookupIndex& index = s_.lookups[dep.id];
      if (!Along(shift_, index)) continue;
      const Reach reach = ReachOf(shift_, index.span);
      if (reach != Reach::Rigid && reach != Reach::Straddled) continue;
      const auto& positions = index.positions[dep.slot];
      if (positions.empty()) continue;
      if (SpanFirstLine(index) + positions.front() == LineOf(shift_, KeyRow(cell), KeyCol(cell))) return true;
    }
    return false;
  }

  const Sheet::Impl& s_;
  const LineShift& shift_;
  std::vector<std::uint8_t> tables_;
  std::vector<std::uint32_t> literal_;
};

template <class Visit>
void ForEachFormula(Sheet::Impl& s, Visit&& visit) {
  if (s.formulaCells == 0) return;
  for (int col = 1; col <= Sheet::kMaxCols; ++col) {
    auto& column = s.columns[static_cast<std::size_t>(col)];
    if (!column) continue;
    for (int p = 0; p < Sheet::Impl::kPages; ++p) {
      auto& page = column->pages[static_cast<std::size_t>(p)];
      if (!page) continue;
      for (int i = 0; i < Sheet::Impl::kPageRows; ++i) {
        Cell& cell = page->cells[static_cast<std::size_t>(i)];
        if (cell.formula && !visit(CellKey(p * Sheet::Impl::kPageRows + i + 1, col), *cell.formula)) return;
      }
    }
  }
}

// Moves a lookup index with the cells of its key line; false when its cells do not move together.
bool FollowIndex(const LineShift& shift, LookupIndex& index, bool& gone) {
  gone = false;
  CellRange& span = index.span;
  if (!Along(shift, index)) {
    // One line across the shifted lines: it moves, goes or stays as a whole, or the index cannot follow.
    const int cross1 = index.byRow ? span.firstCol : span.firstRow, cross2 = index.byRow ? span.lastCol : span.lastRow;
    const int line = index.byRow ? span.firstRow : span.firstCol;
    if (cross2 < shift.crossFirst || cross1 > shift.crossLast) return true;
    if (cross1 < shift.crossFirst || cross2 > shift.crossLast) return false;
    const int moved = shift.Line(line);
    if (moved == 0) {
      gone = true;
      return true;
    }
    (index.byRow ? span.firstRow : span.firstCol) = moved;
    (index.byRow ? span.lastRow : span.lastCol) = moved;
    return true;
  }
  const int cross = index.byRow ? span.firstRow : span.firstCol;
  if (!shift.Applies(cross)) return true;
  int& first = index.byRow ? span.firstCol : span.firstRow;
  int& last = index.byRow ? span.lastCol : span.lastRow;
  const int oldFirst = first, oldLast = last;
  if (!shift.Span(first, last)) {
    gone = true;
    return true;
  }
  // Positions count from the span's first line: they change only where lines come or go inside it.
  auto& slotAt = index.slotAt;
  const std::size_t length = slotAt.size();
  bool inside = false;
  if (shift.count > 0) {
    inside = shift.at > oldFirst && shift.at <= oldLast;
    if (inside)
      slotAt.insert(slotAt.begin() + (shift.at - oldFirst), static_cast<std::size_t>(shift.count), LookupIndex::kNoSlot);
    slotAt.resize(static_cast<std::size_t>(last - first + 1));  // what was pushed off the sheet was empty
  } else {
    const int from = std::max(shift.at, oldFirst), to = std::min(shift.LastDeleted(), oldLast);
    inside = from <= to;
    if (inside) slotAt.erase(slotAt.begin() + (from - oldFirst), slotAt.begin() + (to - oldFirst + 1));
  }
  if (!inside && slotAt.size() == length) return true;
  for (auto& positions : index.positions) positions.clear();
  for (std::size_t pos = 0; pos < slotAt.size(); ++pos)
    if (slotAt[pos] != LookupIndex::kNoSlot) index.positions[slotAt[pos]].push_back(static_cast<int>(pos));
  return true;
}

}  // namespace

bool Sheet::Impl::FormulasChangedByShift(const LineShift& shift, std::vector<std::uint32_t>& changed) {
  if (!autoRecalc || needsFullRecalc || calcWork) return false;
  for (const LookupIndex& index : lookups)
    if (!index.built) return false;
  ShiftCheck check(*this, shift);
  bool clean = true;
  ForEachFormula(*this, [&](std::uint32_t key, FormulaCell& f) {
    if (f.state != CalcState::Clean) return clean = false;
    if (check.MayChange(f)) changed.push_back(key);
    return true;
  });
  return clean;
}

bool Sheet::Impl::FollowShift(const LineShift& shift, const std::vector<std::uint32_t>& changed) {
  // The lookup indexes first: a shift that would make two of them one is left to a full recalculation.
  std::vector<bool> lookupGone(lookups.size(), false);
  std::unordered_map<std::uint64_t, std::uint32_t> movedLookupIds;
  for (std::uint32_t id = 0; id < lookups.size(); ++id) {
    LookupIndex& index = lookups[id];
    const auto current = lookupIds.find(PackRange(index.span, index.byRow));
    if (current == lookupIds.end() || current->second != id) {
      lookupGone[id] = true;  // left behind by an earlier shift
      continue;
    }
    bool gone = false;
    if (!FollowIndex(shift, index, gone)) return false;
    if (gone) {
      lookupGone[id] = true;
      index.slotAt.clear();
      index.positions.clear();
      index.dependents.clear();
      index.slots.clear();
      index.keyFormulas.clear();
      continue;
    }
    if (!movedLookupIds.emplace(PackRange(index.span, index.byRow), id).second) return false;
    std::erase_if(index.keyFormulas, [&](std::uint32_t& key) {
      int row = KeyRow(key), col = KeyCol(key);
      if (!shift.Cell(row, col)) return true;
      key = CellKey(row, col);
      return false;
    });
  }
  lookupIds = std::move(movedLookupIds);
  for (auto& list : lookupsByCol) list.clear();
  for (const auto& [packed, id] : lookupIds) {
    const CellRange& span = lookups[id].span;
    for (int col = span.firstCol; col <= span.lastCol; ++col) lookupsByCol[static_cast<std::size_t>(col)].push_back(id);
  }

  // Ranges move as the formulas' references to them do; two that become one share an id.
  constexpr std::uint32_t kGone = 0xFFFFFFFFu;
  std::vector<std::uint32_t> rangeMap(rangeDependents.size(), kGone);
  std::vector<RangeDependents> ranges;
  std::unordered_map<std::uint64_t, std::uint32_t> movedRangeIds;
  for (std::uint32_t id = 0; id < rangeDependents.size(); ++id) {
    CellRange r = rangeDependents[id].range;
    if (!shift.Range(r)) continue;
    auto [it, added] = movedRangeIds.try_emplace(PackRange(r), static_cast<std::uint32_t>(ranges.size()));
    if (added) ranges.push_back({r, {}});
    rangeMap[id] = it->second;
  }
  rangeDependents = std::move(ranges);
  rangeIds = std::move(movedRangeIds);

  // What each formula read follows the cells; the reverse maps are made again from it.
  cellDependents.clear();
  for (std::uint32_t id = 0; id < lookups.size(); ++id)
    for (auto& list : lookups[id].dependents) list.clear();
  ForEachFormula(*this, [&](std::uint32_t key, FormulaCell& f) {
    std::vector<Dependency> deps;
    deps.reserve(f.deps.size());
    for (Dependency dep : f.deps) {
      switch (dep.kind) {
        case Dependency::Kind::Cell: {
          int row = KeyRow(dep.id), col = KeyCol(dep.id);
          if (!shift.Cell(row, col)) continue;
          dep.id = CellKey(row, col);
          break;
        }
        case Dependency::Kind::Range:
          if (rangeMap[dep.id] == kGone) continue;
          dep.id = rangeMap[dep.id];
          break;
        case Dependency::Kind::Lookup:
          if (lookupGone[dep.id]) continue;
          break;
      }
      if (std::find(deps.begin(), deps.end(), dep) == deps.end()) deps.push_back(dep);
    }
    f.deps = std::move(deps);
    for (const Dependency& dep : f.deps) {
      switch (dep.kind) {
        case Dependency::Kind::Cell: cellDependents[dep.id].push_back(key); break;
        case Dependency::Kind::Range: rangeDependents[dep.id].formulas.push_back(key); break;
        case Dependency::Kind::Lookup: lookups[dep.id].dependents[dep.slot].push_back(key); break;
      }
    }
    return true;
  });

  std::vector<std::uint32_t> moved;
  moved.reserve(changed.size());
  for (std::uint32_t key : changed) {
    int row = KeyRow(key), col = KeyCol(key);
    if (shift.Cell(row, col)) moved.push_back(CellKey(row, col));
  }
  RecalculateChanged(moved);
  return true;
}

}  // namespace lf
