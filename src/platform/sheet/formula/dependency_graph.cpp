/*
 * Keeps the lists that lead from a cell, range or lookup key back to the formulas that read it.
 * Range and index ids are positions in their vectors, so single entries are not removed: the ids
 * held in formulas' dependencies would shift. The evaluator calls RemoveDependencies before it
 * records a formula's new reads.
 */
#include "platform/sheet/formula/dependency_graph.h"

#include <algorithm>

namespace lf {

namespace {

// The last entry fills the gap, so the order of a list means nothing. Removing one entry is enough
// because the evaluator records each dependency once per formula.
void EraseOne(FormulaKeys& list, std::uint32_t value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) {
    *it = list.back();
    list.pop_back();
  }
}

}  // namespace

std::uint32_t DependencyGraph::RangeId(const CellRange& r) {
  const std::uint64_t packed = PackRange(r);
  auto it = rangeIds.find(packed);
  if (it != rangeIds.end()) return it->second;
  const auto id = static_cast<std::uint32_t>(rangeDependents.size());
  rangeDependents.push_back({r, {}});
  rangeIds.emplace(packed, id);
  return id;
}

// LookupIndexFor calls this only after finding no index for the span and direction.
std::uint32_t DependencyGraph::AddLookupIndex(const CellRange& span, bool byRow) {
  const std::uint64_t packed = PackRange(span, byRow);
  const auto id = static_cast<std::uint32_t>(lookups.size());
  LookupIndex index;
  index.span = span;
  index.byRow = byRow;
  lookups.push_back(std::move(index));
  lookupIds.emplace(packed, id);
  for (int col = span.firstCol; col <= span.lastCol; ++col) lookupsByCol[static_cast<std::size_t>(col)].push_back(id);
  return id;
}

void DependencyGraph::RemoveDependencies(std::uint32_t formulaKey, FormulaCell& formula) {
  for (const Dependency& dep : formula.deps) {
    switch (dep.kind) {
      case Dependency::Kind::Cell: {
        auto it = cellDependents.find(dep.id);
        if (it != cellDependents.end()) {
          EraseOne(it->second, formulaKey);
          if (it->second.empty()) cellDependents.erase(it);
        }
        break;
      }
      case Dependency::Kind::Range:
        // ForgetReaders leaves the formulas' own lists alone, so an id may lie past the end here.
        if (dep.id < rangeDependents.size()) EraseOne(rangeDependents[dep.id].formulas, formulaKey);
        break;
      case Dependency::Kind::Lookup:
        if (dep.id < lookups.size() && dep.slot < lookups[dep.id].dependents.size())
          EraseOne(lookups[dep.id].dependents[dep.slot], formulaKey);
        break;
    }
  }
  formula.deps.clear();
}

void DependencyGraph::ForgetReaders() {
  cellDependents.clear();
  rangeDependents.clear();
  rangeIds.clear();
  lookups.clear();
  lookupIds.clear();
  for (auto& list : lookupsByCol) list.clear();
}

}  // namespace lf
