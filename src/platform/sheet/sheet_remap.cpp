// Inserting and deleting lines in a calculated sheet without recalculating all of it.
//
// What each formula read at its last evaluation (cells, ranges, lookup keys) and the lookup indexes are
// moved along with the cells. A formula is evaluated again only when the shift may change its value: it
// read a cell that was deleted, or one that moved without a reference of its own following it (other
// than the word a lookup found on the line of its key), a range whose cells did not all move together,
// a lookup whose first match was deleted or whose position it returns, a range whose shape changed
// where the shape matters, or a defined name. The formulas that depend on those follow as on any change.

#include <algorithm>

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

  bool MayChange(FormulaCell& f) {
    const CompiledFormula& c = f.compiled;
    if (!(f.traits & FormulaCell::kTraitsKnown)) f.traits = TraitsOf(c);
    if (f.traits & FormulaCell::kReadsNames) return true;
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
      // A lookup table given as a range: only its other dimension matters to the formula, its length
      // is the lookup index's business.
      const int table = LookupTable(c, k);
      if ((table == 1 && sameCols) || (table == 2 && sameRows)) continue;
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
            if (!Along(shift_, index) || (f.traits & FormulaCell::kReadsPositions)) return true;
            if (shift_.count < 0 && DeletedKey(dep.id, dep.slot)) return true;
          }
          break;
        }
      }
    }
    return false;
  }

 private:
  static std::uint8_t TraitsOf(const CompiledFormula& c) {
    std::uint8_t traits = FormulaCell::kTraitsKnown;
    for (const FormulaNode& node : c.nodes) {
      if (node.op == Op::Name) traits |= FormulaCell::kReadsNames;
      if (node.op == Op::Call && node.fn == Fn::Match) traits |= FormulaCell::kReadsPositions;
    }
    return traits;
  }

  // 1 when the reference is the table of a VLOOKUP, 2 of an HLOOKUP, else 0.
  static int LookupTable(const CompiledFormula& c, std::size_t ref) {
    for (const FormulaNode& node : c.nodes) {
      if (node.op != Op::Call || (node.fn != Fn::VLookup && node.fn != Fn::HLookup) || node.argc < 2) continue;
      const FormulaNode& table = c.nodes[c.args[node.a + 1]];
      if (table.op == Op::Range && table.a == ref) return node.fn == Fn::VLookup ? 1 : 2;
    }
    return 0;
  }

  // Whether the cell lies on a line whose key a lookup of the formula looked up, so that it moves with
  // the key: the lookup finds it again where it went (a lookup whose match the shift may change has
  // already made the formula one to evaluate again).
  bool FoundByLookup(const FormulaCell& f, std::uint32_t cell) const {
    if (!shift_.Whole()) return false;
    for (const Dependency& dep : f.deps) {
      if (dep.kind != Dependency::Kind::Lookup) continue;
      const LookupIndex& index = s_.lookups[dep.id];
      if (!Along(shift_, index)) continue;
      const Reach reach = ReachOf(shift_, index.span);
      if (reach != Reach::Rigid && reach != Reach::Straddled) continue;
      const int pos = LineOf(shift_, KeyRow(cell), KeyCol(cell)) - SpanFirstLine(index);
      if (pos >= 0 && pos < static_cast<int>(index.slotAt.size()) && index.slotAt[static_cast<std::size_t>(pos)] == dep.slot)
        return true;
    }
    return false;
  }

  // Whether one of the deleted lines holds the key: its first match may be gone.
  bool DeletedKey(std::uint32_t id, std::uint32_t slot) {
    auto [it, added] = deletedSlots_.try_emplace(id);
    if (added) {
      const LookupIndex& index = s_.lookups[id];
      const int first = SpanFirstLine(index);
      const int from = std::max(shift_.at, first);
      const int to = std::min(shift_.LastDeleted(), first + static_cast<int>(index.slotAt.size()) - 1);
      for (int line = from; line <= to; ++line)
        if (const std::uint32_t s = index.slotAt[static_cast<std::size_t>(line - first)]; s != LookupIndex::kNoSlot)
          it->second.push_back(s);
    }
    return std::find(it->second.begin(), it->second.end(), slot) != it->second.end();
  }

  const Sheet::Impl& s_;
  const LineShift& shift_;
  std::vector<std::uint32_t> literal_;
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> deletedSlots_;  // per lookup index
};

// Rewrites each element in place with `follow`, dropping those it says are gone.
template <class List, class Follow>
void FollowEach(List& items, Follow&& follow) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto item = items[i];
    if (follow(item)) items[kept++] = item;
  }
  items.resize(kept);
}

