/*
 * Joins the parts once all of them exist: the dialogs are registered with the Ui, then the main
 * window, constructed last because it needs the state, is attached to the windows adapter and the
 * Ui.
 */
#include "shell/qt/desktop_program.h"

#include "columns/qt/column_properties_dialog.h"
#include "platform/sheet/qt/sheet_dialogs.h"
#include "shell/qt/shell_dialogs.h"
#include "wizards/qt/wizard_dialogs.h"

namespace lf {

DesktopProgram::DesktopProgram(ProgramFolders folders) : state(ui, windows, std::move(folders)), window(state) {
  RegisterShellDialogs(ui);
  RegisterSheetDialogs(ui);
  RegisterWizardDialogs(ui);
  RegisterColumnPropertiesDialog(ui, state);
  windows.Attach(&window);
  ui.SetParentWindow(&window);
  ui.SetStatusLabel(window.findChild<QLabel*>(QStringLiteral("lblStatusBar")));
}

}  // namespace lf
