#pragma once
// The Web Wizard: where the pages go, the main page and three tables with their titles, files and columns,
// and how many rows a table shows. OK stores the choices in the lexicon and writes the pages.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "platform/ui/form_controls.h"
#include "wizards/web_pages.h"

namespace lf {

class ProgramState;

inline constexpr const char* kWebWizardFormName = "frmWebWizard";

class WebWizardForm : public Form {
 public:
  // The lexicon is the active one.
  explicit WebWizardForm(ProgramState& state);
  std::string FormName() const override { return kWebWizardFormName; }

  // The opening steps: the lists, the stored settings, and defaults from the lexicon's file name.
  void Form_Load();
  // chkNew(r) changed: txtFilename(r) is enabled exactly while it is checked. r is 0 to 3.
  void chkNew_Click(int r);
  void cmdOK_Click();
  void cmdCancel_Click();
  // Shows the lexicon's notes window.
  void cmdDocument_Click();

  std::string Caption = kWebWizardTitle;
  std::string txtPath;
  // Page rows 0 to 3 (the design's rows 1 to 4); row 0 is the main page.
  std::array<bool, 4> chkNew{};
  std::array<bool, 4> chkNewEnabled{false, true, true, true};
  std::array<std::string, 4> txtTitle;
  std::array<std::string, 4> txtFilename;
  std::array<bool, 4> txtFilenameEnabled{};
  // Element 4 * (r - 1) + j is column list j of page row r (r 1 to 3, j 0 to 3).
  std::array<ListControl, 12> cboColumn;
  ListControl cboMaxRows;
  // The control that is to get the focus: "txtPath", or "txtFilename1" to "txtFilename4" for a page row.
  std::string Focus;

  bool Closed = false;
  std::string Result;  // "OK" once the pages were written (or their failure reported), else "Cancel"
  std::vector<std::string> PagesWritten;

  int Document() const { return document_; }

 private:
  WebExport Choices() const;
  void StoreSettings();

  ProgramState& state_;
  int document_;
};

// Whether the pages can be written into folder; when not, tells the user so and returns false.
bool CheckWebFolder(ProgramState& state, const std::string& folder);

// Shows the Web Wizard for the active lexicon.
void RunWebWizard(ProgramState& state);

}  // namespace lf
