#pragma once
// Who read what: for every cell, range and lookup key, the formulas that read it at their last evaluation,
// the exact-match indexes the lookups go through, and the queues of the calculation that is running. The
// evaluator records into it; the sheet's calculation driver walks it to find what a change dirties.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sheet/cell_reference.h"
#include "platform/sheet/formula/cell_store.h"
#include "util/small_list.h"

namespace lf {

// An exact-match index over one lookup range's first column (VLOOKUP) or first row (HLOOKUP): each key
// has a slot with the positions holding it, ascending, and the formulas that looked it up, so the first
// match and the effect of a change each cost one hash look-up.
struct LookupIndex {
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
  CellRange span;  // the key column (or row) only
  bool byRow = false;  // HLOOKUP: the span is one row, positions are columns
  bool built = false;
  bool keyFormulasPending = false;  // a formula in the span is dirty: evaluate those before looking up
  std::vector<std::uint32_t> slotAt;  // per position in the span, its key's slot
  std::vector<std::uint32_t> keyFormulas;  // the formula cells in the span, as of the last full pass
  std::unordered_map<std::string, std::uint32_t> slots;
  std::vector<SmallList<int, 2>> positions;            // per slot
  std::vector<FormulaKeys> dependents;                 // per slot

  std::uint32_t Slot(const std::string& key) {
    auto [it, added] = slots.try_emplace(key, static_cast<std::uint32_t>(positions.size()));
    if (added) {
      positions.emplace_back();
      dependents.emplace_back();
    }
    return it->second;
  }
};

struct RangeDependents {
  CellRange range;
  FormulaKeys formulas;
};

// A range as a map key; `flag` tells apart two uses of one range.
inline std::uint64_t PackRange(const CellRange& r, bool flag = false) {
  return (static_cast<std::uint64_t>(r.firstRow) << 40) | (static_cast<std::uint64_t>(r.lastRow) << 24) |
         (static_cast<std::uint64_t>(r.firstCol) << 15) | (static_cast<std::uint64_t>(r.lastCol) << 1) |
         (flag ? 1u : 0u);
}

struct DependencyGraph {
  std::unordered_map<std::uint32_t, FormulaKeys> cellDependents;
  std::vector<RangeDependents> rangeDependents;
  std::unordered_map<std::uint64_t, std::uint32_t> rangeIds;
  std::vector<LookupIndex> lookups;
  std::unordered_map<std::uint64_t, std::uint32_t> lookupIds;
  std::array<std::vector<std::uint32_t>, kSheetCols + 1> lookupsByCol;  // indexes whose span has the col
  std::uint64_t evaluations = 0;
  std::vector<std::uint32_t>* calcWork = nullptr;  // the formulas queued by the running calculation
  std::vector<std::uint32_t>* cycleCandidates = nullptr;  // formulas whose reads changed in this change

  // The range's id, numbered on first use.
  std::uint32_t RangeId(const CellRange& r);
  // The id of the index over a lookup's key column (or row, `byRow`), made empty on first use. Every
  // exact lookup asks, so the usual answer stays inline.
  std::uint32_t LookupIndexFor(const CellRange& span, bool byRow) {
    auto it = lookupIds.find(PackRange(span, byRow));
    return it != lookupIds.end() ? it->second : AddLookupIndex(span, byRow);
  }
  // Takes the formula out of the lists of what it read, and forgets what it read.
  void RemoveDependencies(std::uint32_t formulaKey, FormulaCell& formula);
  // Forgets every range, index and reader; the formulas' own lists are the store's to clear.
  void ForgetReaders();

 private:
  std::uint32_t AddLookupIndex(const CellRange& span, bool byRow);
};

}  // namespace lf
