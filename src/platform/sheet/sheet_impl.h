#pragma once
// The sheet's private parts, shared by the files of the spreadsheet component (storage, calculation,
// edit operations, facade). Nothing outside src/platform/sheet includes this.

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sheet/formula/formula.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/small_list.h"

namespace lf {

// A cell's key in maps: row * 256 + (col - 1), so that keys ascend in row, then column order.
inline std::uint32_t CellKey(int row, int col) {
  return static_cast<std::uint32_t>(row) * Sheet::kMaxCols + static_cast<std::uint32_t>(col - 1);
}
inline int KeyRow(std::uint32_t key) { return static_cast<int>(key / Sheet::kMaxCols); }
inline int KeyCol(std::uint32_t key) { return static_cast<int>(key % Sheet::kMaxCols) + 1; }

enum class CalcState : std::uint8_t { Clean, Dirty, Computing, Pending };

// What one formula read when it was last evaluated; the reverse maps in Impl point back at it.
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
  // Counted in the owning sheet's formulaCells for as long as it lives, however it leaves its cell.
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
  std::uint32_t format = 0;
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

// Lines (rows or columns) inserted or deleted, across all or part of the other direction: where cells,
// references and ranges go. Edit operations move the cells with it; the calculation moves what it knows.
struct LineShift {
  bool rows;                  // lines are rows (else columns)
  int at, count;              // first line, positive inserted, negative deleted
  int crossFirst, crossLast;  // the other direction's extent the shift applies to

  int MaxLine() const { return rows ? Sheet::kMaxRows : Sheet::kMaxCols; }
  bool Applies(int cross) const { return cross >= crossFirst && cross <= crossLast; }
  bool Whole() const { return crossFirst == 1 && crossLast == (rows ? Sheet::kMaxCols : Sheet::kMaxRows); }
  int LastDeleted() const { return at - count - 1; }
  // Where a line goes: its new index, or 0 when it was deleted or pushed off the sheet.
  int Line(int index) const {
    if (index < at) return index;
    if (count > 0) return index + count <= MaxLine() ? index + count : 0;
    if (index <= LastDeleted()) return 0;
    return index + count;
  }
  // Where a cell goes (the line moves only within the shift's extent); false when it was deleted.
  bool Cell(int& row, int& col) const {
    int& line = rows ? row : col;
    if (!Applies(rows ? col : row)) return true;
    line = Line(line);
    return line != 0;
  }
  // The two ends of a span of lines, which shrinks around deleted lines and grows over inserted ones; a
  // span at the sheet's far edge stays there. False when nothing of it is left.
  bool Span(int& first, int& last) const {
    if (count > 0) {
      if (first >= at) first += count;
      if (last >= at) last = std::min(last + count, MaxLine());
      return first <= MaxLine();
    }
    const int end = LastDeleted();
    const int newFirst = first < at ? first : (first > end ? first + count : at);
    const int newLast = last < at ? last : (last > end ? last + count : at - 1);
    if (newLast < newFirst) return false;
    first = newFirst;
    last = newLast;
    return true;
  }
  // A formula's reference: a cell follows its cell; a range follows when it lies wholly within the
  // shift's extent, else it stays. False when the reference was deleted.
  bool Reference(CellRef& first, CellRef& last, bool isRange) const {
    if (!isRange) {
      const bool kept = Cell(first.row, first.col);
      last = first;
      return kept;
    }
    const int crossA = rows ? std::min(first.col, last.col) : std::min(first.row, last.row);
    const int crossB = rows ? std::max(first.col, last.col) : std::max(first.row, last.row);
    if (crossA < crossFirst || crossB > crossLast) return true;  // only partly in the shift
    int& a = rows ? first.row : first.col;
    int& b = rows ? last.row : last.col;
    if (a > b) std::swap(a, b);
    return Span(a, b);
  }
  bool Range(CellRange& r) const {
    CellRef first{r.firstRow, r.firstCol, true, true}, last{r.lastRow, r.lastCol, true, true};
    if (!Reference(first, last, true)) return false;
    r = CellRange{first.row, first.col, last.row, last.col};
    return true;
  }
};

struct RangeDependents {
  CellRange range;
  FormulaKeys formulas;
};

struct Sheet::Impl {
  static constexpr int kPageShift = 8;
  static constexpr int kPageRows = 1 << kPageShift;
  static constexpr int kPages = (Sheet::kMaxRows + kPageRows - 1) / kPageRows;
  struct Page {
    std::array<Cell, kPageRows> cells;
  };
  struct Column {
    std::array<std::unique_ptr<Page>, kPages> pages;
  };

