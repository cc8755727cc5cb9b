// The main window's two wizards, apart from the rest of the window: the wizards' form controls and the
// shell's are separate types of the same name.

#include "columns/column_update.h"
#include "document/program_state.h"
#include "shell/qt/main_window.h"
#include "wizards/web_wizard_form.h"
#include "wizards/wizard_form.h"

namespace lf {

bool MainWindow::RunNewLanguageWizard() { return RunWizard(state_); }

void MainWindow::OfferToFillLexicon() { lf::OfferToFillLexicon(state_); }

void MainWindow::RunWebWizardCommand() {
  if (HasActiveLexicon(state_)) RunWebWizard(state_);
}

}  // namespace lf
