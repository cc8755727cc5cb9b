// The desktop program: the Qt Ui, the program state and the main window, then the startup steps.

#include <QApplication>
#include <QLabel>

#include <clocale>
#include <cstdio>
#include <string>

#include "columns/qt/column_properties_dialog.h"
#include "document/data_files.h"
#include "document/program_state.h"
#include "document/startup.h"
#include "platform/sheet/qt/sheet_dialogs.h"
#include "platform/ui/qt/qt_ui.h"
#include "shell/qt/desktop_windows.h"
#include "shell/qt/main_window.h"
#include "shell/qt/shell_dialogs.h"
#include "util/file_util.h"
#include "util/version.h"
#include "wizards/qt/wizard_dialogs.h"

int main(int argc, char* argv[]) {
  lf::IgnoreFileSizeSignal();
  QApplication app(argc, argv);
  // QApplication has set the C library's locale from the environment; numbers in texts and files keep the
  // decimal point whatever the user's language.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("Lexiforge"));
  // --data-folder prints where the program finds its shipped files and exits: 0 when all were found.
  if (argc == 2 && std::string(argv[1]) == "--data-folder") {
    lf::DataFolderReport report = lf::ReportDataFolder(
        lf::ProgramFolders::FromEnvironment(QCoreApplication::applicationFilePath().toStdString()));
    std::fputs(report.text.c_str(), stdout);
    return report.complete ? 0 : 1;
  }

  lf::QtUi ui;
  lf::RegisterShellDialogs(ui);
  lf::RegisterSheetDialogs(ui);
  lf::RegisterWizardDialogs(ui);
  lf::DesktopWindows windows;
  lf::ProgramState state(ui, windows,
                         lf::ProgramFolders::FromEnvironment(QCoreApplication::applicationFilePath().toStdString()));
  lf::RegisterColumnPropertiesDialog(ui, state);
  lf::MainWindow window(state);
  windows.Attach(&window);
  ui.SetParentWindow(&window);
  ui.SetStatusLabel(window.findChild<QLabel*>(QStringLiteral("lblStatusBar")));

  // Qt has taken its own options out of argv; the rest, joined with single blanks, is the one path to open.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);

  lf::RunStartup(state, lf::kVersionLabel, commandLine);
  return QApplication::exec();
}
