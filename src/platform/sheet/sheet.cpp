/*
 * Stores cells, formats, sizes, names and view state behind impl_, and tells the listeners and a
 * single observer what happens to them. A value setter stores, marks the sheet changed, has
 * dependent formulas dealt with and only then raises its notice, because how much the notice
 * covers depends on whether anything was evaluated in between. BulkWrite holds notices back and
 * merges them by kind. Positions outside the sheet are mostly answered with a neutral value or
 * ignored. SwapContents and Reset exchange the whole Impl but leave the audience with its Sheet
 * object.
 */
#include "platform/sheet/sheet.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <utility>

#include "util/letters.h"
#include "util/text_util.h"
#include "platform/sheet/number_format.h"
#include "platform/sheet/sheet_impl.h"
#include "platform/sheet/ss_status.h"

namespace lf {

namespace {

// FormatAt returns this by reference for an index outside the list, so it has to live as long as
// the program.
const CellFormat kDefaultFormat{};

}  // namespace

// ---- Impl: storage -------------------------------------------------------------------------------

void Sheet::Impl::ComputeExtent() const {
  // Finds the last row and column with content. Each column is searched from its bottom page
  // upwards and left at the first hit, so a long column costs little. Cells that have only a
  // format do not count.
  int lastRow = 0, lastCol = 0;
  for (int col = 1; col <= Sheet::kMaxCols; ++col) {
    const Column* column = columns[static_cast<std::size_t>(col)].get();
    if (!column) continue;
    for (int p = kPages - 1; p >= 0; --p) {
      const Page* page = column->pages[static_cast<std::size_t>(p)].get();
      if (!page) continue;
      int found = 0;
      for (int i = kPageRows - 1; i >= 0; --i)
        if (page->cells[static_cast<std::size_t>(i)].HasContent()) {
          // Pages and their slots count from 0, rows from 1: with pages of 64 rows, slot 5 of page
          // 2 is row 2 * 64 + 5 + 1 = 134.
          found = p * kPageRows + i + 1;
          break;
        }
      if (found) {
        lastRow = std::max(lastRow, found);
        // Columns are visited in rising order, so the last one with content wins without a
        // comparison.
        lastCol = col;
        break;
      }
    }
  }
  // An empty sheet stores 0, which differs from the negative value that LastRow and LastCol take
  // as not yet computed.
  lastRowCache = lastRow;
  lastColCache = lastCol;
}

// Only the first change raises the notice. The flag is set beforehand, so a listener that asks
// Changed() gets true.
void Sheet::Impl::Touch() {
  if (changed) return;
  changed = true;
  Raise(Notice::ChangedFlag);
}

namespace {

// The smallest range around both, which may take in cells of neither: A1 and C3 give A1:C3.
CellRange Union(const CellRange& a, const CellRange& b) {
  return CellRange{std::min(a.firstRow, b.firstRow), std::min(a.firstCol, b.firstCol), std::max(a.lastRow, b.lastRow),
                   std::max(a.lastCol, b.lastCol)};
}

// Hands each listener the call that fits the notice. Column notices use only the columns of the
// range, row notices only its rows, and those about the view, the selection, the flag or the file
// name ignore it.
void Deliver(const std::vector<SheetListener*>& listeners, Sheet::Impl::Notice notice, const CellRange& range) {
  using Notice = Sheet::Impl::Notice;
  // A copy: a listener may remove itself (or another) while it hears the notice.
  const std::vector<SheetListener*> audience = listeners;
  for (SheetListener* listener : audience) {
    switch (notice) {
      case Notice::Cells: listener->CellsChanged(range); break;
      case Notice::Formats: listener->FormatsChanged(range); break;
      case Notice::ColumnWidths: listener->ColumnWidthsChanged(range.firstCol, range.lastCol); break;
      case Notice::RowHeights: listener->RowHeightsChanged(range.firstRow, range.lastRow); break;
      case Notice::ColumnLabels: listener->ColumnLabelsChanged(range.firstCol, range.lastCol); break;
      case Notice::View: listener->ViewChanged(); break;
      case Notice::TopLeft: listener->TopLeftChanged(); break;
      case Notice::Selection: listener->SelectionMoved(); break;
      case Notice::ChangedFlag: listener->ChangedFlagChanged(); break;
      case Notice::FileName: listener->FileNameChanged(); break;
      case Notice::Reset: listener->SheetReset(); break;
    }
  }
}

}  // namespace

// While a hold is on, each kind has one slot that grows to cover what arrives: notices for rows 2
// and 9 of a column go out as one for rows 2 to 9. The order between kinds is lost, so listeners
// may not rely on it.
void Sheet::Impl::Raise(Notice notice, const CellRange& range) {
  if (holdDepth > 0) {
    auto& slot = held[static_cast<std::size_t>(notice)];
    slot = slot ? Union(*slot, range) : range;
    return;
  }
  if (!listeners.empty()) Deliver(listeners, notice, range);
}

// Call this only once holdDepth is back at 0; before that, Raise would put each notice straight
// back into held.
void Sheet::Impl::RaiseHeld() {
  // Emptied before delivery, so a listener that starts a new hold finds clean slots.
  const auto notices = std::exchange(held, {});
  // A reset makes listeners read everything anew, so the other kinds held with it are dropped.
  if (const auto& reset = notices[static_cast<std::size_t>(Notice::Reset)]) {
    Raise(Notice::Reset, *reset);
    return;
  }
  for (std::size_t kind = 0; kind < kNoticeKinds; ++kind)
    if (notices[kind]) Raise(static_cast<Notice>(kind), *notices[kind]);
}

// A moved evaluation count means formulas elsewhere may have new results, and which ones is not
// recorded here, so the notice covers the whole sheet. With the count at 10 before and after, only
// the range is told; at 12 everything is.
void Sheet::Impl::NotifyCells(const CellRange& range, std::uint64_t evaluationsBefore) {
  if (evaluations != evaluationsBefore) NotifyAll();
  else Raise(Notice::Cells, range);
}

// After an insertion or deletion everything from at to the sheet's end has moved, within the
// crossing span. For rows at 5 across columns 1 to 3, that is rows 5 to the last in those three
// columns.
void Sheet::Impl::NotifyShifted(bool rows, int at, int crossFirst, int crossLast) {
  const CellRange moved = rows ? CellRange{at, crossFirst, Sheet::kMaxRows, crossLast}
                               : CellRange{crossFirst, at, crossLast, Sheet::kMaxCols};
  // A formula anywhere may refer to the moved cells, so one formula on the sheet is enough to
  // widen the notice.
  if (formulaCells > 0) NotifyAll();
  else Raise(Notice::Cells, moved);
  Raise(Notice::Formats, moved);
  // Heights, widths and labels belong to whole rows or columns, so they move only when the shift
  // spans the full sheet.
  const bool whole = crossFirst == 1 && crossLast == (rows ? Sheet::kMaxCols : Sheet::kMaxRows);
  if (!whole) return;
  if (rows) {
    RaiseRows(Notice::RowHeights, at, Sheet::kMaxRows);
  } else {
    RaiseColumns(Notice::ColumnWidths, at, Sheet::kMaxCols);
    RaiseColumns(Notice::ColumnLabels, at, Sheet::kMaxCols);
  }
}

void Sheet::Impl::NotifyAll() { Raise(Notice::Cells); }

// Like the other Store methods it changes the cell alone; marking the sheet changed and raising
// the notice are left to the caller.
void Sheet::Impl::StoreNumber(int row, int col, double value, CellType type) {
  Cell& cell = Get(row, col);
  // Read before the old content goes, as NoteContent needs both the state before and the state
  // after.
  const bool had = cell.HasContent();
  // The old formula is still needed here to know which dependencies to remove, so this comes
  // before the reset.
  if (cell.formula) RemoveDependencies(CellKey(row, col), *cell.formula);
  cell.formula.reset();
  cell.ClearValue();
  cell.number = value;
  cell.type = type;
  NoteContent(row, col, had, true);
}

void Sheet::Impl::StoreText(int row, int col, std::string text) {
  // An empty text counts as an empty cell, so it clears instead of leaving a text cell with
  // nothing in it.
  if (text.empty()) {
    Clear(row, col);
    return;
  }
  Cell& cell = Get(row, col);
  const bool had = cell.HasContent();
  if (cell.formula) RemoveDependencies(CellKey(row, col), *cell.formula);
  cell.formula.reset();
  cell.ClearValue();
  cell.text = std::move(text);
  cell.type = CellType::Text;
  NoteContent(row, col, had, true);
}

void Sheet::Impl::StoreError(int row, int col, CellError error) {
  Cell& cell = Get(row, col);
  const bool had = cell.HasContent();
  if (cell.formula) RemoveDependencies(CellKey(row, col), *cell.formula);
  cell.formula.reset();
  cell.ClearValue();
  cell.type = CellType::Error;
  cell.error = error;
  NoteContent(row, col, had, true);
}

void Sheet::Impl::Clear(int row, int col) {
  // Find may give null for a cell without storage, and then there is nothing to clear.
  Cell* cell = Find(row, col);
  if (!cell || !cell->HasContent()) return;
  if (cell->formula) RemoveDependencies(CellKey(row, col), *cell->formula);
  cell->formula.reset();
  cell->ClearValue();
  NoteContent(row, col, true, false);
}

void Sheet::Impl::StoreFormula(int row, int col, std::string text, CompiledFormula compiled) {
  Cell& cell = Get(row, col);
  const bool had = cell.HasContent();
  // Must come before the assignment below, which destroys the old formula this call reads.
  if (cell.formula) RemoveDependencies(CellKey(row, col), *cell.formula);
  auto formula = std::make_unique<FormulaCell>(formulaCells);
  formula->text = std::move(text);
  formula->compiled = std::move(compiled);
  // No result exists yet. The cell's former value is not cleared here, unlike in the other Store
  // methods.
  formula->state = CalcState::Dirty;
  cell.formula = std::move(formula);
  NoteContent(row, col, had, true);
}

// The compiled form must come from this same text, as SetFormula makes sure by parsing it just
// before; nothing is checked again here.
void Sheet::Impl::EnterFormula(int row, int col, std::string text, CompiledFormula compiled) {
  const std::uint64_t before = evaluations;
  StoreFormula(row, col, std::move(text), std::move(compiled));
  Touch();
  CellChanged(row, col);
  NotifyCell(row, col, before);
}

// ---- Sheet ---------------------------------------------------------------------------------------

Sheet::Sheet() : impl_(std::make_unique<Impl>()) {}
Sheet::~Sheet() = default;

// Decides what a typed entry is, first match first: "=A1" is a formula, "'12" the text 12, "12" a
// number, "true" a logical value, and the rest text. A lone "=" fails the length test and so does
// not count as a formula.
int Sheet::SetEntry(int row, int col, const std::string& entry) {
  if (!ValidCell(row, col)) return kSSInvalidCell;
  if (entry.size() > 1 && entry[0] == '=') return SetFormula(row, col, Nfc(entry));
  if (entry.empty()) {
    ClearCell(row, col);
    return 0;
  }
  // The apostrophe itself is not stored. Alone it leaves an empty text, which StoreText turns into
  // a cleared cell.
  if (entry[0] == '\'') {
    SetText(row, col, Nfc(entry.substr(1)));
    return 0;
  }
  if (auto number = ParseNumber(entry)) {
    SetNumber(row, col, *number);
    return 0;
  }
  // Exactly the word: a lexicon window keeps the words "true" and "false" as texts by adding a blank.
  if (EqualsIgnoringAsciiCase(entry, "TRUE") || EqualsIgnoringAsciiCase(entry, "FALSE")) {
    SetLogical(row, col, EqualsIgnoringAsciiCase(entry, "TRUE"));
    return 0;
  }
  // Composing brings letters with marks to one form: an e followed by a combining acute is stored
  // as the single letter é, so equal words compare equal.
  SetText(row, col, Nfc(entry));
  return 0;
}

// Inlined into each setter: a bulk write calls them once a cell.
template <typename Store>
[[gnu::always_inline]] inline void Sheet::SetValue(int row, int col, Store&& store) {
  // A position outside the sheet is ignored without a sign to the caller.
  if (!ValidCell(row, col)) return;
  // Taken before the store, so evaluations that CellChanged sets off show up as a difference when
  // NotifyCell compares.
  const std::uint64_t before = impl_->evaluations;
  store(*impl_);
  impl_->Touch();
  impl_->CellChanged(row, col);
  impl_->NotifyCell(row, col, before);
}

void Sheet::SetText(int row, int col, const std::string& text) {
  SetValue(row, col, [&](Impl& impl) { impl.StoreText(row, col, text); });
}

void Sheet::SetNumber(int row, int col, double value) {
  SetValue(row, col, [&](Impl& impl) { impl.StoreNumber(row, col, value); });
}

// Kept as the number 1 or 0 with its own type, which is why Number can read logical cells too.
void Sheet::SetLogical(int row, int col, bool value) {
  SetValue(row, col, [&](Impl& impl) { impl.StoreNumber(row, col, value ? 1 : 0, CellType::Logical); });
}

void Sheet::SetError(int row, int col, CellError error) {
  // None is no error, so it is ignored and the cell keeps what it held.
  if (error == CellError::None) return;
  SetValue(row, col, [&](Impl& impl) { impl.StoreError(row, col, error); });
}

int Sheet::SetFormula(int row, int col, const std::string& formula) {
  if (!ValidCell(row, col)) return kSSInvalidCell;
  // The sign may be left out: "A1+1" is stored as "=A1+1".
  std::string text = (!formula.empty() && formula[0] == '=') ? formula : "=" + formula;
  auto compiled = ParseFormula(text);
  // Nothing has been touched up to here, so a formula that does not parse leaves the cell and the
  // changed flag as they were.
  if (!compiled) return kSSFormulaSyntax;
  impl_->EnterFormula(row, col, std::move(text), std::move(*compiled));
  return 0;
}

void Sheet::ClearCell(int row, int col) {
  if (!ValidCell(row, col)) return;
  const Cell* cell = impl_->Find(row, col);
  // Clearing an empty cell is no change: neither the flag nor a notice follows.
  if (!cell || !cell->HasContent()) return;
  const std::uint64_t before = impl_->evaluations;
  impl_->Clear(row, col);
  impl_->Touch();
  impl_->CellChanged(row, col);
  impl_->NotifyCell(row, col, before);
}

// The value in general form, whatever number format the cell has; DisplayText is the one that
// applies the format.
std::string Sheet::Text(int row, int col) const {
  if (!ValidCell(row, col)) return {};
  const Cell* cell = impl_->Find(row, col);
  if (!cell) return {};
  switch (cell->type) {
    case CellType::Empty: return {};
    case CellType::Number: return FormatGeneral(cell->number);
    case CellType::Text: return cell->text;
    case CellType::Logical: return cell->number != 0 ? "TRUE" : "FALSE";
    case CellType::Error: return std::string(CellErrorText(cell->error));
  }
  return {};
}

std::string Sheet::DisplayText(int row, int col) const {
  if (!ValidCell(row, col)) return {};
  const Cell* cell = impl_->Find(row, col);
  // Only numbers take a number format; texts, logical values and errors read the same in both
  // methods.
  if (!cell || cell->type != CellType::Number) return Text(row, col);
  return FormatNumber(cell->number, FormatAt(static_cast<int>(cell->format)).numberFormat);
}

std::string Sheet::Formula(int row, int col) const {
  if (!ValidCell(row, col)) return {};
  const Cell* cell = impl_->Find(row, col);
  return cell && cell->formula ? cell->formula->text : std::string();
}

// A formula cell gives its formula, not its result, so opening it for an edit and storing it again
// keeps the formula.
std::string Sheet::EntryText(int row, int col) const {
  if (IsFormula(row, col)) return Formula(row, col);
  return Text(row, col);
}

CellType Sheet::Type(int row, int col) const {
  if (!ValidCell(row, col)) return CellType::Empty;
  const Cell* cell = impl_->Find(row, col);
  return cell ? cell->type : CellType::Empty;
}

bool Sheet::IsFormula(int row, int col) const {
  if (!ValidCell(row, col)) return false;
  const Cell* cell = impl_->Find(row, col);
  return cell && cell->formula;
}

// Text, errors and empty cells give 0 as well, so ask Type when a real 0 must be told apart.
double Sheet::Number(int row, int col) const {
  if (!ValidCell(row, col)) return 0;
  const Cell* cell = impl_->Find(row, col);
  return cell && (cell->type == CellType::Number || cell->type == CellType::Logical) ? cell->number : 0;
}

CellError Sheet::Error(int row, int col) const {
  if (!ValidCell(row, col)) return CellError::None;
  const Cell* cell = impl_->Find(row, col);
  return cell && cell->type == CellType::Error ? cell->error : CellError::None;
}

// Visits row by row and from left to right, although storage runs by column. It holds references
// into the pages while it calls, and the view's compiled pointer leads into the cell, so visit
// must not change the sheet.
void Sheet::ForEachCell(const std::function<void(const CellView&)>& visit) const {
  using Impl = Sheet::Impl;
  // Columns that hold anything, so a row's walk skips the rest.
  std::vector<int> cols;
  for (int col = 1; col <= kMaxCols; ++col)
    if (impl_->columns[static_cast<std::size_t>(col)]) cols.push_back(col);
  std::vector<int> pageCols;
  for (int p = 0; p < Impl::kPages; ++p) {
    // Narrowed again for each block of rows: of ten used columns, perhaps two have a page here,
    // and only those are looked at.
    pageCols.clear();
    for (int col : cols)
      if (impl_->columns[static_cast<std::size_t>(col)]->pages[static_cast<std::size_t>(p)]) pageCols.push_back(col);
    if (pageCols.empty()) continue;
    for (int i = 0; i < Impl::kPageRows; ++i) {
      const int row = p * Impl::kPageRows + i + 1;
      for (int col : pageCols) {
        const Cell& cell =
            impl_->columns[static_cast<std::size_t>(col)]->pages[static_cast<std::size_t>(p)]->cells[static_cast<std::size_t>(i)];
        // Not the same test as the HasContent that the extent uses, so LastRow and LastCol need
        // not bound what is visited.
        if (!cell.Occupied()) continue;
        CellView view;
        view.row = row;
        view.col = col;
        view.type = cell.type;
        view.number = cell.number;
        view.text = cell.text;
        // The error field counts only for an error cell; otherwise the view says None.
        view.error = cell.type == CellType::Error ? cell.error : CellError::None;
        if (cell.formula) {
          view.formula = cell.formula->text;
          view.compiled = &cell.formula->compiled;
        }
        view.formatIndex = static_cast<int>(cell.format);
        visit(view);
      }
    }
  }
}

std::size_t Sheet::CellCount() const { return impl_->contentCells; }

int Sheet::LastRow() const {
  // Negative means not computed. One call fills both caches, so asking for the last column next
  // costs nothing.
  if (impl_->lastRowCache < 0) impl_->ComputeExtent();
  return impl_->lastRowCache;
}

int Sheet::LastCol() const {
  if (impl_->lastColCache < 0) impl_->ComputeExtent();
  return impl_->lastColCache;
}

// Searches from the right edge and stops at the first content; 0 means that the row is empty or
// outside the sheet.
int Sheet::LastColForRow(int row) const {
  if (row < 1 || row > kMaxRows) return 0;
  for (int col = kMaxCols; col >= 1; --col) {
    const Cell* cell = impl_->Find(row, col);
    if (cell && cell->HasContent()) return col;
  }
  return 0;
}

bool Sheet::ColumnHasFormulas(int col) const {
  // With no formula on the whole sheet the answer is known without touching a page.
  if (col < 1 || col > kMaxCols || impl_->formulaCells == 0) return false;
  const Impl::Column* column = impl_->columns[static_cast<std::size_t>(col)].get();
  if (!column) return false;
  for (const auto& page : column->pages) {
    if (!page) continue;
    for (const Cell& cell : page->cells)
      if (cell.formula) return true;
  }
  return false;
}

// ---- formats -------------------------------------------------------------------------------------

const CellFormat& Sheet::Format(int row, int col) const { return FormatAt(FormatIndex(row, col)); }

// Index 0 is the default format and stands for cells without storage as well.
int Sheet::FormatIndex(int row, int col) const {
  if (!ValidCell(row, col)) return 0;
  const Cell* cell = impl_->Find(row, col);
  return cell ? static_cast<int>(cell->format) : 0;
}

void Sheet::SetFormat(int row, int col, const CellFormat& format) {
  if (!ValidCell(row, col)) return;
  SetFormatIndex(row, col, AddFormat(format));
}

void Sheet::SetFormatIndex(int row, int col, int index) {
  // Leaving early on an equal index matters for cells without storage: clearing their format would
  // otherwise create a cell just to hold 0.
  if (!ValidCell(row, col) || index < 0 || index >= FormatCount() || FormatIndex(row, col) == index) return;
  impl_->Get(row, col).format = static_cast<std::uint32_t>(index);
  impl_->Touch();
  impl_->Raise(Impl::Notice::Formats, CellRange{row, col, row, col});
}

// Equal formats share one index. New ones go at the end, so indexes already in cells keep their
// meaning.
int Sheet::AddFormat(const CellFormat& format) {
  auto& formats = impl_->formats;
  for (std::size_t i = 0; i < formats.size(); ++i)
    if (formats[i] == format) return static_cast<int>(i);
  formats.push_back(format);
  // Only raised here, even if no cell uses the format yet. FittedHeights takes it as an upper
  // bound, so a value too large costs time, while one too small would give wrong heights.
  impl_->largestFont = std::max(impl_->largestFont, format.font.size);
  return static_cast<int>(formats.size() - 1);
}

const CellFormat& Sheet::FormatAt(int index) const {
  if (index < 0 || index >= FormatCount()) return kDefaultFormat;
  return impl_->formats[static_cast<std::size_t>(index)];
}

int Sheet::FormatCount() const { return static_cast<int>(impl_->formats.size()); }

void Sheet::ClearFormat(int row, int col) { SetFormatIndex(row, col, 0); }

// ---- widths, heights, labels, names ----------------------------------------------------------------

int Sheet::ColumnWidth(int col) const {
  auto it = impl_->columnWidths.find(col);
  return it == impl_->columnWidths.end() ? kDefaultColumnWidth : it->second;
}

void Sheet::SetColumnWidth(int col, int width) {
  if (col < 1 || col > kMaxCols || width < 0) return;
  const int before = ColumnWidth(col);
  // Anything wider is cut to 255 * 256 = 65280 rather than refused; 0 is allowed.
  impl_->columnWidths[col] = std::min(width, 255 * 256);
  impl_->Touch();
  // Compared by effect: setting the default width on a column without its own raises no width
  // notice, though the column now counts as having a custom one.
  if (ColumnWidth(col) != before) impl_->RaiseColumns(Impl::Notice::ColumnWidths, col, col);
}

bool Sheet::HasCustomColumnWidth(int col) const { return impl_->columnWidths.count(col) != 0; }

// A height that was set wins, even if too low for the font; otherwise the fonts in the row decide.
int Sheet::RowHeight(int row) const {
  auto it = impl_->rowHeights.find(row);
  return it == impl_->rowHeights.end() ? FittedRowHeight(row) : it->second;
}

namespace {

// The default row holds the default font; a larger font needs as much more, so that tall letters and marks
// above and below (IPA) are not cut off.
constexpr int kDefaultFont = CellFont{}.size;

// Adding half the divisor rounds to the nearest whole. With a default font of 200 and a default
// row of 255, a font of 300 gives (300 * 255 + 100) / 200 = 383. The cap is 409 points in
// twentieths, 8180.
int HeightForFont(int largest) {
  return std::min(409 * 20, (largest * Sheet::kDefaultRowHeight + kDefaultFont / 2) / kDefaultFont);
}

// The fitted height of each row from firstRow on, into heights (one for each row). Only the columns that
// hold cells are looked at: a lexicon uses a few of the 256.
void FittedHeights(const Sheet::Impl& impl, int firstRow, std::span<int> heights) {
  // The usual case: no format has a larger font, so no cell needs to be read.
  if (impl.largestFont <= kDefaultFont) {
    std::fill(heights.begin(), heights.end(), Sheet::kDefaultRowHeight);
    return;
  }
  // Until the last loop the list holds font sizes, not heights. Starting at the default font keeps
  // a row of small letters from becoming lower than the default row.
  std::fill(heights.begin(), heights.end(), kDefaultFont);
  const int lastRow = firstRow + static_cast<int>(heights.size()) - 1;
  impl.ForEachStored(CellRange{firstRow, 1, lastRow, Sheet::kMaxCols}, [&](int row, int, const Cell& cell) {
    if (cell.format != 0 && cell.format < impl.formats.size()) {
      int& largest = heights[static_cast<std::size_t>(row - firstRow)];
      largest = std::max(largest, impl.formats[cell.format].font.size);
    }
    return true;
  });
  for (int& height : heights) height = HeightForFont(height);
}

}  // namespace

int Sheet::FittedRowHeight(int row) const {
  if (row < 1 || row > kMaxRows) return kDefaultRowHeight;
  int height = kDefaultRowHeight;
  FittedHeights(*impl_, row, std::span<int>(&height, 1));
  return height;
}

// The range is cut to the sheet, and the first entry belongs to the cut first row: asking for -2
// to 3 gives three heights, for rows 1 to 3. One walk over the cells serves the whole range, then
// the heights that were set replace the fitted ones.
std::vector<int> Sheet::RowHeights(int firstRow, int lastRow) const {
  firstRow = std::max(firstRow, 1);
  lastRow = std::min(lastRow, kMaxRows);
  if (firstRow > lastRow) return {};
  std::vector<int> heights(static_cast<std::size_t>(lastRow - firstRow + 1));
  FittedHeights(*impl_, firstRow, heights);
  for (int row = firstRow; row <= lastRow; ++row)
    if (auto it = impl_->rowHeights.find(row); it != impl_->rowHeights.end())
      heights[static_cast<std::size_t>(row - firstRow)] = it->second;
  return heights;
}

void Sheet::SetRowHeight(int row, int height) {
  if (row < 1 || row > kMaxRows || height < 0) return;
  // The height in effect, fitted or set, so that setting a row to what it already shows raises no
  // height notice.
  const int before = RowHeight(row);
  impl_->rowHeights[row] = std::min(height, 409 * 20);
  impl_->Touch();
  if (RowHeight(row) != before) impl_->RaiseRows(Impl::Notice::RowHeights, row, row);
}

bool Sheet::HasCustomRowHeight(int row) const { return impl_->rowHeights.count(row) != 0; }

// Empty when no label was set; the printed and on-screen headings then show the column letters.
std::string Sheet::ColumnLabel(int col) const {
  if (col < 1 || col > kMaxCols) return {};
  return impl_->labels[static_cast<std::size_t>(col)];
}

void Sheet::SetColumnLabel(int col, const std::string& label) {
  if (col < 1 || col > kMaxCols) return;
  // The limit counts letters, so a mark is never cut off the letter it belongs to.
  const std::string composed = Nfc(label);
  std::string kept(FirstLetters(composed, static_cast<std::size_t>(kMaxLabel)));
  // Compared after the cut, so a longer label that shortens to the present one raises no notice.
  const bool differs = kept != impl_->labels[static_cast<std::size_t>(col)];
  impl_->labels[static_cast<std::size_t>(col)] = std::move(kept);
  impl_->Touch();
  if (differs) impl_->RaiseColumns(Impl::Notice::ColumnLabels, col, col);
}

// Refuses a bad name, a corner outside the sheet or corners in the wrong order. Names differ by
// more than ASCII case, so defining "TOTAL" after "Total" moves the old name's range and keeps its
// spelling.
bool Sheet::DefineName(const std::string& name, const CellRange& range) {
  if (!ValidName(name) || !ValidCell(range.firstRow, range.firstCol) || !ValidCell(range.lastRow, range.lastCol) ||
      range.firstRow > range.lastRow || range.firstCol > range.lastCol)
    return false;
  auto& names = impl_->names;
  auto it = std::find_if(names.begin(), names.end(), [&](const auto& n) { return EqualsIgnoringAsciiCase(n.first, name); });
  if (it != names.end())
    it->second = range;
  else
    names.emplace_back(name, range);
  impl_->Touch();
  impl_->Restructured();  // formulas may use the name
  impl_->NotifyAll();
  return true;
}

// Formulas that use the name have to be worked out again, hence the same steps as in DefineName.
// An unknown name returns false and changes nothing.
bool Sheet::DeleteName(const std::string& name) {
  auto& names = impl_->names;
  auto it = std::find_if(names.begin(), names.end(), [&](const auto& n) { return EqualsIgnoringAsciiCase(n.first, name); });
  if (it == names.end()) return false;
  names.erase(it);
  impl_->Touch();
  impl_->Restructured();
  impl_->NotifyAll();
  return true;
}

std::optional<CellRange> Sheet::Impl::FindName(std::string_view name) const {
  for (const auto& n : names)
    if (EqualsIgnoringAsciiCase(n.first, name)) return n.second;
  return std::nullopt;
}

std::optional<CellRange> Sheet::FindName(const std::string& name) const { return impl_->FindName(name); }

std::vector<std::pair<std::string, CellRange>> Sheet::Names() const { return impl_->names; }

std::optional<CellRange> Sheet::PrintArea() const { return impl_->printArea; }

// No value removes the print area; an invalid one is ignored and the old area stays.
void Sheet::SetPrintArea(const std::optional<CellRange>& area) {
  if (area && (!ValidCell(area->firstRow, area->firstCol) || !ValidCell(area->lastRow, area->lastCol) ||
               area->firstRow > area->lastRow || area->firstCol > area->lastCol))
    return;
  impl_->printArea = area;
  impl_->Touch();
}

const PageSetup& Sheet::Page() const { return impl_->page; }

void Sheet::SetPage(const PageSetup& page) { impl_->page = page; }

const SheetView& Sheet::View() const { return impl_->view; }

void Sheet::SetView(const SheetView& view) {
  SheetView v = view;
  // A mode read from elsewhere may be out of range: 7 becomes 2. Done before the comparison, so a
  // view that differs only by such a value raises no notice.
  for (ViewMode* mode : {&v.showSelections, &v.hScrollBar, &v.vScrollBar})
    *mode = static_cast<ViewMode>(std::clamp(static_cast<int>(*mode), 0, 2));
  if (v == impl_->view) return;
  impl_->view = v;
  impl_->Raise(Impl::Notice::View);
}

int Sheet::TopRow() const { return impl_->topRow; }
int Sheet::LeftCol() const { return impl_->leftCol; }
void Sheet::SetTopLeft(int row, int col) {
  // Brought into the sheet rather than refused, so scrolling past the end stops at the last row or
  // column.
  row = std::clamp(row, 1, kMaxRows);
  col = std::clamp(col, 1, kMaxCols);
  if (row == impl_->topRow && col == impl_->leftCol) return;
  impl_->topRow = row;
  impl_->leftCol = col;
  impl_->Raise(Impl::Notice::TopLeft);
}

// ---- current cell and selection ----------------------------------------------------------------------

int Sheet::CurrentRow() const { return impl_->currentRow; }
int Sheet::CurrentCol() const { return impl_->currentCol; }

void Sheet::SetCurrentCell(int row, int col) {
  if (!ValidCell(row, col)) return;
  impl_->currentRow = row;
  impl_->currentCol = col;
  // Moving the current cell collapses the selection onto it, which keeps the current cell inside
  // the selection.
  impl_->selection = CellRange{row, col, row, col};
  impl_->Raise(Impl::Notice::Selection);
  if (impl_->observer) impl_->observer->SelectionChanged();
}

CellRange Sheet::Selection() const { return impl_->selection; }

void Sheet::SetSelection(const CellRange& range) { SetSelection(range, impl_->currentRow, impl_->currentCol); }

// The corners may come in either order: rows 9 to 2 become 2 to 9. An invalid range changes
// nothing.
void Sheet::SetSelection(const CellRange& range, int currentRow, int currentCol) {
  CellRange r = range;
  if (r.firstRow > r.lastRow) std::swap(r.firstRow, r.lastRow);
  if (r.firstCol > r.lastCol) std::swap(r.firstCol, r.lastCol);
  if (!ValidCell(r.firstRow, r.firstCol) || !ValidCell(r.lastRow, r.lastCol)) return;
  impl_->selection = r;
  impl_->currentRow = currentRow;
  impl_->currentCol = currentCol;
  // The current cell has to lie in the selection; one outside, or off the sheet, is replaced by
  // the top left corner.
  if (!r.Contains(impl_->currentRow, impl_->currentCol)) {
    impl_->currentRow = r.firstRow;
    impl_->currentCol = r.firstCol;
  }
  // Listeners hear it before the observer, and both hear it even when the selection is the same as
  // before.
  impl_->Raise(Impl::Notice::Selection);
  if (impl_->observer) impl_->observer->SelectionChanged();
}

std::string Sheet::SelectionReference() const { return RangeReference(impl_->selection); }

std::optional<CellRange> Sheet::ParseReference(std::string_view reference) const {
  const std::string text = TrimText(reference);
  if (text.empty()) return std::nullopt;
  // Defined names are tried before cell references. Blanks around the text were trimmed, so "
  // Total " finds the name too.
  if (auto named = FindName(text)) return named;
  return ParseRangeReference(text);
}

// ---- calculation switches, flags, events --------------------------------------------------------------

void Sheet::SetAutoRecalc(bool on) { impl_->autoRecalc = on; }
bool Sheet::AutoRecalc() const { return impl_->autoRecalc; }
void Sheet::Recalculate() {
  const std::uint64_t before = impl_->evaluations;
  // Dropped first, so the run does not build on dependencies recorded earlier.
  impl_->ForgetDependencies();
  impl_->RecalculateAll();
  if (impl_->evaluations != before) impl_->NotifyAll();
}
std::uint64_t Sheet::EvaluationCount() const { return impl_->evaluations; }

bool Sheet::Changed() const { return impl_->changed; }
void Sheet::SetChanged(bool changed) {
  if (changed == impl_->changed) return;
  impl_->changed = changed;
  impl_->Raise(Impl::Notice::ChangedFlag);
}
const std::string& Sheet::FileName() const { return impl_->fileName; }
void Sheet::SetFileName(const std::string& path) {
  if (path == impl_->fileName) return;
  impl_->fileName = path;
  impl_->Raise(Impl::Notice::FileName);
}
const ExcelSaveLosses& Sheet::LastExcelLosses() const { return impl_->lastExcelLosses; }
void Sheet::SetLastExcelLosses(const ExcelSaveLosses& losses) { impl_->lastExcelLosses = losses; }
const ReadLosses& Sheet::LastReadLosses() const { return impl_->lastReadLosses; }
void Sheet::SetLastReadLosses(const ReadLosses& losses) { impl_->lastReadLosses = losses; }

void Sheet::SetObserver(SheetObserver* observer) { impl_->observer = observer; }
SheetObserver* Sheet::Observer() const { return impl_->observer; }
void Sheet::SetScreen(const SheetScreen* screen) { impl_->screen = screen; }
const SheetScreen* Sheet::Screen() const { return impl_->screen; }

void Sheet::AddListener(SheetListener* listener) {
  auto& listeners = impl_->listeners;
  // Null and repeated listeners are ignored, so each hears a notice once and one RemoveListener is
  // enough.
  if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
    listeners.push_back(listener);
}

void Sheet::RemoveListener(SheetListener* listener) { std::erase(impl_->listeners, listener); }

void Sheet::BulkWrite(const std::function<void()>& write) {
  // impl_ is read anew after write: a bulk write may read a file into the sheet, which swaps it.
  const bool autoRecalc = impl_->autoRecalc;
  // With recalculation off and the hold on, a thousand SetNumber calls down a column end in one
  // recalculation at most and one Cells notice.
  impl_->autoRecalc = false;
  ++impl_->holdDepth;
  // A destructor does the closing, so an exception from write also restores the switch and
  // releases the hold. When calls are nested, only the outermost brings the depth to 0 and
  // delivers.
  struct Finish {
    Sheet& sheet;
    bool autoRecalc;
    ~Finish() {
      sheet.impl_->autoRecalc = autoRecalc;
      if (--sheet.impl_->holdDepth == 0) sheet.impl_->RaiseHeld();
    }
  } finish{*this, autoRecalc};
  write();
  // Restored before the recalculation, while the hold lasts until finish goes, so the notices of
  // the recalculation are merged with the rest. An inner call saved false here and leaves the
  // recalculation to the outer one.
  impl_->autoRecalc = autoRecalc;
  if (autoRecalc && impl_->needsFullRecalc) Recalculate();
}

// The observer is asked before the entry is stored and told afterwards, with the status, whether
// it was stored or refused.
int Sheet::CommitEdit(int row, int col, const std::string& typed, std::string* problem) {
  std::string text = typed;
  if (impl_->observer) impl_->observer->EditFinished(row, col, text);
  const int status = SetEntry(row, col, text);
  // Written in either case, so an old message does not survive a good entry. Only a syntax error
  // has a sentence; an invalid cell gives just its status.
  if (problem) *problem = status == kSSFormulaSyntax ? FormulaProblem(Nfc(text)) : std::string();
  if (impl_->observer) impl_->observer->EditStored(row, col, status);
  return status;
}

void Sheet::RaiseDoubleClick(int row, int col) {
  if (impl_->observer) impl_->observer->DoubleClick(row, col);
}

void Sheet::RaiseRightClick(int row, int col) {
  if (impl_->observer) impl_->observer->RightClick(row, col);
}

namespace {
// Who hears a sheet stays with the Sheet object, whatever its contents become.
void SwapAudience(Sheet::Impl& a, Sheet::Impl& b) {
  std::swap(a.observer, b.observer);
  std::swap(a.screen, b.screen);
  std::swap(a.listeners, b.listeners);
  // The hold goes with the audience: a BulkWrite that swaps contents must lower the same count
  // that it raised, or its notices would stay held.
  std::swap(a.holdDepth, b.holdDepth);
  std::swap(a.held, b.held);
}
}  // namespace

void Sheet::SwapContents(Sheet& other) {
  std::swap(impl_, other.impl_);
  // The first swap exchanged everything, so this one gives each sheet its own listeners, observer
  // and hold back.
  SwapAudience(*impl_, *other.impl_);
  impl_->Raise(Impl::Notice::Reset);
  other.impl_->Raise(Impl::Notice::Reset);
}

void Sheet::Reset() {
  auto fresh = std::make_unique<Impl>();
  // Must come before the assignment, which destroys the old Impl and would take the listeners with
  // it. References obtained earlier from Format, Page or View end there too.
  SwapAudience(*fresh, *impl_);
  impl_ = std::move(fresh);
  impl_->Raise(Impl::Notice::Reset);
}

}  // namespace lf
