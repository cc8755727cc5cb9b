/*
 * Steps from the cell next to the active one through the used part of the sheet until a cell
 * matches, then leaves that cell active and in view. The button and Enter both lead to FindNext,
 * which has Walk prepare the wanted text and number once and choose the cells, while CellMatches
 * compares each against them. Sheet events are held back during the walk, and FindNext turns them
 * on again before it reports an error or hands the focus back.
 */
#include "shell/find_form.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "document/error_codes.h"
#include "document/errors.h"
#include "document/program_state.h"
#include "document/sheet_events_pause.h"
#include "platform/sheet/ss_api.h"
#include "util/text_util.h"

namespace lf {

namespace {

constexpr int kSearchByRows = 0;
constexpr int kLookInNumbers = 1;
// Cell types are compared after Walk has taken the sign off, so a negative type code counts like
// its positive one.
constexpr int kTypeNumber = 1;
constexpr int kTypeText = 2;
constexpr int kEnterKey = 13;

// Numbers agree when they agree to two decimal places, each rounded down after adding 0.001.
double Hundredths(double value) { return std::floor((value + 0.001) * 100); }

}  // namespace

void FindDlg::Form_Load() {
  SearchCombo.Clear();
  SearchCombo.AddItem("By Rows");
  SearchCombo.AddItem("By Columns");
  // Walk and CellMatches go by the item's index, so the order of the items added above must agree
  // with kSearchByRows and kLookInNumbers.
  SearchCombo.ListIndex = 0;
  LookCombo.Clear();
  LookCombo.AddItem("Text");
  LookCombo.AddItem("Numbers");
  LookCombo.ListIndex = 0;
  Loaded = true;
}

int FindDlg::FindText_KeyPress(ProgramState& state, FindWindows& windows, int keyAscii) {
  if (keyAscii != kEnterKey) return keyAscii;
  FindNext(state, windows);
  return 0;
}

bool FindDlg::CellMatches(Sheet& sheet, int row, int col, int type) const {
  if (LookCombo.ListIndex == kLookInNumbers) {
    if (type != kTypeNumber) return false;
    sheet.SetCurrentCell(row, col);
    // Both sides are whole numbers after rounding, so == is exact: 2.5 and 2.504 both give 250 and
    // match, 2.51 gives 251.
    return Hundredths(sheet.Number(row, col)) == wantedNumber_;
  }
  if (type != kTypeText) return false;
  sheet.SetCurrentCell(row, col);
  const std::string text = MatchCase ? sheet.Text(row, col) : ToUpper(sheet.Text(row, col));
  if (EntireCell) return text == wanted_;
  // An empty wanted_ is found at position 0, so it matches the first text cell reached.
  return text.find(wanted_) != std::string::npos;
}

const char* FindDlg::Walk(ProgramState& state, Sheet& sheet, FindWindows& windows) {
  const int r0 = sheet.CurrentRow();
  const int c0 = sheet.CurrentCol();
  int lastRow = 0;
  int lastCol = 0;
  SSGetLastRow(sheet, lastRow);
  SSGetLastCol(sheet, lastCol);
  if (lastRow == 0) return kFindNoData;

  // The typed text is NFC, as every cell is; case is compared by capitals of every script.
  wanted_ = MatchCase ? Nfc(FindText) : ToUpper(Nfc(FindText));
  wantedNumber_ = Hundredths(LeadingNumber(FindText));

  SheetEventsPause pause(state);  // the window does not react to the search's moves
  int r = r0;
  int c = c0;
  int type = 0;
  auto examine = [&](int row, int col) {
    SSGetTypeRC(sheet, row, col, type);
    return CellMatches(sheet, row, col, std::abs(type));
  };
  // After the starting row or column, one full pass over the used range visits lastRow rows (lastCol
  // columns) more; the last of them holds the starting cell when it lies inside the used range.
  bool found = false;
  if (SearchCombo.ListIndex == kSearchByRows) {
    ++c;
    // With 3 used rows and a start in row 2, the rows visited are the rest of 2, then 3, 1 and 2
    // up to the starting cell. From row 5, outside the used range, they are 5, 1, 2, 3, and the
    // counter ends the walk.
    for (int rowsLeft = lastRow; !found; --rowsLeft) {
      int last = 0;
      SSGetLastColForRow(sheet, r, last);
      for (; c <= last; ++c) {
        if (r == r0 && c == c0) return kFindNotFound;
        if (examine(r, c)) {
          found = true;
          break;
        }
      }
      if (found) break;
      if (rowsLeft == 0) return kFindNotFound;
      c = 1;
      r = r >= lastRow ? 1 : r + 1;
    }
  } else {
    ++r;
    for (int colsLeft = lastCol; !found; --colsLeft) {
      for (; r <= lastRow; ++r) {
        if (r == r0 && c == c0) return kFindNotFound;
        if (examine(r, c)) {
          found = true;
          break;
        }
      }
      if (found) break;
      if (colsLeft == 0) return kFindNotFound;
      r = 1;
      c = c >= lastCol ? 1 : c + 1;
    }
  }

  state.SheetEventsEnabled = true;
  windows.FocusSheet();
  // The match goes one row and column in from the corner: cell (10, 4) puts (9, 3) at the top
  // left, and row or column 1 stays at 1.
  if (windows.CellVisibility(r, c) != 1) sheet.SetTopLeft(r > 1 ? r - 1 : 1, c > 1 ? c - 1 : 1);
  return nullptr;
}

void FindDlg::FindNext(ProgramState& state, FindWindows& windows) {
  if (!HasActiveLexicon(state)) return;
  BusyPointer busy(state.ui);
  Sheet& sheet = ActiveSheetHandle(state);
  try {
    if (const char* message = Walk(state, sheet, windows))
      state.ui.MessageBox(message, kFindTitle, MsgIcon::Information, MsgButtons::Ok);
  } catch (const std::bad_alloc&) {
    // This handler must stand before the one for std::exception, from which bad_alloc derives.
    state.SheetEventsEnabled = true;
    ReportError(state, kErrOutOfMemory, ErrorText(kErrOutOfMemory), kFindAction);
  } catch (const std::exception& e) {
    state.SheetEventsEnabled = true;
    ReportError(state, kErrInvalidArgument, e.what(), kFindAction);
  }
  state.SheetEventsEnabled = true;
  windows.FocusSheet();
  windows.FocusDialog();
}

}  // namespace lf
