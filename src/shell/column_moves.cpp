#include "shell/column_moves.h"

#include <algorithm>

#include "columns/column_operation.h"
#include "columns/column_update.h"
#include "document/column_lists.h"
#include "document/errors.h"
#include "platform/sheet/ss_api.h"
#include "platform/ui/ui.h"
#include "shell/main_commands.h"

namespace lf {

namespace {

bool WholeColumns(const CellRange& selection) {
  return selection.Rows() == SSMaxRow() && selection.Cols() < SSMaxCol();
}

// The document's columns with properties, each by its first record, as everywhere else.
template <typename Visit>
void ForEachColumnRecord(const ProgramState& state, int document, Visit&& visit) {
  for (int index = 1; index <= state.ColumnRecordCount(); ++index) {
    const ColumnPropertyRecord& record = state.columns[static_cast<std::size_t>(index - 1)];
    if (record.OwnerDocument != document || record.LOCATION < 1) continue;
    if (FindColumnRecord(state, document, record.LOCATION) == index) visit(index, record);
  }
}

std::string ColumnName(const ColumnPropertyRecord& record, int index) {
  return DerivedColumnName(DerivedColumn{record.LOCATION, index, record.HEADING});
}

bool IsFormulateWithLookup(const ColumnPropertyRecord& record) {
  return record.ACTIVETAB == kFormulate && record.FMLLABELS > 0 && record.FMLWORDS > 0;
}

// Moves the cut columns to column to: headings, records and every reference; the columns pasted over
// are gone, as if deleted. Formulate columns that move or whose lookup moves are formulated again.
void MoveCutColumns(ProgramState& state, const ColumnCut& cut, int to) {
  if (to == cut.first) return;
  const int from = cut.first, count = cut.count;
  const auto moved = [&](int16 c) -> int16 {
    if (c >= from && c < from + count) return static_cast<int16>(c - from + to);
    if (c >= to && c < to + count) return 0;
    return c;
  };
  std::vector<int> again;
  ForEachColumnRecord(state, cut.document, [&](int index, const ColumnPropertyRecord& record) {
    if (!IsFormulateWithLookup(record)) return;
    if (moved(record.LOCATION) != record.LOCATION || moved(record.FMLLABELS) != record.FMLLABELS ||
        moved(record.FMLWORDS) != record.FMLWORDS)
      again.push_back(index);
  });
  RemapColumnReferences(state, cut.document, moved);
  std::erase_if(again, [&](int index) {
    const ColumnPropertyRecord& record = state.columns[static_cast<std::size_t>(index - 1)];
    return record.LOCATION < 1 || !IsFormulateWithLookup(record);
  });

  Sheet& sheet = ActiveSheetHandle(state);
  for (int c = from; c < from + count; ++c)
    if (c < to || c >= to + count) sheet.SetColumnLabel(c, "");
  for (int i = 0; i < count; ++i) sheet.SetColumnLabel(to + i, cut.labels[static_cast<std::size_t>(i)]);
  state.Document(cut.document).record.State = kStateDirty;
  FormulateAgain(state, again);
}

}  // namespace

void RemapColumnReferences(ProgramState& state, int document, const std::function<int16(int16)>& remap) {
  const auto apply = [&](int16& column) {
    if (column != 0) column = remap(column);
  };
  for (auto& record : state.columns) {
    if (record.OwnerDocument != document) continue;
    for (int16* column : {&record.LOCATION, &record.XFMSOURCE, &record.FMLFORMULAS, &record.FMLLABELS,
                          &record.FMLWORDS})
      apply(*column);
  }
  // The first web page lists no columns; the other five each name up to six.
  auto& pages = state.Document(document).record.WebSettings.Pages;
  for (std::size_t page = 1; page < pages.size(); ++page)
    for (auto& column : pages[page].Contents) apply(column);
}

void EditCutCommand(ProgramState& state, ColumnCut& cut) {
  if (!HasActiveLexicon(state)) return;
  Sheet& sheet = ActiveSheetHandle(state);
  const CellRange selection = sheet.Selection();
  cut = ColumnCut{};
  SSStatus status = kSSOk;
  RecordStep(state, "Cut", CellsScope(selection), [&] { status = SSEditCut(sheet, state.ui); });
  ReportSheetError(state, status);
  if (status != kSSOk || !WholeColumns(selection)) return;
  const auto cells = state.ui.ReadClipboardCells();
  if (!cells || cells->own.empty()) return;
  cut.document = ActiveDocumentNumber(state);
  cut.first = selection.firstCol;
  cut.count = selection.Cols();
  for (int c = selection.firstCol; c <= selection.lastCol; ++c) cut.labels.push_back(sheet.ColumnLabel(c));
  cut.own = cells->own;
}

void EditPasteCommand(ProgramState& state, ColumnCut& cut) {
  if (!HasActiveLexicon(state)) return;
  Sheet& sheet = ActiveSheetHandle(state);
  const CellRange target = sheet.Selection();
  bool move = false;
  if (cut.count > 0 && cut.document == ActiveDocumentNumber(state) && target.firstRow == 1) {
    const auto cells = state.ui.ReadClipboardCells();
    move = cells && cells->own == cut.own;
  }
  // A move is one step with the paste: what it covers reaches from the columns cut to where they go, and
  // over every Formulate column that may be formulated again.
  StepScope scope = PasteScope(state);
  if (move) {
    int first = std::min(cut.first, target.firstCol);
    int last = std::max(cut.first, target.firstCol) + cut.count - 1;
    ForEachColumnRecord(state, cut.document, [&](int, const ColumnPropertyRecord& record) {
      if (!IsFormulateWithLookup(record)) return;
      first = std::min<int>(first, record.LOCATION);
      last = std::max<int>(last, record.LOCATION);
    });
    scope = ColumnScope(first, std::min(last, Sheet::kMaxCols));
    scope.document = true;
  }
  RecordStep(state, "Paste", scope, [&] {
    const SSStatus status = SSEditPaste(sheet, state.ui);
    ReportSheetError(state, status);
    if (status != kSSOk || !move) return;
    const ColumnCut moving = cut;
    cut = ColumnCut{};  // cut columns move once; another paste copies
    MoveCutColumns(state, moving, target.firstCol);
  });
}

bool ConfirmColumnDelete(ProgramState& state, int document, int first, int count) {
  const auto deleted = [&](int c) { return c >= first && c < first + count; };
  std::string names;
  ForEachColumnRecord(state, document, [&](int index, const ColumnPropertyRecord& record) {
    if (deleted(record.LOCATION)) return;
    for (int input : DerivedInputColumns(record))
      if (deleted(input)) {
        names += (names.empty() ? "" : ", ") + ColumnName(record, index);
        return;
      }
  });
  if (names.empty()) return true;
  return state.ui.MessageBox("These columns are made from the columns being deleted: " + names +
                                 ".  Delete the columns all the same?",
                             kDeleteTitle, MsgIcon::Exclamation, MsgButtons::YesNo) == MsgAnswer::Yes;
}

std::vector<int> FormulateColumnsSpanning(const ProgramState& state, int document, int first, int count,
                                          bool inserting) {
  std::vector<int> records;
  ForEachColumnRecord(state, document, [&](int index, const ColumnPropertyRecord& record) {
    if (!IsFormulateWithLookup(record) || record.FMLLABELS > record.FMLWORDS) return;
    if (!inserting && record.LOCATION >= first && record.LOCATION < first + count) return;
    const bool inside = inserting ? record.FMLLABELS < first && first <= record.FMLWORDS
                                  : record.FMLLABELS < first && first + count - 1 < record.FMLWORDS;
    if (inside) records.push_back(index);
  });
  return records;
}

void FormulateAgain(ProgramState& state, const std::vector<int>& records) {
  if (records.empty() || !HasActiveLexicon(state)) return;
  Sheet& sheet = ActiveSheetHandle(state);
  const CellRange selection = sheet.Selection();
  const int row = sheet.CurrentRow(), col = sheet.CurrentCol();
  std::string names;
  for (int index : records) {
    const ColumnPropertyRecord& record = state.columns[static_cast<std::size_t>(index - 1)];
    sheet.SetCurrentCell(1, record.LOCATION);  // the operation writes into the current column
    if (RunColumnOperation(state, ColumnDialogResult::Operation(kFormulate), index) != ColumnOperationResult::Done) break;
    names += (names.empty() ? "" : ", ") + ColumnName(record, index);
  }
  sheet.SetSelection(selection, row, col);
  if (!names.empty()) ShowStatus(state, "Formulated again: " + names + ".");
}

}  // namespace lf
