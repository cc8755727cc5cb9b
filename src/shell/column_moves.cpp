#include "shell/column_moves.h"

#include <algorithm>
#include <array>

#include "columns/column_operation.h"
#include "columns/column_update.h"
#include "document/column_lists.h"
#include "document/errors.h"
#include "document/lexicon_history.h"
#include "util/file_util.h"
#include "platform/sheet/io/clipboard_cells.h"
#include "platform/sheet/ss_api.h"
#include "platform/ui/ui.h"
#include "shell/main_commands.h"

namespace lf {

namespace {

// Every column number a column record stores.
std::array<int16*, 5> StoredColumns(ColumnPropertyRecord& record) {
  return {&record.LOCATION, &record.XFMSOURCE, &record.FMLFORMULAS, &record.FMLLABELS, &record.FMLWORDS};
}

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
  SetDocumentState(state, cut.document, kStateDirty);
  FormulateAgain(state, again);
}

// Moves the cut columns of another lexicon to column to of the active one: their headings and records go
// along, their references to columns that moved with them follow, and what they read elsewhere stays as it
// was, which the status bar names. The columns pasted over are gone, as if deleted. The source lexicon's
// side is a step of its own history, so that each window's Undo gives back what it had.
void MoveCutColumnsAcross(ProgramState& state, const ColumnCut& cut, int to) {
  const int source = cut.document, target = ActiveDocumentNumber(state);
  const int from = cut.first, count = cut.count;
  const auto inCut = [&](int c) { return c >= from && c < from + count; };
  const auto reads = [&](const ColumnPropertyRecord& record, bool moved) {
    for (int input : DerivedInputColumns(record))
      if (inCut(input) == moved) return true;
    return false;
  };
  std::vector<int> again;
  std::string left;
  const auto leave = [&](const ColumnPropertyRecord& record, int index) {
    left += (left.empty() ? "" : ", ") + ColumnName(record, index);
  };

  RemapColumnReferences(state, target, [&](int16 c) { return c >= to && c < to + count ? int16{0} : c; });
  Sheet& sheet = ActiveSheetHandle(state);
  for (int i = 0; i < count; ++i) sheet.SetColumnLabel(to + i, cut.labels[static_cast<std::size_t>(i)]);

  DocumentSlot& origin = state.Document(source);
  const std::string step = "Moving Columns to " + FileNamePart(state.Document(target).window->caption);
  RecordStep(origin.window->history.get(), step, ColumnScope(from, from + count - 1), [&] {
    std::vector<std::pair<std::size_t, bool>> leaving;  // and whether it is its column's first record
    for (std::size_t i = 0; i < state.columns.size(); ++i) {
      const ColumnPropertyRecord& record = state.columns[i];
      if (record.OwnerDocument != source || record.LOCATION < 1) continue;
      const int index = static_cast<int>(i + 1);
      if (inCut(record.LOCATION)) leaving.emplace_back(i, FindColumnRecord(state, source, record.LOCATION) == index);
      else if (FindColumnRecord(state, source, record.LOCATION) == index && reads(record, true)) leave(record, index);
    }
    for (const auto& [i, first] : leaving) {
      ColumnPropertyRecord arriving = state.columns[i];
      state.columns[i].OwnerDocument = 0;  // it leaves the source lexicon; the list keeps it, as it keeps every record
      const bool readsElsewhere = reads(arriving, false);
      for (int16* column : StoredColumns(arriving))
        if (inCut(*column)) *column = static_cast<int16>(*column - from + to);
      arriving.OwnerDocument = target;
      NewColumnRecord(state) = arriving;
      const int index = state.ColumnRecordCount();
      if (!first) continue;
      if (readsElsewhere) leave(arriving, index);
      else if (IsFormulateWithLookup(arriving)) again.push_back(index);  // its lookup moved with it
    }
    Sheet& originSheet = *origin.window->sheet;
    for (int c = from; c < from + count; ++c) originSheet.SetColumnLabel(c, "");
    SetDocumentState(state, source, kStateDirty);
  });
  SetDocumentState(state, target, kStateDirty);
  FormulateAgain(state, again);
  if (!left.empty()) ShowStatus(state, "These columns read a column that is now in the other lexicon: " + left + ".");
}

}  // namespace

void RemapColumnReferences(ProgramState& state, int document, const std::function<int16(int16)>& remap) {
  const auto apply = [&](int16& column) {
    if (column != 0) column = remap(column);
  };
  for (auto& record : state.columns) {
    if (record.OwnerDocument != document) continue;
    for (int16* column : StoredColumns(record)) apply(*column);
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
  const std::optional<ClipboardCells> cells = state.ui.ReadClipboardCells();
  bool move = false, across = false;
  if (cut.count > 0 && target.firstRow == 1 && cut.document >= 1 && cut.document <= state.DocumentCount() &&
      state.Document(cut.document).window && state.Document(cut.document).window->open) {
    const bool same = cells && cells->own == cut.own;
    move = same && cut.document == ActiveDocumentNumber(state);
    across = same && !move && target.firstCol + cut.count - 1 <= Sheet::kMaxCols;
  }
  // A move is one step with the paste: what it covers reaches from the columns cut to where they go, and
  // over every Formulate column that may be formulated again.
  StepScope scope = PasteScope(sheet, cells);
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
  } else if (across) {
    scope = ColumnScope(target.firstCol, target.firstCol + cut.count - 1);
    scope.document = true;  // the web pages' columns pasted over
  }
  RecordStep(state, "Paste", scope, [&] {
    const SSStatus status = PasteAtSelection(sheet, cells, false);
    ReportSheetError(state, status);
    if (status != kSSOk || (!move && !across)) return;
    const ColumnCut moving = cut;
    cut = ColumnCut{};  // cut columns move once; another paste copies
    if (move) MoveCutColumns(state, moving, target.firstCol);
    else MoveCutColumnsAcross(state, moving, target.firstCol);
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
