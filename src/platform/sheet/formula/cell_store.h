#pragma once
// The cells formulas are evaluated over: what one cell holds (its value, its formula with what that read at
// its last evaluation) and the sparse store of them, in pages of rows per column. The sheet's model builds
// on it (formats, sizes, labels, notices); the evaluator reads and writes cells through it alone.

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sheet/cell_reference.h"
#include "platform/sheet/formula/formula.h"
#include "util/small_list.h"

namespace lf {

// A cell's key in maps: row * 256 + (col - 1), so that keys ascend in row, then column order.
inline std::uint32_t CellKey(int row, int col) {
  return static_cast<std::uint32_t>(row) * kSheetCols + static_cast<std::uint32_t>(col - 1);
}
inline int KeyRow(std::uint32_t key) { return static_cast<int>(key / kSheetCols); }
inline int KeyCol(std::uint32_t key) { return static_cast<int>(key % kSheetCols) + 1; }

enum class CalcState : std::uint8_t { Clean, Dirty, Computing, Pending };

// What one formula read when it was last evaluated; the dependency graph's reverse maps point back at it.
struct Dependency {
  enum class Kind : std::uint8_t { Cell, Range, Lookup } kind;
  std::uint32_t id;        // cell key, range id or lookup index id
  std::uint32_t slot = 0;  // the lookup key's slot in its index, for Kind::Lookup
  bool operator==(const Dependency&) const = default;
};

// The formulas (their cell keys) that read one cell, range or lookup key.
using FormulaKeys = SmallList<std::uint32_t, 4>;
// What one formula read: a handful, mostly.
using Dependencies = SmallList<Dependency, 4>;

struct FormulaCell {
  // Counted in the owning store's formulaCells for as long as it lives, however it leaves its cell.
  explicit FormulaCell(std::size_t& liveCount) : live(liveCount) { ++live; }
  ~FormulaCell() { --live; }
  FormulaCell(const FormulaCell&) = delete;
  FormulaCell& operator=(const FormulaCell&) = delete;

  std::size_t& live;
  std::string text;  // as set, with its leading "="
  CompiledFormula compiled;
  CalcState state = CalcState::Dirty;
  Dependencies deps;
  // While a calculation runs: the order in which evaluation reached the formula, the earliest formula
  // still being evaluated that it reaches, and whether it belongs to a group not yet closed.
  std::uint32_t order = 0, low = 0;
  bool onStack = false;
  // What inserting and deleting lines asks of the formula's tree, found once (kTraits* bits).
  static constexpr std::uint8_t kTraitsKnown = 1, kReadsNames = 2, kReadsPositions = 4;
  std::uint8_t traits = 0;
};

struct Cell {
  std::string text;  // a text value, or a formula's text result
  double number = 0;
  std::unique_ptr<FormulaCell> formula;
  std::uint32_t format = 0;  // the model's number for the cell's format; 0 the standard one
  CellType type = CellType::Empty;
  CellError error = CellError::None;

  bool HasContent() const { return type != CellType::Empty || formula != nullptr; }
  bool Occupied() const { return HasContent() || format != 0; }
  void ClearValue() {
    text.clear();
    text.shrink_to_fit();
    number = 0;
    type = CellType::Empty;
    error = CellError::None;
  }
};

struct CellStore {
  static constexpr int kPageShift = 8;
  static constexpr int kPageRows = 1 << kPageShift;
  static constexpr int kPages = (kSheetRows + kPageRows - 1) / kPageRows;
  struct Page {
    std::array<Cell, kPageRows> cells;
  };
  struct Column {
    std::array<std::unique_ptr<Page>, kPages> pages;
  };

  CellStore() = default;
  // The formulas count themselves in formulaCells by its address: a store stays where it was made.
  CellStore(const CellStore&) = delete;
  CellStore& operator=(const CellStore&) = delete;

  // Before columns, so that it outlives the formulas stored there.
  std::size_t formulaCells = 0;
  std::array<std::unique_ptr<Column>, kSheetCols + 1> columns;

  const Cell* Find(int row, int col) const {
    const Column* column = columns[static_cast<std::size_t>(col)].get();
    if (!column) return nullptr;
    const Page* page = column->pages[static_cast<std::size_t>((row - 1) >> kPageShift)].get();
    return page ? &page->cells[static_cast<std::size_t>((row - 1) & (kPageRows - 1))] : nullptr;
  }
  Cell* Find(int row, int col) { return const_cast<Cell*>(static_cast<const CellStore*>(this)->Find(row, col)); }
  Cell& Get(int row, int col) {
    auto& column = columns[static_cast<std::size_t>(col)];
    if (!column) column = std::make_unique<Column>();
    auto& page = column->pages[static_cast<std::size_t>((row - 1) >> kPageShift)];
    if (!page) page = std::make_unique<Page>();
    return page->cells[static_cast<std::size_t>((row - 1) & (kPageRows - 1))];
  }
  // Visits the cells stored in a range, column by column and down each column, skipping pages never
  // made, until visit(row, col, cell) returns false; false then. The visitor may change cells but must
  // not drop pages.
  template <class Visit>
  bool ForEachStored(const CellRange& r, Visit&& visit) const {
    return WalkStored(*this, r, visit);
  }
  template <class Visit>
  bool ForEachStored(const CellRange& r, Visit&& visit) {
    return WalkStored(*this, r, visit);
  }
  // Every stored cell, column by column and down each column, as visit(row, col, cell).
  template <class Visit>
  void ForEachStored(Visit&& visit) {
    for (int col = 1; col <= kSheetCols; ++col) {
      auto& column = columns[static_cast<std::size_t>(col)];
      if (!column) continue;
      for (int p = 0; p < kPages; ++p) {
        auto& page = column->pages[static_cast<std::size_t>(p)];
        if (!page) continue;
        for (int i = 0; i < kPageRows; ++i) visit(p * kPageRows + i + 1, col, page->cells[static_cast<std::size_t>(i)]);
      }
    }
  }
  static CellRange WholeSheet() { return CellRange{1, 1, kSheetRows, kSheetCols}; }

 private:
  template <class Self, class Visit>
  static bool WalkStored(Self& self, const CellRange& r, Visit& visit) {
    assert(ValidCell(r.firstRow, r.firstCol) && ValidCell(r.lastRow, r.lastCol));
    assert(r.firstRow <= r.lastRow && r.firstCol <= r.lastCol);
    for (int col = r.firstCol; col <= r.lastCol; ++col) {
      auto* column = self.columns[static_cast<std::size_t>(col)].get();
      if (!column) continue;
      for (int p = (r.firstRow - 1) >> kPageShift; p <= (r.lastRow - 1) >> kPageShift; ++p) {
        auto* page = column->pages[static_cast<std::size_t>(p)].get();
        if (!page) continue;
        const int from = std::max(r.firstRow, p * kPageRows + 1), to = std::min(r.lastRow, (p + 1) * kPageRows);
        for (int row = from; row <= to; ++row)
          if (!visit(row, col, page->cells[static_cast<std::size_t>((row - 1) & (kPageRows - 1))])) return false;
      }
    }
    return true;
  }
};

}  // namespace lf
