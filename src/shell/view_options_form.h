#pragma once
// The view options dialog ShowOptions: row numbers, column headings, gridlines, how the selection shows,
// and the two scroll bars of the active lexicon's sheet. Not modal; loaded once per run, afterwards only
// hidden, so later openings show the controls as OK left them; after a Cancel they show the settings in
// force again. The settings are saved with the lexicon, so a change marks it changed.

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
  // OK: writes all six settings to the lexicon active now (marking it changed when any differs), then hides.
  void Command1_Click(ProgramState& state);
  // Cancel: hides, writing nothing; the controls show the active lexicon's settings again.
  void Command2_Click(ProgramState& state);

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