  Impl() = default;
  // The formulas count themselves in formulaCells by its address: an Impl stays where it was made.
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // Before columns, so that it outlives the formulas stored there.
  std::size_t formulaCells = 0;
  std::array<std::unique_ptr<Column>, Sheet::kMaxCols + 1> columns;
  std::size_t contentCells = 0;
  mutable int lastRowCache = -1;  // -1 unknown
  mutable int lastColCache = -1;

  std::vector<CellFormat> formats{CellFormat{}};
  int largestFont = CellFont{}.size;  // of any format in the table: rows need more room only above the default
  std::unordered_map<int, int> columnWidths;
  std::unordered_map<int, int> rowHeights;
  std::array<std::string, Sheet::kMaxCols + 1> labels;
  std::vector<std::pair<std::string, CellRange>> names;
  std::optional<CellRange> printArea;
  PageSetup page;
  SheetView view;
  int topRow = 1, leftCol = 1;

  int currentRow = 1, currentCol = 1;
  CellRange selection;
  bool autoRecalc = true;
  bool changed = false;
  std::string fileName;
  ExcelSaveLosses lastExcelLosses;
  ReadLosses lastReadLosses;
  SheetObserver* observer = nullptr;
  const SheetScreen* screen = nullptr;
  std::vector<SheetListener*> listeners;

  // Calculation state.
  std::unordered_map<std::uint32_t, FormulaKeys> cellDependents;
  std::vector<RangeDependents> rangeDependents;
  std::unordered_map<std::uint64_t, std::uint32_t> rangeIds;
  std::vector<LookupIndex> lookups;
  std::unordered_map<std::uint64_t, std::uint32_t> lookupIds;
  std::array<std::vector<std::uint32_t>, Sheet::kMaxCols + 1> lookupsByCol;  // indexes whose span has the col
  std::uint64_t evaluations = 0;
  bool needsFullRecalc = false;                  // changed while automatic recalculation was off
  std::vector<std::uint32_t>* calcWork = nullptr;  // the formulas queued by the running calculation
  std::vector<std::uint32_t>* cycleCandidates = nullptr;  // formulas whose reads changed in this change
  bool OnCycle(std::uint32_t formulaKey);

  std::optional<CellRange> FindName(std::string_view name) const;  // letter case ignored

  const Cell* Find(int row, int col) const {
    const Column* column = columns[static_cast<std::size_t>(col)].get();
    if (!column) return nullptr;
    const Page* page = column->pages[static_cast<std::size_t>((row - 1) >> kPageShift)].get();
    return page ? &page->cells[static_cast<std::size_t>((row - 1) & (kPageRows - 1))] : nullptr;
  }
  Cell* Find(int row, int col) { return const_cast<Cell*>(static_cast<const Impl*>(this)->Find(row, col)); }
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
  static CellRange WholeSheet() { return CellRange{1, 1, Sheet::kMaxRows, Sheet::kMaxCols}; }

  Cell& Get(int row, int col) {
    auto& column = columns[static_cast<std::size_t>(col)];
    if (!column) column = std::make_unique<Column>();
    auto& page = column->pages[static_cast<std::size_t>((row - 1) >> kPageShift)];
    if (!page) page = std::make_unique<Page>();
    return page->cells[static_cast<std::size_t>((row - 1) & (kPageRows - 1))];
  }

  // Every stored cell, column by column and down each column, as visit(row, col, cell).
  template <class Visit>
  void ForEachStored(Visit&& visit) {
    for (int col = 1; col <= Sheet::kMaxCols; ++col) {
      auto& column = columns[static_cast<std::size_t>(col)];
      if (!column) continue;
      for (int p = 0; p < kPages; ++p) {
        auto& page = column->pages[static_cast<std::size_t>(p)];
        if (!page) continue;
        for (int i = 0; i < kPageRows; ++i) visit(p * kPageRows + i + 1, col, page->cells[static_cast<std::size_t>(i)]);
      }
    }
  }

  // Content bookkeeping: call before and after a change of a cell's value or formula.
  void NoteContent(int row, int col, bool had, bool has) {
    if (had == has) return;
    if (has) {
      ++contentCells;
      if (lastRowCache >= 0 && row > lastRowCache) lastRowCache = row;
      if (lastColCache >= 0 && col > lastColCache) lastColCache = col;
    } else {
      --contentCells;
      if (row == lastRowCache) lastRowCache = -1;
      if (col == lastColCache) lastColCache = -1;
    }
  }
  void ComputeExtent() const;

