/*
 * Joins the program's parts: the state is built on the Ui and the windows object, the main window
 * on the state, and the constructor's body then registers the dialogs and attaches the main
 * window.
 */
#include "shell/qt/desktop_program.h"

#include "columns/qt/column_properties_dialog.h"
#include "platform/sheet/qt/cell_text.h"
#include "platform/sheet/qt/sheet_dialogs.h"
#include "shell/qt/shell_dialogs.h"
#include "util/settings.h"
#include "wizards/qt/wizard_dialogs.h"

namespace lf {

// The folders are moved into the state, so the body reads them from there.
DesktopProgram::DesktopProgram(ProgramFolders folders) : state(ui, windows, std::move(folders)), window(state) {
  // Before any lexicon window or dialog: they take the family when they first draw.
  SetStandInFamily(QString::fromStdString(
      GetIni(state.folders.config, state.SettingsFile, kDisplayFontSection, kStandInFontKey, kStandInFontDefault)));
  RegisterShellDialogs(ui);
  RegisterSheetDialogs(ui);
  RegisterWizardDialogs(ui);
  RegisterColumnPropertiesDialog(ui, state, [this] { window.ShowIpaChart(); });
  windows.Attach(&window);
  ui.SetParentWindow(&window);
  ui.SetStatusLabel(window.findChild<QLabel*>(QStringLiteral("lblStatusBar")));
}

}  // namespace lf
