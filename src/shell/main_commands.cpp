/*
 * Runs the menu and toolbar commands that change or print the active lexicon. Most check
 * HasActiveLexicon and return at once if it is false, then take the sheet and its selection and
 * work out a StepScope, the parts of the lexicon the change may reach. RecordStep gets that scope
 * together with a lambda that does the work, so the scope has to be settled before the change and
 * wide enough for all of it. Undo and Redo go to the lexicon's history instead, while printing and
 * page setup record no step.
 */
#include "shell/main_commands.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "columns/column_headings.h"
#include "columns/column_update.h"
#include "document/document_window_form.h"
#include "document/errors.h"
#include "platform/sheet/io/clipboard_cells.h"
#include "platform/sheet/ss_api.h"
#include "platform/sheet/ss_dialogs.h"
#include "platform/ui/ui.h"
#include "shell/column_moves.h"
#include "shell/view_text_form.h"
#include "util/alphabet_order.h"
#include "util/file_util.h"

namespace lf {

namespace {

// What an insert or delete of the selection works on: 1 cells, 3 whole rows, 4 whole columns.
int EditKind(const CellRange& selection) {
  // Columns are tested before rows, so a selection of the entire sheet, which passes both tests,
  // counts as whole columns. EditInsertCommand relies on this: it looks for the full sheet only
  // under kind 4.
  if (selection.Rows() == SSMaxRow()) return 4;
  if (selection.Cols() == SSMaxCol()) return 3;
  return 1;
}

// What inserting or deleting on the selection moves: the lines from the selection on, with their sizes (and,
// for columns, labels and the records and web settings naming them), every formula (its references follow),
// the names, and the Formulate columns formulated again afterwards.
StepScope ShiftScope(const ProgramState& state, const CellRange& selection, int kind, const std::vector<int>& again) {
  StepScope scope;
  if (kind == 4) {
    int first = selection.firstCol;
    // The indexes are 1-based places in state.columns. A Formulate column may stand left of the
    // selection and still be rewritten, so the scope starts at the leftmost one: with columns
    // inserted at 5 and such a column at 2, it runs from 2 to the last column. A LOCATION below 1
    // is no column and is passed over.
    for (int index : again) {
      const int16 location = state.columns[static_cast<std::size_t>(index - 1)].LOCATION;
      if (location >= 1) first = std::min<int>(first, location);
    }
    scope = ColumnScope(first, Sheet::kMaxCols);
    scope.document = true;
  } else if (kind == 3) {
    scope.sheet.cells = CellRange{selection.firstRow, 1, Sheet::kMaxRows, Sheet::kMaxCols};
    scope.sheet.rowLines = true;
  } else {
    // The scope reaches down and right to the sheet's last cell, so it holds the moved cells
    // whether they shift down or sideways.
    scope.sheet.cells = CellRange{selection.firstRow, selection.firstCol, Sheet::kMaxRows, Sheet::kMaxCols};
  }
  scope.sheet.formulasElsewhere = true;
  scope.sheet.namesAndPrintArea = true;
  return scope;
}

// The sum over rows r + 1 to r0 - 1 of the selection's first column, in the selection's first cell and
// copied across its first row.
void WriteSum(Sheet& sheet, const CellRange& selection, int r, int r0, int c0) {
  // The range is selected only to let the sheet write its reference in its own notation. The
  // bounds are exclusive: r = 2 and r0 = 7 give rows 3 to 6.
  sheet.SetSelection({r + 1, selection.firstCol, r0 - 1, selection.firstCol});
  const std::string formula = "Sum(" + sheet.SelectionReference() + ")";
  sheet.SetCurrentCell(selection.firstRow, selection.firstCol);
  sheet.SetFormula(selection.firstRow, selection.firstCol, formula);

  // The sum goes across the selection's first row only: a fill over the whole selection would copy each row
  // below it over its neighbours too.
  sheet.SetCurrentCell(r0, c0);
  sheet.SetSelection({selection.firstRow, selection.firstCol, selection.firstRow, selection.lastCol});
  SSEditCopyRight(sheet);  // nothing to report for one column
  // The steps above moved the active cell and the selection, so the user's own are put back at the
  // end.
  sheet.SetCurrentCell(r0, c0);
  sheet.SetSelection(selection);
}

}  // namespace

// Deleting columns 3 and 4 (first 3, count 2) leaves 2 alone, turns 3 and 4 into 0 and 5 into 3;
// inserting two columns at 3 turns 3 into 5. A stored 0 stays 0 in both cases, because it lies
// below any first column.
void ShiftColumnReferences(ProgramState& state, int document, int first, int count, bool inserting) {
  RemapColumnReferences(state, document, [&](int16 column) -> int16 {
    if (column < first) return column;
    if (inserting) return static_cast<int16>(column + count);
    if (column < first + count) return 0;
    return static_cast<int16>(column - count);
  });
}

void EditInsertCommand(ProgramState& state) {
  if (!HasActiveLexicon(state)) return;
  Sheet& sheet = ActiveSheetHandle(state);
  const CellRange selection = sheet.Selection();
  const int columns = selection.Cols();
  const int kind = EditKind(selection);
  std::vector<int> again;  // Formulate columns whose lookup range the new columns split
  if (kind == 4) {
    if (columns == SSMaxCol()) {
      state.ui.MessageBox("Unable to insert when entire sheet is selected", "Insert", MsgIcon::Information,
                          MsgButtons::Ok);
      return;
    }
    // Collected before any reference moves, while the stored lookup ranges still match the columns
    // on the sheet. The result holds record indexes rather than column numbers, so the shift
    // doesn't make it stale.
    again = FormulateColumnsSpanning(state, ActiveDocumentNumber(state), selection.firstCol, columns, true);
  }
  // ShiftScope is evaluated before the lambda runs, and so sees the column locations as they were
  // before the shift.
  RecordStep(state, "Insert", ShiftScope(state, selection, kind, again), [&] {
    if (kind == 4) ShiftColumnReferences(state, ActiveDocumentNumber(state), selection.firstCol, columns, true);
    const SSStatus status = SSEditInsert(sheet, kind);
    ReportSheetError(state, status);
    // Formulating again needs the new columns in place, so it waits for a successful insert.
    if (status == kSSOk) FormulateAgain(state, again);
  });
}

void EditDeleteCommand(ProgramState& state) {
  if (!HasActiveLexicon(state)) return;
  Sheet& sheet = ActiveSheetHandle(state);
  const CellRange selection = sheet.Selection();
  const int kind = EditKind(selection);
  const int document = ActiveDocumentNumber(state);
  std::vector<int> again;  // Formulate columns whose lookup range loses columns inside it
  if (kind == 4) {
    // Asked before RecordStep, so that a refusal leaves the sheet, the references and the history
    // as they were.
    if (!ConfirmColumnDelete(state, document, selection.firstCol, selection.Cols())) return;
    again = FormulateColumnsSpanning(state, document, selection.firstCol, selection.Cols(), false);
  }
  RecordStep(state, "Delete", ShiftScope(state, selection, kind, again), [&] {
    if (kind == 4) ShiftColumnReferences(state, document, selection.firstCol, selection.Cols(), false);
    const SSStatus status = SSEditDelete(sheet, kind);
    ReportSheetError(state, status);
    if (status == kSSOk) FormulateAgain(state, again);
  });
}

void PrintCommand(ProgramState& state) {
  if (!HasActiveLexicon(state)) return;
  const std::string& caption = state.Document(ActiveDocumentNumber(state)).window->caption;
  ReportSheetError(state, SSFilePrint(ActiveSheetHandle(state), state.ui, true, FileNamePart(caption)));
}

void PageSetupCommand(ProgramState& state) {
  if (!HasActiveLexicon(state)) return;
  Sheet& sheet = ActiveSheetHandle(state);
  // A copy to compare with after the dialog: closing it with the same settings doesn't mark the
  // lexicon changed.
  const PageSetup before = sheet.Page();
  ReportSheetError(state, SSFilePageSetupDlg(sheet, state.ui));
  if (sheet.Page() != before) SetDocumentState(state, ActiveDocumentNumber(state), kStateDirty);
}

void FormatHeadingCommand(ProgramState& state) {
  if (!HasActiveLexicon(state)) return;
  Sheet& sheet = ActiveSheetHandle(state);
  const int document = ActiveDocumentNumber(state);
  const int col = sheet.CurrentCol();
  std::string heading;
  if (SSGetColText(sheet, col, heading, 50) != kSSOk) return;
  std::string answer = state.ui.LineInputBox("Please enter the caption to use for the heading for this column:",
                                             "Format Heading", heading.empty() ? "Unnamed" : heading);
  // An empty answer ends the command before a step is begun, so a heading can't be blanked here.
  if (answer.empty()) return;
  StepScope scope;
  scope.sheet.cells = CellRange{1, col, 1, col};
  scope.sheet.columnLines = true;
  scope.records = true;
  RecordStep(state, "Heading", scope, [&] {
    // Comes before both writes, so that the sheet and the column's record get the same unique
    // text.
    MakeUniqueHeading(state, document, col, answer);
    ReportSheetError(state, SSSetColText(sheet, col, answer));
    SetDocumentState(state, document, kStateDirty);
    int index = FindColumnRecord(state, document, col);
    // Record indexes count from 1 and 0 means the column has none yet. The new record is the last
    // one, so the record count is its index.
    if (index == 0) {
      ColumnPropertyRecord& record = NewColumnRecord(state);
      record.LOCATION = static_cast<int16>(col);
      record.OwnerDocument = static_cast<int16>(document);
      index = state.ColumnRecordCount();
    }
    state.columns[static_cast<std::size_t>(index - 1)].HEADING = answer;
  });
}

void ReadMeCommand(ProgramState& state) {
  const std::string path = state.folders.data + "/README.TXT";
  if (!FileExists(path)) {
    state.ui.MessageBox("Could not find README.TXT.", "Read Me", MsgIcon::Information, MsgButtons::Ok);
    return;
  }
  ViewTextForm viewer;
  viewer.caption = "Read Me";
  viewer.text = ReadWholeFile(path);
  state.ui.ShowModal(viewer);
}

// With the active cell in row 7, row 6 empty, numbers in rows 3 to 5 and text in row 2, r starts
// at 6, stops at 5 and then runs up to 2, the row above the block. WriteSum gets r = 2 and r0 = 7
// and sums rows 3 to 6, the empty row included.
void AutoSumCommand(ProgramState& state) {
  if (!HasActiveLexicon(state)) return;
  Sheet& sheet = ActiveSheetHandle(state);
  const int r0 = sheet.CurrentRow();
  const int c0 = sheet.CurrentCol();
  const CellRange selection = sheet.Selection();
  // Nothing lies above row 1. Leaving here also means that the search below starts at row 1 or
  // lower down, never at row 0.
  if (r0 == 1) {
    state.ui.Beep();
    return;
  }
  // Drops the sign, so that a type and its negative count as the same kind of cell.
  auto typeAt = [&](int row) {
    int type = 0;
    SSGetTypeRC(sheet, row, c0, type);
    return type < 0 ? -type : type;
  };
  // Up over empty cells to the first number; anything else, or the top of the sheet, gives nothing to sum.
  int r = r0 - 1;
  // Type 1 ends the search, a higher type gives up and 0 goes one row up. The row is checked after
  // each decrement, so row 0 is never read.
  for (;;) {
    const int t = typeAt(r);
    if (t == 1) break;
    if (t > 1) {
      state.ui.Beep();
      return;
    }
    if (--r == 0) {
      state.ui.Beep();
      return;
    }
  }
  while (r > 0 && typeAt(r) == 1) --r;

  // The sum goes into the selection's first row (and the active cell is kept, should it lie outside).
  const CellRange reach{std::min(selection.firstRow, r0), std::min(selection.firstCol, c0),
                        std::max(selection.firstRow, r0), std::max(selection.lastCol, c0)};
  RecordStep(state, "AutoSum", CellsScope(reach), [&] { WriteSum(sheet, selection, r, r0, c0); });
}

void QuickSortCommand(ProgramState& state, bool descending) {
  if (!HasActiveLexicon(state)) return;
  Sheet& sheet = ActiveSheetHandle(state);
  const CellRange s = sheet.Selection();
  const int columns = s.Cols();
  // Keys are columns counted within the selection, not on the sheet, and a negative key sorts
  // descending. A missing column repeats key 1, which can't change the order further: two columns
  // give 1, 2, 1, and three descending give -1, -2, -3.
  int k1 = 1, k2 = columns > 1 ? 2 : 1, k3 = columns > 2 ? 3 : 1;
  if (descending) {
    k1 = -k1;
    k2 = -k2;
    k3 = -k3;
  }
  // Built outside the lambda, which hands the sort a pointer to it, so it has to live until
  // RecordStep returns. A lexicon without an alphabet passes null.
  const AlphabetOrder alphabet(state.Document(state.activeDocument).record.Alphabet);
  RecordStep(state, descending ? "Sort Descending" : "Sort Ascending", CellsScope(s), [&] {
    ReportSheetError(state, SSSort3(sheet, s.firstRow, s.firstCol, s.lastRow, s.lastCol, true, k1, k2, k3,
                                    alphabet.empty() ? nullptr : &alphabet));
  });
}

void SortCommand(ProgramState& state) {
  if (!HasActiveLexicon(state)) return;
  Sheet& sheet = ActiveSheetHandle(state);
  const AlphabetOrder alphabet(state.Document(state.activeDocument).record.Alphabet);
  RecordStep(state, "Sort", CellsScope(sheet.Selection()), [&] {
    ReportSheetError(state, SSSortDlg(sheet, state.ui, alphabet.empty() ? nullptr : &alphabet));
  });
}

StepScope PasteScope(const Sheet& sheet, const std::optional<ClipboardCells>& cells) {
  const CellRange selection = sheet.Selection();
  // The clipboard's text has the rows and columns of what the paste writes, whoever copied it.
  if (!cells || cells->text.empty())
    return CellsScope(CellRange{selection.firstRow, selection.firstCol, Sheet::kMaxRows, Sheet::kMaxCols});
  // Without text the size of the paste is unknown, and the return above takes all cells from the
  // selection's first cell to the sheet's end. With text the scope is just what that text reaches.
  return CellsScope(sheet.PasteTextReach(selection.firstRow, selection.firstCol, cells->text));
}

void PasteValuesCommand(ProgramState& state) {
  if (!HasActiveLexicon(state)) return;
  Sheet& sheet = ActiveSheetHandle(state);
  const std::optional<ClipboardCells> cells = state.ui.ReadClipboardCells();
  RecordStep(state, "Paste Values", PasteScope(sheet, cells),
             [&] { ReportSheetError(state, PasteAtSelection(sheet, cells, true)); });
}

void SelectionCommand(ProgramState& state, const std::string& step, const std::function<SSStatus(Sheet&)>& operation) {
  if (!HasActiveLexicon(state)) return;
  Sheet& sheet = ActiveSheetHandle(state);
  RecordStep(state, step, CellsScope(sheet.Selection()), [&] { ReportSheetError(state, operation(sheet)); });
}

void FormatCommand(ProgramState& state, const std::string& step, const std::function<SSStatus(Sheet&, Ui&)>& dialog) {
  if (!HasActiveLexicon(state)) return;
  Sheet& sheet = ActiveSheetHandle(state);
  RecordStep(state, step, FormatScope(sheet.Selection()), [&] { ReportSheetError(state, dialog(sheet, state.ui)); });
}

void NamesCommand(ProgramState& state, const std::string& step, const std::function<SSStatus(Sheet&, Ui&)>& dialog) {
  if (!HasActiveLexicon(state)) return;
  StepScope scope;
  // Only names and the print area are in the scope, so a dialog run through here must not change
  // cells.
  scope.sheet.namesAndPrintArea = true;
  RecordStep(state, step, scope, [&] { ReportSheetError(state, dialog(ActiveSheetHandle(state), state.ui)); });
}

void UpdateAllColumnsCommand(ProgramState& state) {
  if (!HasActiveLexicon(state)) return;
  // Every column with properties may be rewritten.
  const int document = ActiveDocumentNumber(state);
  // Starting from opposite ends lets the first matching record set both bounds. Records at columns
  // 4 and 9 give the scope 4 to 9, with the columns between them.
  int first = Sheet::kMaxCols, last = 0;
  for (const ColumnPropertyRecord& record : state.columns) {
    if (record.OwnerDocument != document || record.LOCATION < 1) continue;
    first = std::min<int>(first, record.LOCATION);
    last = std::max<int>(last, record.LOCATION);
  }
  // No record matched, which would leave the bounds reversed; column 1 stands in as a valid range.
  if (last == 0) first = last = 1;
  StepScope scope = ColumnScope(first, last);
  RecordStep(state, "Update All Columns", scope, [&] { UpdateAllColumns(state); });
}

void DocumentCommand(ProgramState& state) {
  if (!HasActiveLexicon(state)) return;
  // The form is made and shown inside the step, so whatever it stores before closing belongs to
  // that step.
  RecordStep(state, "Notes", DocumentScope(), [&] {
    DocumentWindowForm notes(state, ActiveDocumentNumber(state));
    state.ui.ShowModal(notes);
  });
}

void UndoCommand(ProgramState& state) {
  // ActiveHistory may give null, and then the command does nothing.
  if (LexiconHistory* history = ActiveHistory(state)) history->Undo();
}

void RedoCommand(ProgramState& state) {
  if (LexiconHistory* history = ActiveHistory(state)) history->Redo();
}

}  // namespace lf
