#pragma once
// The column properties dialog frmColumnProperties: everything the program knows about one column (its
// heading, annotation, patterns and variables, source and sound changes, formula columns and marks) on four
// tabs, one per column operation. The form touches no record: the column command fills it, shows it and
// reads it back; the form only checks the Formulate column order and leaves how it was closed in Tag.

#include <array>
#include <string>

#include "columns/column_dialog_result.h"
#include "platform/ui/form_controls.h"
#include "platform/ui/ui.h"

namespace lf {

class ProgramState;

inline constexpr const char* kColumnPropertiesFormName = "frmColumnProperties";
inline constexpr const char* kColumnPropertiesCaption = "Column Properties";
inline constexpr const char* kFormulateOrderTitle = "Formulate";
inline constexpr int kVariableColumns = 6;
// A symbol list holds the characters "!" (code 33) to "@" (code 64).
inline constexpr int kSymbolListSize = 32;
inline constexpr const char* kContextNeedsSlash =
    "The context notation takes / for its environments.  Choose another Operator first.";

// The captions of SSIndexTab1's tabs, by tab index (Annotate 0, Generate 1, Transform 2, Formulate 3).
const std::array<const char*, 4>& ColumnTabCaptions();
// The operation button's caption for a tab caption: the access key moves to the last letter
// ("&Generate" gives "Generat&e").
std::string OperationCaption(const std::string& tabCaption);

class frmColumnProperties : public Form {
 public:
  std::string FormName() const override { return kColumnPropertiesFormName; }

  // Fills every list and sets the defaults; runs once, before the column command sets any value.
  void Form_Load(const ProgramState& state);
  // The current tab changed (by a click, or when the command opens the dialog on a tab).
  void SSIndexTab1_Click(int tab);
  // The user picked an entry of the Source list: "(this column)" is refused at once.
  void cboXfmSource_Click();
  // The user ticked or cleared the context notation: the first line "@context" is put in or taken out. A
  // tick is refused, with a message, while the operator is "/", which the notation takes for environments.
  void chkXfmContext_Click(Ui& ui, bool ticked);
  // The rules were set or typed: the box shows whether their first line is "@context".
  void txtXfmItem_Change();
  // The operation button: on Formulate the labels column must lie left of the words column.
  void cmdOK_Click(Ui& ui);
  void cmdSave_Click();
  void cmdCancel_Click();
  // How the dialog was closed, read from Tag: an empty Tag (the window was closed) is Cancel.
  ColumnDialogResult Result() const;
  // A choice of the Template or Field menu: replaces the selection of txtAnnotate, or goes in at the caret.
  void InsertIntoAnnotation(const std::string& text);

  // Always visible.
  std::string txtColName = "Column1";
  bool txtColNameSelected = false;  // the whole heading is selected; otherwise the caret follows the text
  int SSIndexTab1 = 0;
  ButtonControl cmdOK{"Annotat&e"};

  // Annotate. The selection is in bytes of the UTF-8 text.
  std::string txtAnnotate;
  std::size_t txtAnnotateSelStart = 0;
  std::size_t txtAnnotateSelLength = 0;

  // Generate.
  std::string txtPatterns;
  std::array<ListControl, kVariableColumns> cboSymbol;
  std::array<std::string, kVariableColumns> txtSymbolName;
  std::array<std::string, kVariableColumns> txtSymbol;
  std::string txtWordCount = "100";
  bool chkGenExclDup = false;

  // Transform.
  ListControl cboXfmSource;
  std::string txtXfmItem;
  ListControl cboXfmChaWord, cboXfmChaNull, cboXfmChaPhase, cboXfmChaOp;
  bool chkXfmContext = false;

  // Formulate.
  ListControl cboFmlFormulas, cboFmlLabels, cboFmlChaConcat, cboFmlWords, cboFmlChaOrig, cboFmlPasteWhat;

  // "Cancel", "Save", or the tab index "0" to "3" of the operation button; empty while the dialog is open.
  std::string Tag;
  bool Visible = false;
};

}  // namespace lf
