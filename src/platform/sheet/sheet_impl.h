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

#include "platform/sheet/formula/cell_store.h"
#include "platform/sheet/formula/dependency_graph.h"
#include "platform/sheet/formula/evaluator.h"
#include "platform/sheet/sheet.h"

namespace lf {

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

// The sheet over the cells formulas read: the cell store and the dependency graph are the formula room's
// records, which the evaluator works on; the sheet adds what the user sees and answers the evaluator's
// questions about names and lookup keys.
struct Sheet::Impl final : CellStore, DependencyGraph, CalcHost {
  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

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

  // Calculation state beyond the dependency graph.
  bool needsFullRecalc = false;                  // changed while automatic recalculation was off
  bool OnCycle(std::uint32_t formulaKey);

  std::optional<CellRange> FindName(std::string_view name) const override;  // letter case ignored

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
  void UpdateLookupKey(int row, int col) override;  // the cell's value changed: keep the indexes over it right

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

};

}  // namespace lf
