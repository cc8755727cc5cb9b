// The desktop program: the Qt Ui, the program state and the main window, then the startup steps.

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <string>

#include "document/data_files.h"
#include "document/startup.h"
#include "shell/qt/desktop_program.h"
#include "util/file_util.h"
#include "util/version.h"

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

  lf::DesktopProgram program(
      lf::ProgramFolders::FromEnvironment(QCoreApplication::applicationFilePath().toStdString()));

  // Qt has taken its own options out of argv; the rest, joined with single blanks, is the one path to open.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);

  lf::RunStartup(program.state, lf::kVersionLabel, commandLine);
  return QApplication::exec();
}
