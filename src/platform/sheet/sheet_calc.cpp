// Dependency tracking and the calculation driver (the records themselves: formula/dependency_graph.h).
//
// Each formula records, when it is evaluated, what it read: single cells, whole ranges (SUM and the like)
// and lookup keys (VLOOKUP and HLOOKUP through an index). A change then dirties exactly the formulas that
// read the changed cell, transitively, and only those are evaluated again. A lookup depends on its key in
// the range's index, not on the whole range, so changing one word of a 16,384-row table recomputes only the
// formulas that look that word up. The evaluator (formula/evaluator.cpp) does the evaluating.

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "platform/sheet/formula/evaluator.h"
#include "platform/sheet/sheet_impl.h"

namespace lf {

// ---- dirtying and the calculation driver --------------------------------------------------------------

namespace {

struct Calculation {
  Sheet::Impl& s;
  std::vector<std::uint32_t>& work;

  FormulaCell* FormulaAt(std::uint32_t key) {
    Cell* cell = s.Find(KeyRow(key), KeyCol(key));
    return cell && cell->formula ? cell->formula.get() : nullptr;
  }

  // The formulas that read the cell: by reference, through a range, and, for a formula standing in a
  // lookup index's key column, every lookup through that index (which must evaluate it before it can
  // say where a key is).
  void Dependents(std::uint32_t key, std::vector<std::uint32_t>& out) {
    auto it = s.cellDependents.find(key);
    if (it != s.cellDependents.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    const int row = KeyRow(key), col = KeyCol(key);
    for (const RangeDependents& r : s.rangeDependents)
      if (r.range.Contains(row, col)) out.insert(out.end(), r.formulas.begin(), r.formulas.end());
    const bool formula = FormulaAt(key) != nullptr;
    for (std::uint32_t id : s.lookupsByCol[static_cast<std::size_t>(col)]) {
      LookupIndex& index = s.lookups[id];
      if (!index.span.Contains(row, col)) continue;
      // Also a formula just replaced by a value: the lookups may have been caught in a cycle through it.
      if (!formula && std::find(index.keyFormulas.begin(), index.keyFormulas.end(), key) == index.keyFormulas.end())
        continue;
      index.keyFormulasPending = true;
      for (const auto& slot : index.dependents) out.insert(out.end(), slot.begin(), slot.end());
    }
  }

  // Everything that depends on the changed cell, transitively, becomes dirty and is queued.
  void Propagate(std::uint32_t changed) {
    std::vector<std::uint32_t> queue{changed}, next;
    while (!queue.empty()) {
      const std::uint32_t key = queue.back();
      queue.pop_back();
      next.clear();
      Dependents(key, next);
      for (std::uint32_t dependent : next) {
        FormulaCell* f = FormulaAt(dependent);
        if (!f || f->state != CalcState::Clean) continue;
        f->state = CalcState::Dirty;
        work.push_back(dependent);
        queue.push_back(dependent);
      }
    }
  }

  void MarkDirty(std::uint32_t formulaKey) {
    FormulaCell* f = FormulaAt(formulaKey);
    if (!f || f->state != CalcState::Clean) return;
    f->state = CalcState::Dirty;
    work.push_back(formulaKey);
    Propagate(formulaKey);
  }

  void Run() {
    Evaluator evaluator(s, s, s);
    std::vector<std::uint32_t> stack;
    for (std::size_t i = 0; i < work.size(); ++i) {
      FormulaCell* start = FormulaAt(work[i]);
      if (!start || start->state != CalcState::Dirty) continue;
      stack.assign(1, work[i]);
      while (!stack.empty()) {
        const std::uint32_t key = stack.back();
        FormulaCell* f = FormulaAt(key);
        if (!f || f->state == CalcState::Clean) {
          stack.pop_back();
          continue;
        }
        f->state = CalcState::Dirty;
        if (evaluator.EvaluateTop(key)) {
          stack.pop_back();
          continue;
        }
        // Set aside until its deep precedent is done; meanwhile reading it means a cycle.
        assert(evaluator.need != key);
        FormulaAt(key)->state = CalcState::Pending;
        stack.push_back(evaluator.need);
      }
    }
    work.clear();
  }
};

}  // namespace

void Sheet::Impl::UpdateLookupKey(int row, int col) {
  for (std::uint32_t id : lookupsByCol[static_cast<std::size_t>(col)]) {
    LookupIndex& index = lookups[id];
    if (!index.built || !index.span.Contains(row, col)) continue;
    const Cell* cell = Find(row, col);
    // A dirty formula's key is not known yet; it is updated when the formula is evaluated.
    if (cell && cell->formula && cell->formula->state != CalcState::Clean) continue;
    const int pos = index.byRow ? col - index.span.firstCol : row - index.span.firstRow;
    const std::uint32_t old = index.slotAt[static_cast<std::size_t>(pos)];
    const std::string key = LookupKeyOf(cell);
    const std::uint32_t now = key.empty() ? LookupIndex::kNoSlot : index.Slot(key);
    if (now == old) continue;
    std::vector<std::uint32_t> affected;
    if (old != LookupIndex::kNoSlot) {
      auto& list = index.positions[old];
      list.erase(std::remove(list.begin(), list.end(), pos), list.end());
      affected.insert(affected.end(), index.dependents[old].begin(), index.dependents[old].end());
    }
    if (now != LookupIndex::kNoSlot) {
      auto& list = index.positions[now];
      list.insert(std::lower_bound(list.begin(), list.end(), pos), pos);
      affected.insert(affected.end(), index.dependents[now].begin(), index.dependents[now].end());
    }
    index.slotAt[static_cast<std::size_t>(pos)] = now;
    if (calcWork) {
      Calculation calc{*this, *calcWork};
      for (std::uint32_t formulaKey : affected) calc.MarkDirty(formulaKey);
    }
  }
}

void Sheet::Impl::ForgetDependencies() {
  ForgetReaders();
  if (formulaCells == 0) return;
  ForEachStored(WholeSheet(), [](int, int, Cell& cell) {
    if (cell.formula) {
      cell.formula->deps.clear();
      cell.formula->state = CalcState::Dirty;
    }
    return true;
  });
}

void Sheet::Impl::Restructured() {
  ForgetDependencies();
  if (autoRecalc) RecalculateAll();
  else needsFullRecalc = true;
}

void Sheet::Impl::RecalculateAll() {
  needsFullRecalc = false;
  // Every file read recalculates: a sheet of plain values need not be walked.
  if (formulaCells == 0) return;
  std::vector<std::uint32_t> work;
  work.reserve(formulaCells);
  std::vector<std::pair<int, const Column*>> used;
  for (int col = 1; col <= Sheet::kMaxCols; ++col)
    if (const Column* column = columns[static_cast<std::size_t>(col)].get()) used.emplace_back(col, column);
  // Row order, so that results appear as a reader expects even where evaluation order would not matter.
  std::vector<std::pair<int, const Page*>> pages;
  for (int p = 0; p < kPages; ++p) {
    pages.clear();
    for (const auto& [col, column] : used)
      if (const Page* page = column->pages[static_cast<std::size_t>(p)].get()) pages.emplace_back(col, page);
    for (int i = 0; i < kPageRows; ++i)
      for (const auto& [col, page] : pages) {
        const Cell& cell = page->cells[static_cast<std::size_t>(i)];
        if (cell.formula) {
          cell.formula->state = CalcState::Dirty;
          work.push_back(CellKey(p * kPageRows + i + 1, col));
        }
      }
  }
  auto* saved = calcWork;
  calcWork = &work;
  Calculation{*this, work}.Run();
  calcWork = saved;
}

void Sheet::Impl::CellChanged(int row, int col) {
  if (!autoRecalc) {
    needsFullRecalc = true;
    return;
  }
  if (needsFullRecalc) {
    ForgetDependencies();
    RecalculateAll();
    return;
  }
  std::vector<std::uint32_t> work;
  auto* saved = calcWork;
  calcWork = &work;
  Calculation calc{*this, work};
  const std::uint32_t key = CellKey(row, col);
  const Cell* cell = Find(row, col);
  if (cell && cell->formula) {
    cell->formula->state = CalcState::Dirty;
    work.push_back(key);
  } else {
    UpdateLookupKey(row, col);
  }
  calc.Propagate(key);
  calcWork = saved;
  RecalculateFrom(work);
}

void Sheet::Impl::RecalculateChanged(const std::vector<std::uint32_t>& formulas) {
  std::vector<std::uint32_t> work;
  auto* saved = calcWork;
  calcWork = &work;
  Calculation calc{*this, work};
  for (std::uint32_t key : formulas) calc.MarkDirty(key);
  calcWork = saved;
  RecalculateFrom(work);
}

void Sheet::Impl::RecalculateFrom(std::vector<std::uint32_t>& work) {
  auto* saved = calcWork;
  calcWork = &work;
  Calculation calc{*this, work};
  std::vector<std::uint32_t> candidates;
  auto* savedCandidates = cycleCandidates;
  cycleCandidates = &candidates;
  calc.Run();
  // A formula that closed a cycle through cells already up to date: evaluate the cycle again, all of it
  // dirty, so that the recursion meets the cycle and every cell on it gets the error value.
  cycleCandidates = nullptr;
  for (int round = 0; !candidates.empty() && round < 8; ++round) {
    std::vector<std::uint32_t> found;
    std::vector<std::uint32_t> readers;
    for (std::uint32_t candidate : candidates) {
      // A formula nothing reads closes no cycle; this keeps a column of formulas written one by one linear.
      readers.clear();
      calc.Dependents(candidate, readers);
      if (!readers.empty() && OnCycle(candidate)) found.push_back(candidate);
    }
    candidates.clear();
    if (found.empty()) break;
    for (std::uint32_t f : found) calc.MarkDirty(f);
    cycleCandidates = &candidates;
    calc.Run();
    cycleCandidates = nullptr;
  }
  cycleCandidates = savedCandidates;
  calcWork = saved;
}

// Whether the formula can reach itself through what the formulas read: cells, ranges and lookup key
// columns, as recorded at their last evaluation.
bool Sheet::Impl::OnCycle(std::uint32_t start) {
  std::vector<std::uint32_t> stack;
  std::unordered_set<std::uint32_t> seen;
  auto push = [&](int row, int col) {
    if (!Sheet::ValidCell(row, col)) return false;
    const Cell* cell = Find(row, col);
    if (!cell || !cell->formula) return false;
    const std::uint32_t key = CellKey(row, col);
    if (key == start) return true;
    if (seen.insert(key).second) stack.push_back(key);
    return false;
  };
  auto pushRange = [&](const CellRange& r) {
    const Impl& sheet = *this;
    return !sheet.ForEachStored(r, [&](int row, int col, const Cell& cell) { return !(cell.formula && push(row, col)); });
  };
  const Cell* first = Find(KeyRow(start), KeyCol(start));
  if (!first || !first->formula) return false;
  stack.push_back(start);
  while (!stack.empty()) {
    const std::uint32_t key = stack.back();
    stack.pop_back();
    const Cell* cell = Find(KeyRow(key), KeyCol(key));
    if (!cell || !cell->formula) continue;
    for (const Dependency& dep : cell->formula->deps) {
      switch (dep.kind) {
        case Dependency::Kind::Cell:
          if (push(KeyRow(dep.id), KeyCol(dep.id))) return true;
          break;
        case Dependency::Kind::Range:
          if (dep.id < rangeDependents.size() && pushRange(rangeDependents[dep.id].range)) return true;
          break;
        case Dependency::Kind::Lookup:
          if (dep.id < lookups.size() && pushRange(lookups[dep.id].span)) return true;
          break;
      }
    }
  }
  return false;
}

}  // namespace lf
