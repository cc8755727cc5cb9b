// The desktop program: a main window, the Qt Ui and the program state, then the startup steps.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <string>

#include "util/version.h"
#include "document/file_commands.h"
#include "document/program_state.h"
#include "document/startup.h"
#include "platform/ui/qt/qt_ui.h"
#include "util/file_util.h"

int main(int argc, char* argv[]) {
  lf::IgnoreFileSizeSignal();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lexiforge"));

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
  lf::ProgramState state(ui, lf::ProgramFolders::FromEnvironment(QCoreApplication::applicationFilePath().toStdString()));
  state.hooks.showMainWindow = [&window] { window.show(); };
  state.hooks.openFile = [&state](const std::string& path) { return lf::OpenFile(state, path); };

  // Qt has taken its own options out of argv; the rest, joined with single blanks, is the one path to open.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);

  lf::RunStartup(state, lf::kVersionLabel, commandLine);
  return QApplication::exec();
}