  // Calculation (sheet_calc.cpp, the evaluator in formula/evaluator.cpp).
  void CellChanged(int row, int col);  // after a value or formula was stored by the user
  void RecalculateAll();
  void ForgetDependencies();  // after a change of the sheet's structure, before RecalculateAll
  // After cells moved or names changed: every formula is evaluated again, now or, while automatic
  // recalculation is off, at the next change.
  void Restructured();
  void RemoveDependencies(std::uint32_t formulaKey, FormulaCell& formula);
  // Inserting or deleting lines without recalculating everything (sheet_remap.cpp). Before the cells move:
  // the formulas that may show another value afterwards, as their cell keys; false when what the formulas
  // read cannot be carried over. After the cells moved: what the formulas read and the lookup indexes
  // follow the cells, and only those formulas and what depends on them are evaluated; false when the
  // whole sheet has to be recalculated instead.
  bool FormulasChangedByShift(const LineShift& shift, std::vector<std::uint32_t>& changed);
  bool FollowShift(const LineShift& shift, const std::vector<std::uint32_t>& changed);
  // Evaluates the formulas (clean until now) and what depends on them, finding the cycles they close.
  void RecalculateChanged(const std::vector<std::uint32_t>& formulas);
  void RecalculateFrom(std::vector<std::uint32_t>& work);  // the dirty formulas queued in work
  void UpdateLookupKey(int row, int col);  // the cell's value changed: keep the indexes over it right

  // Stores a plain value (no formula), keeping the format.
  void StoreNumber(int row, int col, double value, CellType type = CellType::Number);
  void StoreText(int row, int col, std::string text);
  void StoreError(int row, int col, CellError error);
  void Clear(int row, int col);
  // Puts a parsed formula in the cell; its value is computed by the caller's recalculation.
  void StoreFormula(int row, int col, std::string text, CompiledFormula compiled);
  // StoreFormula as the user's change: the sheet is changed, what depends on the cell is recalculated and
  // the observer hears of it.
  void EnterFormula(int row, int col, std::string text, CompiledFormula compiled);
  void Touch();  // a change the user made: the sheet is changed

  // Notices to the listeners: raised at once, or held while a bulk write runs (holdDepth > 0), merged
  // with the notices of their kind held before.
  enum class Notice : std::uint8_t {
    Cells, Formats, ColumnWidths, RowHeights, ColumnLabels, View, TopLeft, Selection, ChangedFlag, FileName, Reset
  };
  static constexpr std::size_t kNoticeKinds = 11;
  int holdDepth = 0;
  std::array<std::optional<CellRange>, kNoticeKinds> held;
  // The range of a notice of columns or rows spans the whole sheet the other way.
  void Raise(Notice notice, const CellRange& range = CellRange{1, 1, Sheet::kMaxRows, Sheet::kMaxCols});
  void RaiseColumns(Notice notice, int firstCol, int lastCol) { Raise(notice, {1, firstCol, Sheet::kMaxRows, lastCol}); }
  void RaiseRows(Notice notice, int firstRow, int lastRow) { Raise(notice, {firstRow, 1, lastRow, Sheet::kMaxCols}); }
  void RaiseHeld();  // the held notices, each kind once; a held reset stands for all of them
  // The cell itself, and the whole sheet when the change made formulas evaluate (evaluations counted
  // before the change).
  void NotifyCell(int row, int col, std::uint64_t evaluationsBefore) { NotifyCells({row, col, row, col}, evaluationsBefore); }
  void NotifyCells(const CellRange& range, std::uint64_t evaluationsBefore);
  void NotifyAll();  // every cell's content may differ
  // After cells moved from line `at` on (rows or columns) within the cross extent: their contents and
  // formats, the whole sheet's contents when formulas exist (their references were rewritten), and the
  // sizes and labels of whole lines that moved.
  void NotifyShifted(bool rows, int at, int crossFirst, int crossLast);

 private:
  template <class Self, class Visit>
  static bool WalkStored(Self& self, const CellRange& r, Visit& visit) {
    assert(Sheet::ValidCell(r.firstRow, r.firstCol) && Sheet::ValidCell(r.lastRow, r.lastCol));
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