template <class Visit>
void ForEachFormula(Sheet::Impl& s, Visit&& visit) {
  if (s.formulaCells == 0) return;
  s.ForEachStored([&](int row, int col, Cell& cell) {
    if (cell.formula) visit(CellKey(row, col), *cell.formula);
  });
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
    if (f.state != CalcState::Clean) clean = false;
    else if (check.MayChange(f)) changed.push_back(key);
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
    FollowEach(index.keyFormulas, [&](std::uint32_t& key) {
      int row = KeyRow(key), col = KeyCol(key);
      if (!shift.Cell(row, col)) return false;
      key = CellKey(row, col);
      return true;
    });
  }
  lookupIds = std::move(movedLookupIds);
  for (auto& list : lookupsByCol) list.clear();
  for (const auto& [packed, id] : lookupIds) {
    const CellRange& span = lookups[id].span;
    for (int col = span.firstCol; col <= span.lastCol; ++col) lookupsByCol[static_cast<std::size_t>(col)].push_back(id);
  }

  // Where a formula went; kGone when it was deleted.
  constexpr std::uint32_t kGone = 0xFFFFFFFFu;
  const auto movedKey = [&](std::uint32_t key) {
    int row = KeyRow(key), col = KeyCol(key);
    return shift.Cell(row, col) ? CellKey(row, col) : kGone;
  };
  const auto moveFormulas = [&](auto& formulas) {
    FollowEach(formulas, [&](std::uint32_t& key) {
      key = movedKey(key);
      return key != kGone;
    });
  };

  // Ranges move as the formulas' references to them do; two that become one share an id.
  std::vector<std::uint32_t> rangeMap(rangeDependents.size(), kGone);
  std::vector<RangeDependents> ranges;
  std::unordered_map<std::uint64_t, std::uint32_t> movedRangeIds;
  bool merged = false;
  for (std::uint32_t id = 0; id < rangeDependents.size(); ++id) {
    RangeDependents& old = rangeDependents[id];
    if (!shift.Range(old.range)) continue;
    moveFormulas(old.formulas);
    auto [it, added] = movedRangeIds.try_emplace(PackRange(old.range), static_cast<std::uint32_t>(ranges.size()));
    if (added) {
      ranges.push_back(std::move(old));
    } else {
      auto& into = ranges[it->second].formulas;
      for (std::uint32_t key : old.formulas)
        if (std::find(into.begin(), into.end(), key) == into.end()) into.push_back(key);
      merged = true;
    }
    rangeMap[id] = it->second;
  }
  rangeDependents = std::move(ranges);
  rangeIds = std::move(movedRangeIds);

  // The reverse maps keep their lists, moved to the cells' new keys.
  for (std::uint32_t id = 0; id < lookups.size(); ++id)
    if (!lookupGone[id])
      for (auto& list : lookups[id].dependents) moveFormulas(list);
  // Their nodes are handed over, rekeyed, rather than made anew.
  std::unordered_map<std::uint32_t, FormulaKeys> movedCells;
  movedCells.reserve(cellDependents.size());
  while (!cellDependents.empty()) {
    auto node = cellDependents.extract(cellDependents.begin());
    const std::uint32_t to = movedKey(node.key());
    if (to == kGone) continue;
    moveFormulas(node.mapped());
    if (node.mapped().empty()) continue;
    node.key() = to;
    movedCells.insert(std::move(node));
  }
  cellDependents = std::move(movedCells);

  // And what each formula read, the same way.
  ForEachFormula(*this, [&](std::uint32_t, FormulaCell& f) {
    FollowEach(f.deps, [&](Dependency& dep) {
      switch (dep.kind) {
        case Dependency::Kind::Cell: dep.id = movedKey(dep.id); return dep.id != kGone;
        case Dependency::Kind::Range: dep.id = rangeMap[dep.id]; return dep.id != kGone;
        case Dependency::Kind::Lookup: return !lookupGone[dep.id];
      }
      return true;
    });
    if (merged)
      for (std::size_t i = 1; i < f.deps.size(); ++i)
        if (std::find(f.deps.begin(), f.deps.begin() + static_cast<std::ptrdiff_t>(i), f.deps[i]) != f.deps.begin() + static_cast<std::ptrdiff_t>(i))
          f.deps.erase(f.deps.begin() + static_cast<std::ptrdiff_t>(i--));
  });

  std::vector<std::uint32_t> moved = changed;
  moveFormulas(moved);
  RecalculateChanged(moved);
  return true;
}

}  // namespace lf
