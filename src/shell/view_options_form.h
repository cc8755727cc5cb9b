#pragma once
// The view options dialog ShowOptions: row numbers, column headings, gridlines, how the selection shows,
// and the two scroll bars of the active lexicon's sheet. Not modal; loaded once per run, afterwards only
// hidden, so later openings show the controls as they were left.

#include <string>

#include "platform/ui/form_controls.h"
#include "platform/ui/ui.h"

namespace lf {

class ProgramState;

class ShowOptions : public Form {
 public:
  std::string FormName() const override { return "ShowOptions"; }

  // The first showing in a run: the controls from the active lexicon's sheet (defaults when none is open).
  void Form_Load(ProgramState& state);
  // OK: writes all six settings to the lexicon active now, then hides.
  void Command1_Click(ProgramState& state);
  // Cancel: hides, writing nothing.
  void Command2_Click() { Visible = false; }

  bool RowHeadings = false;
  bool ColHeadings = false;
  bool Gridlines = false;
  ListControl Selections;  // 0 off, 1 on, 2 automatic
  ListControl HScrollBar;
  ListControl VScrollBar;
  bool Visible = false;
  bool Loaded = false;
};

}  // namespace lf
