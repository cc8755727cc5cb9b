// The desktop program: a main window, the Qt Ui and the program state, then the startup steps.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <clocale>
#include <cstdio>
#include <string>

#include "util/version.h"
#include "columns/qt/column_properties_dialog.h"
#include "document/data_files.h"
#include "document/program_state.h"
#include "document/program_windows.h"
#include "document/startup.h"
#include "platform/ui/qt/qt_ui.h"
#include "util/file_util.h"

namespace {

// The windows the program has so far: the main window. The splash, the wizard and the lexicon windows
// are not built yet; until they are, they act as in a program without windows (nothing is shown, the
// wizard does not run).
class DesktopWindows final : public lf::HeadlessWindows {
 public:
  explicit DesktopWindows(QMainWindow& main) : main_(main) {}

  void ShowMainWindow() override { main_.show(); }

 private:
  QMainWindow& main_;
};

}  // namespace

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

  QMainWindow window;
  window.setObjectName(QStringLiteral("frmMain"));
  window.setWindowTitle(QStringLiteral("Lexiforge"));
  window.resize(900, 600);
  auto* status = new QLabel(&window);
  status->setObjectName(QStringLiteral("lblStatusBar"));
  window.statusBar()->addWidget(status, 1);

  lf::QtUi ui;
  ui.SetParentWindow(&window);
  ui.SetStatusLabel(status);
  DesktopWindows windows(window);
  lf::ProgramState state(ui, windows,
                         lf::ProgramFolders::FromEnvironment(QCoreApplication::applicationFilePath().toStdString()));

  lf::RegisterColumnPropertiesDialog(ui, state);

  // Qt has taken its own options out of argv; the rest, joined with single blanks, is the one path to open.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);

  lf::RunStartup(state, lf::kVersionLabel, commandLine);
  return QApplication::exec();
}
