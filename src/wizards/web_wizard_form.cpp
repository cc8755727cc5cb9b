/*
 * Lets the user choose where a lexicon's pages go and what they hold, then exports them.
 * RunWebWizard fills the form from the lexicon's stored settings before showing it. The handlers
 * change the form's own fields, and the stored settings stay as they were until OK has passed both
 * checks. cmdOK_Click then stores the choices and hands a WebExport built from the same fields to
 * WriteWebPages.
 */
#include "wizards/web_wizard_form.h"

#include "document/column_lists.h"
#include "document/document_window_form.h"
#include "document/program_state.h"
#include "util/file_util.h"

namespace lf {

WebWizardForm::WebWizardForm(ProgramState& state) : state_(state), document_(ActiveDocumentNumber(state)) {}

void WebWizardForm::Form_Load() {
  BusyPointer busy(state_.ui);
  for (ListControl& list : cboColumn) FillColumnList(state_, list.items, false, false);
  cboMaxRows.items.assign(MaxRowsChoices().begin(), MaxRowsChoices().end());

  const DocumentSlot& slot = state_.Document(document_);
  const WebSettingsBlock& settings = slot.record.WebSettings;
  txtPath = settings.Path;
  cboMaxRows.ListIndex = settings.MaxRows;
  for (std::size_t r = 0; r < 4; ++r) {
    chkNew[r] = settings.Pages[r].New != 0;
    txtFilename[r] = settings.Pages[r].Filename;
    txtTitle[r] = settings.Pages[r].Title;
    if (r == 0) continue;
    for (std::size_t j = 0; j < kTableColumns; ++j)
      cboColumn[4 * (r - 1) + j].ListIndex = ColumnListIndex(state_, document_, settings.Pages[r].Contents[j]);
  }
  // The main page is written whatever its stored flag says, so its box is forced on; the loop
  // below then brings each file name field in line with its box.
  chkNew[0] = true;
  for (int r = 0; r < 4; ++r) chkNew_Click(r);

  // Only row 0 is passed, since DeriveWebDefaults fills just the path and the main page's empty
  // fields; stored values come back unchanged.
  WebExport defaults;
  defaults.path = txtPath;
  defaults.rows[0] = WebPageRow{true, txtFilename[0], txtTitle[0]};
  DeriveWebDefaults(slot.window->caption, defaults);
  txtPath = defaults.path;
  txtFilename[0] = defaults.rows[0].Filename;
  txtTitle[0] = defaults.rows[0].Title;
}

void WebWizardForm::chkNew_Click(int r) { txtFilenameEnabled[static_cast<std::size_t>(r)] = chkNew[static_cast<std::size_t>(r)]; }

WebExport WebWizardForm::Choices() const {
  WebExport pages;
  pages.path = txtPath;
  pages.maxRows = cboMaxRows.HasSelection() ? cboMaxRows.ListIndex : 0;
  for (std::size_t r = 0; r < 4; ++r) {
    pages.rows[r] = WebPageRow{chkNew[r], txtFilename[r], txtTitle[r]};
    if (r == 0) continue;
    for (std::size_t j = 0; j < kTableColumns; ++j) pages.columns[r - 1][j] = cboColumn[4 * (r - 1) + j].Text();
  }
  return pages;
}

void WebWizardForm::StoreSettings() {
  WebSettingsBlock& settings = state_.Document(document_).record.WebSettings;
  settings.Path = txtPath;
  // The list position is stored, not a row count: 3 stands for "75", and no selection becomes 0,
  // "Unlimited".
  settings.MaxRows = static_cast<int16>(cboMaxRows.HasSelection() ? cboMaxRows.ListIndex : 0);
  for (std::size_t r = 0; r < 4; ++r) {
    WebPage& page = settings.Pages[r];
    page.New = chkNew[r] ? 1 : 0;
    page.Filename = txtFilename[r];
    page.Title = txtTitle[r];
    if (r == 0) continue;
    for (std::size_t j = 0; j < kTableColumns; ++j)
      page.Contents[j] = static_cast<int16>(ResolveColumnChoice(state_, document_, cboColumn[4 * (r - 1) + j].Text()));
  }
}

void WebWizardForm::cmdOK_Click() {
  if (!CheckWebFolder(state_, txtPath)) {
    Focus = "txtPath";
    return;
  }
  // A refused page leaves the dialog open with nothing stored. Rows count from 0 but the field
  // names from 1, so row 2 gives "txtFilename3".
  if (int row = 0; !CheckWebPages(state_, Choices(), &row)) {
    Focus = "txtFilename" + std::to_string(row + 1);
    return;
  }
  BusyPointer busy(state_.ui);
  // Stored before writing, so the choices are kept even when the export fails.
  StoreSettings();
  // A failure has been reported; the dialog closes either way.
  WriteWebPages(state_, document_, Choices(), PagesWritten);
  Result = "OK";
  Closed = true;
}

void WebWizardForm::cmdCancel_Click() {
  Result = "Cancel";
  Closed = true;
}

void WebWizardForm::cmdDocument_Click() {
  RecordStep(state_, "Notes", DocumentScope(), [&] {
    DocumentWindowForm notes(state_, document_);
    state_.ui.ShowModal(notes);
  });
}

bool CheckWebFolder(ProgramState& state, const std::string& folder) {
  // An empty path would put the pages into the root folder.
  if (!folder.empty() && CanWriteDirectory(folder)) return true;
  state.ui.MessageBox("The path is not valid: " + folder + ".", kWebWizardTitle, MsgIcon::Information, MsgButtons::Ok);
  return false;
}

void RunWebWizard(ProgramState& state) {
  if (!HasActiveLexicon(state)) return;
  WebWizardForm form(state);
  form.Form_Load();
  state.ui.ShowModal(form);
}

}  // namespace lf
