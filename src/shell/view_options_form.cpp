/*
 * Moves the six view settings between the active lexicon's sheet and the form's controls.
 * Form_Load reads them, Command1_Click writes them, and Command2_Click drops the user's choices by
 * loading again. A list's position is the sheet's mode number, so the order of its entries
 * matters.
 */
#include "shell/view_options_form.h"

#include "document/program_state.h"
#include "platform/sheet/ss_api.h"

namespace lf {

namespace {

void FillModes(ListControl& list, int mode) {
  list.Clear();
  for (const char* item : {"Off", "On", "Automatic"}) list.AddItem(item);
  // A mode outside 0 to 2 selects nothing rather than a wrong entry.
  list.ListIndex = mode >= 0 && mode < list.ListCount() ? mode : -1;
}

}  // namespace

void ShowOptions::Form_Load(ProgramState& state) {
  int selections = 0;
  int horizontal = 0;
  int vertical = 0;
  if (HasActiveLexicon(state)) {
    const Sheet& sheet = ActiveSheetHandle(state);
    bool shown = false;
    if (SSGetShowGridlines(sheet, shown) == kSSOk && shown) Gridlines = true;
    if (SSGetShowColHeadings(sheet, shown) == kSSOk && shown) ColHeadings = true;
    if (SSGetShowRowHeadings(sheet, shown) == kSSOk && shown) RowHeadings = true;
    SSGetShowSelections(sheet, selections);
    SSGetShowHScrollBar(sheet, horizontal);
    SSGetShowVScrollBar(sheet, vertical);
  }
  FillModes(Selections, selections);
  FillModes(HScrollBar, horizontal);
  FillModes(VScrollBar, vertical);
  Loaded = true;
}

void ShowOptions::Command2_Click(ProgramState& state) {
  // Form_Load only switches these boxes on, so without this reset a box the user had ticked would
  // stay ticked.
  RowHeadings = ColHeadings = Gridlines = false;
  Form_Load(state);
  Visible = false;
}

void ShowOptions::Command1_Click(ProgramState& state) {
  if (HasActiveLexicon(state)) {
    Sheet& sheet = ActiveSheetHandle(state);
    // Compared with the view after the writes, so an OK that alters nothing in the sheet doesn't
    // mark the lexicon changed.
    const SheetView before = sheet.View();
    SSSetShowGridlines(sheet, Gridlines);
    SSSetShowColHeadings(sheet, ColHeadings);
    SSSetShowRowHeadings(sheet, RowHeadings);
    SSSetShowSelections(sheet, Selections.ListIndex);
    SSSetShowHScrollBar(sheet, HScrollBar.ListIndex);
    SSSetShowVScrollBar(sheet, VScrollBar.ListIndex);
    if (sheet.View() != before) SetDocumentState(state, ActiveDocumentNumber(state), kStateDirty);
  }
  Visible = false;
}

}  // namespace lf
