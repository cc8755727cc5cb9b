// The lookup functions. An exact VLOOKUP or HLOOKUP finds its key through the range's index (one hash
// look-up) and depends on that key only, so that changing one word of a long table recomputes only the
// formulas that look that word up.

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/sheet/formula/function_bodies.h"

namespace lf::functions {

namespace {

// Where in a key column (or row) a search found its key: at `position` (0-based), nowhere, or on a cycle
// through the key cells.
struct KeyPosition {
  enum class Outcome : std::uint8_t { Found, Missing, Cycle };
  Outcome outcome = Outcome::Missing;
  int position = 0;

  static KeyPosition At(int position) { return {Outcome::Found, position}; }
  static KeyPosition Missing() { return {}; }
  static KeyPosition Cycle() { return {Outcome::Cycle, 0}; }
  // The search's result as a formula's error value; nullopt when found.
  std::optional<Value> Failure() const {
    switch (outcome) {
      case Outcome::Found: return std::nullopt;
      case Outcome::Missing: return Value::Err(CellError::NA);
      case Outcome::Cycle: return Value::Err(kCircularError);
    }
    return std::nullopt;
  }
};

// Brings the index up to date; false when aborted or when a key cell is part of a cycle.
bool BuildIndex(Evaluator& ev, std::uint32_t id) {
  const CellStore& cells = ev.cells();
  LookupIndex& index = ev.graph().lookups[id];
  if (index.built && !index.keyFormulasPending) {
    // Up to date; a key formula still in an open group makes this lookup part of that group.
    for (std::uint32_t key : index.keyFormulas) {
      const Cell* cell = cells.Find(KeyRow(key), KeyCol(key));
      if (!cell || !cell->formula) continue;
      if (cell->formula->state == CalcState::Computing) {
        ev.Reaches(cell->formula->order);
        return false;
      }
      if (cell->formula->onStack) ev.Reaches(cell->formula->order);
    }
    return true;
  }
  const CellRange span = index.span;
  std::vector<std::uint32_t> keyFormulas;
  bool circular = false;
  const bool done = cells.ForEachStored(span, [&](int row, int col, const Cell& cell) {
    if (!cell.formula) return true;
    keyFormulas.push_back(CellKey(row, col));
    return ev.EnsureClean(row, col, circular);
  });
  if (!done) return false;
  // Evaluating key formulas may have added indexes: take the reference again.
  LookupIndex& fresh = ev.graph().lookups[id];
  fresh.keyFormulas = std::move(keyFormulas);
  if (circular) return false;
  fresh.keyFormulasPending = false;
  if (!fresh.built) {
    const int count = fresh.byRow ? span.Cols() : span.Rows();
    fresh.slotAt.assign(static_cast<std::size_t>(count), LookupIndex::kNoSlot);
    fresh.slots.reserve(static_cast<std::size_t>(count));
    for (int pos = 0; pos < count; ++pos) {
      const Cell* cell = fresh.byRow ? cells.Find(span.firstRow, span.firstCol + pos) : cells.Find(span.firstRow + pos, span.firstCol);
      if (!cell || cell->type == CellType::Empty || cell->type == CellType::Error) continue;
      const std::uint32_t slot = fresh.Slot(LookupKeyOf(cell));
      fresh.positions[slot].push_back(pos);
      fresh.slotAt[static_cast<std::size_t>(pos)] = slot;
    }
    fresh.built = true;
  }
  return true;
}

// The first position whose key equals the one sought, case ignored, through the span's index. Missing
// also when aborted.
KeyPosition ExactPosition(Evaluator& ev, const CellRange& span, bool byRow, const Value& key) {
  const std::string k = LookupKeyOf(key);
  const std::uint32_t id = ev.graph().LookupIndexFor(span, byRow);
  const bool built = BuildIndex(ev, id);
  if (ev.aborted()) return KeyPosition::Missing();
  // Registered even for an empty key, which finds nothing, and for a key column caught in a cycle:
  // the formulas in the key column still concern the lookup.
  LookupIndex& index = ev.graph().lookups[id];
  const std::uint32_t slot = index.Slot(k);
  ev.AddDep(Dependency::Kind::Lookup, id, slot);
  if (!built) return KeyPosition::Cycle();
  if (k.empty() || index.positions[slot].empty()) return KeyPosition::Missing();
  return KeyPosition::At(index.positions[slot].front());
}

// The last position whose key is not greater than the one sought, among keys of the same kind.
KeyPosition Approximate(Evaluator& ev, const CellRange& span, bool byRow, const Value& key) {
  const int count = byRow ? span.Cols() : span.Rows();
  // Reading the span first brings its formulas up to date and records the dependency on all of it.
  bool circular = false;
  ev.ForRange(span, [&](const Value& cell) {
    if (cell.kind == Value::Kind::Error && cell.error == kCircularError) circular = true;
    return true;
  });
  if (ev.aborted()) return KeyPosition::Missing();
  if (circular) return KeyPosition::Cycle();
  const CellStore& s = ev.cells();
  // Binary search as worksheets do, over the cells of the key's kind.
  int lo = 0, hi = count - 1, found = -1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    int m = mid;
    Value probe;
    // Skip empty and other-kind cells downwards.
    while (m >= lo) {
      probe = FromCell(byRow ? s.Find(span.firstRow, span.firstCol + m) : s.Find(span.firstRow + m, span.firstCol));
      if (probe.kind != Value::Kind::Empty && (probe.kind == key.kind || key.kind == Value::Kind::Empty)) break;
      --m;
    }
    if (m < lo) {
      lo = mid + 1;
      continue;
    }
    const int c = CompareValues(probe, key);
    if (c <= 0) {
      found = m;
      lo = mid + 1;
    } else {
      hi = m - 1;
    }
  }
  return found < 0 ? KeyPosition::Missing() : KeyPosition::At(found);
}

// VLOOKUP and HLOOKUP. Without a fourth argument (or with FALSE) the first exact match, case ignored;
// with TRUE the last key not greater than the one sought, in a table sorted ascending.
Value TableLookup(Evaluator& ev, const FormulaNode& call, bool byRow) {
  Value key = ev.ArgValue(call, 0);
  if (ev.aborted()) return {};
  if (key.IsError()) return key;
  Value table = ev.Eval(ev.Arg(call, 1));
  if (ev.aborted()) return {};
  if (table.IsError()) return table;
  if (table.kind != Value::Kind::Range) return Value::Err(CellError::Value);
  CellError e = CellError::None;
  auto offset = ev.ArgNumber(call, 2, e);
  if (!offset) return Value::Err(e);
  bool approximate = false;
  if (call.argc > 3) {
    auto b = ToBool(ev.ArgValue(call, 3), e);
    if (!b) return Value::Err(e);
    approximate = *b;
  }
  const CellRange& r = table.range;
  const double n = std::floor(*offset);
  if (n < 1) return Value::Err(CellError::Value);
  if (n > (byRow ? r.Rows() : r.Cols())) return Value::Err(CellError::Ref);
  CellRange span = byRow ? CellRange{r.firstRow, r.firstCol, r.firstRow, r.lastCol}
                         : CellRange{r.firstRow, r.firstCol, r.lastRow, r.firstCol};
  const KeyPosition found = approximate ? Approximate(ev, span, byRow, key) : ExactPosition(ev, span, byRow, key);
  if (ev.aborted()) return {};
  if (auto failure = found.Failure()) return *failure;
  assert(found.position >= 0 && found.position < (byRow ? span.Cols() : span.Rows()));
  const int step = static_cast<int>(n) - 1;
  return byRow ? ev.ReadCell(r.firstRow + step, r.firstCol + found.position)
               : ev.ReadCell(r.firstRow + found.position, r.firstCol + step);
}

}  // namespace

