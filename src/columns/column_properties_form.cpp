/*
 * Holds the behaviour behind the column properties dialog's controls. Form_Load fills the lists
 * and has to run before a record's selections are set, since a selection is a position in its
 * list. The click and change handlers then keep dependent controls in step, such as the operation
 * button's caption with the tab. Closing sets Tag and hides the form; Result turns Tag into the
 * outcome, an empty one counting as Cancel.
 */
#include "columns/column_properties_form.h"

#include "columns/column_command.h"
#include "document/column_lists.h"
#include "engine/context_rules.h"
#include "util/text_util.h"

namespace lf {

namespace {

void FillSymbolList(ListControl& list, char selected) {
  // Position k holds the character with code 33 + k, so '#' (35) selects position 2.
  for (int code = 33; code < 33 + kSymbolListSize; ++code) list.AddItem(std::string(1, static_cast<char>(code)));
  list.ListIndex = selected - 33;
}

}  // namespace

const std::array<const char*, 4>& ColumnTabCaptions() {
  static const std::array<const char*, 4> captions = {"&Annotate", "&Generate", "&Transform", "&Formulate"};
  return captions;
}

// Moves the access key from the first letter to the last: "&Generate" becomes "Generat&e".
// Captions under two characters are returned as they are, since body.back() needs a letter.
std::string OperationCaption(const std::string& tabCaption) {
  if (tabCaption.size() < 2) return tabCaption;
  const std::string body = tabCaption.substr(1);
  return body.substr(0, body.size() - 1) + "&" + body.back();
}

void frmColumnProperties::Form_Load(const ProgramState& state) {
  for (auto& list : cboSymbol) {
    list.Clear();
    for (char letter = 'A'; letter <= 'Z'; ++letter) list.AddItem(std::string(1, letter));
    // Letters take positions 0 to 25, and the blank entry follows at 26.
    list.AddItem(" ");
  }
  for (ListControl* list : {&cboXfmChaWord, &cboXfmChaNull, &cboXfmChaOp, &cboXfmChaPhase, &cboFmlChaConcat,
                            &cboFmlChaOrig, &cboXfmSource, &cboFmlLabels, &cboFmlWords, &cboFmlFormulas,
                            &cboFmlPasteWhat})
    list->Clear();
  FillSymbolList(cboXfmChaWord, '#');
  FillSymbolList(cboXfmChaNull, '0');
  FillSymbolList(cboXfmChaOp, '>');
  FillSymbolList(cboXfmChaPhase, '/');
  FillSymbolList(cboFmlChaConcat, '+');
  FillSymbolList(cboFmlChaOrig, '?');
  cboFmlPasteWhat.AddItem("Results");
  cboFmlPasteWhat.AddItem("Etymologies");
  cboFmlPasteWhat.ListIndex = 0;
  FillColumnList(state, cboXfmSource.items, true, false);
  FillColumnList(state, cboFmlLabels.items, true, true);
  FillColumnList(state, cboFmlWords.items, true, true);
  FillColumnList(state, cboFmlFormulas.items, true, false);
}

void frmColumnProperties::SSIndexTab1_Click(int tab) {
  if (tab < 0 || tab > 3) return;
  SSIndexTab1 = tab;
  cmdOK.Caption = OperationCaption(ColumnTabCaptions()[static_cast<std::size_t>(tab)]);
}

void frmColumnProperties::cboXfmSource_Click() {
  if (cboXfmSource.Text() == kThisColumnEntry) cboXfmSource.ListIndex = -1;
}

void frmColumnProperties::txtXfmItem_Change() { chkXfmContext = UsesContextNotation(SplitList(txtXfmItem, kCrLf)); }

void frmColumnProperties::chkXfmContext_Click(Ui& ui, bool ticked) {
  // The tick box is derived from the rule text, so it is worked out afresh first; a click that
  // asks for the state already there changes nothing.
  txtXfmItem_Change();
  if (ticked == chkXfmContext) return;
  if (ticked) {
    if (cboXfmChaOp.Text() == "/") {
      ui.MessageBox(kContextNeedsSlash, kColumnPropertiesCaption, MsgIcon::Exclamation, MsgButtons::Ok);
      return;
    }
    txtXfmItem = std::string(kContextSwitch) + (txtXfmItem.empty() ? "" : kCrLf + txtXfmItem);
  } else {
    // The switch is the first line that is not empty; it goes with its line break.
    const std::size_t at = txtXfmItem.find(kContextSwitch);
    std::size_t end = at + kContextSwitch.size();
    // Without this the removed switch would leave an empty line behind. At the very end of the
    // text there is no break to match, and just the switch goes.
    if (txtXfmItem.compare(end, 2, kCrLf) == 0) end += 2;
    txtXfmItem.erase(at, end - at);
  }
  txtXfmItem_Change();
}

void frmColumnProperties::cmdOK_Click(Ui& ui) {
  // Both lists are filled with the same options, so comparing positions compares columns; the same
  // column for both is refused too. Returning before Tag and Visible change keeps the dialog open.
  if (SSIndexTab1 == 3 && cboFmlLabels.ListIndex >= cboFmlWords.ListIndex) {
    ui.MessageBox("The column referencing labels (" + cboFmlLabels.Text() +
                      ") must be somewhere to the left of the column used to originate words for the formulas (" +
                      cboFmlWords.Text() + ").",
                  kFormulateOrderTitle, MsgIcon::Information, MsgButtons::Ok);
    return;
  }
  Tag = std::to_string(SSIndexTab1);
  Visible = false;
}

void frmColumnProperties::cmdSave_Click() {
  Tag = "Save";
  Visible = false;
}

void frmColumnProperties::cmdCancel_Click() {
  Tag = "Cancel";
  Visible = false;
}

ColumnDialogResult frmColumnProperties::Result() const { return ColumnDialogResult::FromTag(Tag); }

void frmColumnProperties::InsertIntoAnnotation(const std::string& text) {
  // Start and length are clamped to the text: with "abc", start 10 and length 4 become 3 and 0, so
  // the text is appended. Otherwise the selection is replaced, and the caret ends up behind the
  // insertion.
  const std::size_t start = std::min(txtAnnotateSelStart, txtAnnotate.size());
  const std::size_t length = std::min(txtAnnotateSelLength, txtAnnotate.size() - start);
  txtAnnotate.replace(start, length, text);
  txtAnnotateSelStart = start + text.size();
  txtAnnotateSelLength = 0;
}

}  // namespace lf
