#pragma once
// The find dialog FindDlg: searches the active lexicon's sheet for a text or a number, cell by cell from
// next to the active cell, by rows or by columns, wrapping around the used part of the sheet. It is not
// modal: the window keeps one form for the whole run and hides it on Close, so its settings stay.

#include <string>

#include "platform/ui/form_controls.h"
#include "platform/ui/ui.h"

namespace lf {

class ProgramState;
class Sheet;

inline constexpr const char* kFindTitle = "Find";
inline constexpr const char* kFindNoData = "No data in the lexicon.";
inline constexpr const char* kFindNotFound = "Data not found.";
inline constexpr const char* kFindAction = "trying to find data in the lexicon";

// What a search step asks of the windows besides the sheet: where the sheet shows a cell, and the focus.
class FindWindows {
 public:
  virtual ~FindWindows() = default;
  // The visibility value the component reports for one cell of the active lexicon's sheet (SSRangeToTwips):
  // 1 when the cell is shown whole.
  virtual int CellVisibility(int row, int col) = 0;
  virtual void FocusSheet() = 0;
  virtual void FocusDialog() = 0;
};

class FindDlg : public Form {
 public:
  std::string FormName() const override { return "FindDlg"; }

  // Fills the two lists, the first item chosen in each. Runs once, when the dialog is first shown.
  void Form_Load();
  // One search step on the lexicon active now.
  void FindButton_Click(ProgramState& state, FindWindows& windows) { FindNext(state, windows); }
  // Enter runs a search step and is discarded (returns 0); any other key is kept.
  int FindText_KeyPress(ProgramState& state, FindWindows& windows, int keyAscii);
  // Only hides the dialog; the caller hides the window.
  void CloseButton_Click() { Visible = false; }

  void FindNext(ProgramState& state, FindWindows& windows);

  // Controls.
  std::string FindText;
  ListControl SearchCombo;  // 0 by rows, 1 by columns
  ListControl LookCombo;    // 0 text, 1 numbers
  bool MatchCase = false;
  bool EntireCell = false;
  bool Visible = false;
  bool Loaded = false;

 private:
  // Makes (row, col) the active cell when its type is the one looked for, then compares.
  bool CellMatches(Sheet& sheet, int row, int col, int type) const;
  // Runs the walk; returns the message to show, or nothing after a match.
  const char* Walk(ProgramState& state, Sheet& sheet, FindWindows& windows);

  // The text to find as compared, made once per step.
  std::string wanted_;
  double wantedNumber_ = 0;
};

}  // namespace lf
