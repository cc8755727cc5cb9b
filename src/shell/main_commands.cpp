#include "shell/main_commands.h"

#include "columns/column_headings.h"
#include "document/errors.h"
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
  if (selection.Rows() == SSMaxRow()) return 4;
  if (selection.Cols() == SSMaxCol()) return 3;
  return 1;
}

}  // namespace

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
    again = FormulateColumnsSpanning(state, ActiveDocumentNumber(state), selection.firstCol, columns, true);
    ShiftColumnReferences(state, ActiveDocumentNumber(state), selection.firstCol, columns, true);
  }
  const SSStatus status = SSEditInsert(sheet, kind);
  ReportSheetError(state, status);
  if (status == kSSOk) FormulateAgain(state, again);
}

void EditDeleteCommand(ProgramState& state) {
  if (!HasActiveLexicon(state)) return;
  Sheet& sheet = ActiveSheetHandle(state);
  const CellRange selection = sheet.Selection();
  const int kind = EditKind(selection);
  const int document = ActiveDocumentNumber(state);
  std::vector<int> again;  // Formulate columns whose lookup range loses columns inside it
  if (kind == 4) {
    if (!ConfirmColumnDelete(state, document, selection.firstCol, selection.Cols())) return;
    again = FormulateColumnsSpanning(state, document, selection.firstCol, selection.Cols(), false);
    ShiftColumnReferences(state, document, selection.firstCol, selection.Cols(), false);
  }
  const SSStatus status = SSEditDelete(sheet, kind);
  ReportSheetError(state, status);
  if (status == kSSOk) FormulateAgain(state, again);
}

void PrintCommand(ProgramState& state) {
  if (!HasActiveLexicon(state)) return;
  const std::string& caption = state.Document(ActiveDocumentNumber(state)).window->caption;
  ReportSheetError(state, SSFilePrint(ActiveSheetHandle(state), state.ui, true, FileNamePart(caption)));
}

void PageSetupCommand(ProgramState& state) {
  if (!HasActiveLexicon(state)) return;
  Sheet& sheet = ActiveSheetHandle(state);
  const PageSetup before = sheet.Page();
  ReportSheetError(state, SSFilePageSetupDlg(sheet, state.ui));
  if (sheet.Page() != before) state.Document(ActiveDocumentNumber(state)).record.State = kStateDirty;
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
  if (answer.empty()) return;
  MakeUniqueHeading(state, document, col, answer);
  ReportSheetError(state, SSSetColText(sheet, col, answer));
  SetDocumentState(state, document, kStateDirty);
  int index = FindColumnRecord(state, document, col);
  if (index == 0) {
    ColumnPropertyRecord& record = NewColumnRecord(state);
    record.LOCATION = static_cast<int16>(col);
    record.OwnerDocument = static_cast<int16>(document);
    index = state.ColumnRecordCount();
  }
  state.columns[static_cast<std::size_t>(index - 1)].HEADING = answer;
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

void AutoSumCommand(ProgramState& state) {
  if (!HasActiveLexicon(state)) return;
  Sheet& sheet = ActiveSheetHandle(state);
  const int r0 = sheet.CurrentRow();
  const int c0 = sheet.CurrentCol();
  const CellRange selection = sheet.Selection();
  if (r0 == 1) {
    state.ui.Beep();
    return;
  }
  auto typeAt = [&](int row) {
    int type = 0;
    SSGetTypeRC(sheet, row, c0, type);
    return type < 0 ? -type : type;
  };
  // Up over empty cells to the first number; anything else, or the top of the sheet, gives nothing to sum.
  int r = r0 - 1;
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

  sheet.SetSelection({r + 1, selection.firstCol, r0 - 1, selection.firstCol});
  const std::string formula = "Sum(" + sheet.SelectionReference() + ")";
  sheet.SetCurrentCell(selection.firstRow, selection.firstCol);
  sheet.SetFormula(selection.firstRow, selection.firstCol, formula);

  sheet.SetCurrentCell(r0, c0);
  sheet.SetSelection(selection);
  SSEditCopyRight(sheet);  // fills the rest of the selection's first row; nothing to report when it is one cell
}

void QuickSortCommand(ProgramState& state, bool descending) {
  if (!HasActiveLexicon(state)) return;
  Sheet& sheet = ActiveSheetHandle(state);
  const CellRange s = sheet.Selection();
  const int columns = s.Cols();
  int k1 = 1, k2 = columns > 1 ? 2 : 1, k3 = columns > 2 ? 3 : 1;
  if (descending) {
    k1 = -k1;
    k2 = -k2;
    k3 = -k3;
  }
  const AlphabetOrder alphabet(state.Document(state.activeDocument).record.Alphabet);
  ReportSheetError(state, SSSort3(sheet, s.firstRow, s.firstCol, s.lastRow, s.lastCol, true, k1, k2, k3,
                                  alphabet.empty() ? nullptr : &alphabet));
}

void SortCommand(ProgramState& state) {
  if (!HasActiveLexicon(state)) return;
  const AlphabetOrder alphabet(state.Document(state.activeDocument).record.Alphabet);
  ReportSheetError(state, SSSortDlg(ActiveSheetHandle(state), state.ui, alphabet.empty() ? nullptr : &alphabet));
}

}  // namespace lf