Value VLookup(Evaluator& ev, const FormulaNode& call) { return TableLookup(ev, call, false); }
Value HLookup(Evaluator& ev, const FormulaNode& call) { return TableLookup(ev, call, true); }

// MATCH(key, range, type): type 0 the first exact match (case ignored), 1 (default) the last not
// greater in ascending order, -1 the last not smaller in descending order.
Value Match(Evaluator& ev, const FormulaNode& call) {
  Value key = ev.ArgValue(call, 0);
  if (ev.aborted()) return {};
  if (key.IsError()) return key;
  Value table = ev.Eval(ev.Arg(call, 1));
  if (table.IsError()) return table;
  if (table.kind != Value::Kind::Range || (table.range.Rows() > 1 && table.range.Cols() > 1))
    return Value::Err(CellError::NA);
  CellError e = CellError::None;
  double type = 1;
  if (call.argc > 2) {
    auto t = ev.ArgNumber(call, 2, e);
    if (!t) return Value::Err(e);
    type = *t;
  }
  const CellRange& r = table.range;
  const bool byRow = r.Rows() == 1 && r.Cols() > 1;
  const int count = byRow ? r.Cols() : r.Rows();
  if (type == 0) {
    const KeyPosition found = ExactPosition(ev, r, byRow, key);
    if (ev.aborted()) return {};
    if (auto failure = found.Failure()) return *failure;
    return Value::Num(found.position + 1);
  }
  const CellStore& s = ev.cells();
  auto cellAt = [&](int i) { return byRow ? s.Find(r.firstRow, r.firstCol + i) : s.Find(r.firstRow + i, r.firstCol); };
  // Every cell is brought up to date first, so that the search reads current values and a cycle
  // through the range is found however far the search goes.
  bool circular = false;
  ev.AddDep(Dependency::Kind::Range, ev.graph().RangeId(r));
  for (int i = 0; i < count; ++i) {
    const int row = byRow ? r.firstRow : r.firstRow + i, col = byRow ? r.firstCol + i : r.firstCol;
    if (!ev.EnsureClean(row, col, circular)) return {};
  }
  if (circular) return Value::Err(kCircularError);
  int found = -1;
  for (int i = 0; i < count; ++i) {
    const Value v = FromCell(cellAt(i));
    if (v.kind == Value::Kind::Empty || v.kind != key.kind) continue;
    const int c = CompareValues(v, key);
    if (type > 0 ? c <= 0 : c >= 0) found = i;
    else break;
  }
  if (found < 0) return Value::Err(CellError::NA);
  return Value::Num(found + 1);
}

Value Index(Evaluator& ev, const FormulaNode& call) {
  Value table = ev.Eval(ev.Arg(call, 0));
  if (ev.aborted()) return {};
  if (table.IsError()) return table;
  if (table.kind != Value::Kind::Range) return Value::Err(CellError::Value);
  CellError e = CellError::None;
  auto row = ev.ArgNumber(call, 1, e);
  if (!row) return Value::Err(e);
  double col = 1;
  if (call.argc > 2) {
    auto c = ev.ArgNumber(call, 2, e);
    if (!c) return Value::Err(e);
    col = *c;
  }
  const CellRange& r = table.range;
  double rr = std::floor(*row), cc = std::floor(col);
  if (r.Rows() == 1 && call.argc == 2) std::swap(rr, cc);  // INDEX(A1:E1, 3) is the third column
  if (rr < 1 || cc < 1 || rr > r.Rows() || cc > r.Cols()) return Value::Err(CellError::Ref);
  return ev.ReadCell(r.firstRow + static_cast<int>(rr) - 1, r.firstCol + static_cast<int>(cc) - 1);
}

}  // namespace lf::functions
