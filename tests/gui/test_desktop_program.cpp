// The desktop program's parts as the program joins them: the commands of its main window over real
// lexicon windows.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <filesystem>
#include <string>
#include <vector>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStringList>

#include "columns/column_update.h"
#include "document/program_state.h"
#include "document/startup.h"
#include "gui/gui_test_support.h"
#include "shell/qt/desktop_program.h"
#include "support/temp_folder.h"
#include "support/test_state.h"

namespace lf {
namespace {

int VisibleWindows(MainWindow& window) {
  int visible = 0;
  for (QMdiSubWindow* lexicon : window.Area()->subWindowList()) visible += lexicon->isHidden() ? 0 : 1;
  return visible;
}

// A closed window waits hidden for its deletion until the program's loop runs again; a tile in the same
// turn showed it again, and the Window menu listed it.
TEST(DesktopProgram, RightAfterAClosureTheWindowCommandsSeeOnlyTheOpenLexicons) {
  App();
  TempFolder root("lexiforge-gui");
  DesktopProgram program(FoldersIn(root.path()));
  program.window.show();
  for (int i = 0; i < 3; ++i) NewLanguagePrompt(program.state, false, false);
  ASSERT_EQ(VisibleWindows(program.window), 3);
  program.window.Action(QStringLiteral("FileClose"))->trigger();  // unchanged: closes without asking
  for (const char* tile : {"WindowTileHorizontal", "WindowTileVertical"}) {
    SCOPED_TRACE(tile);
    program.window.Action(QString::fromLatin1(tile))->trigger();
    EXPECT_EQ(VisibleWindows(program.window), 2);
  }
  // The Window menu, opened in the same turn, lists the two open lexicons, numbered from 1.
  auto* menu = program.window.findChild<QMenu*>(QStringLiteral("Window"));
  ASSERT_NE(menu, nullptr);
  QMetaObject::invokeMethod(menu, "aboutToShow");
  QStringList listed;
  for (QAction* item : menu->actions().mid(5)) listed << item->text();
  EXPECT_EQ(listed.join(QStringLiteral(" | ")).toStdString(), "&1 Lexicon1 | &2 Lexicon2");
}

// The user accepts the wizard, walks it with its first choices and takes the offer to fill the lexicon by
// pressing Enter, so Yes must be the question's default.
TEST(DesktopProgram, TheWizardsLexiconIsOfferedToBeFilledWithYesTheDefault) {
  App();
  TempFolder root("lexiforge-gui");
  const ProgramFolders folders = FoldersIn(root.path());
  std::filesystem::copy_file(std::string(LEXIFORGE_FIXTURES) + "/../../data/NEWLANG.WZD", folders.data + "/NEWLANG.WZD");
  DesktopProgram program(folders);
  program.window.show();

  std::vector<std::string> seen;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      seen.push_back(box->text().toStdString());
      if (box->text().toStdString() == kFillLexiconQuestion) {
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
        QTest::keyClick(box, Qt::Key_Return);
      } else {
        box->button(QMessageBox::Yes)->click();
      }
    } else if (modal->objectName() == QStringLiteral("frmWizard")) {
      seen.push_back("wizard");
      Child<QLineEdit>(*modal, "txtOneAnswer")->setText(QStringLiteral("Elvish"));
      auto* next = Child<QPushButton>(*modal, "cmdNext");
      while (next->isEnabled()) next->click();
      Child<QPushButton>(*modal, "cmdFinish")->click();
    }
    if (modal->isVisible() && !qobject_cast<QMessageBox*>(modal)) modal->close();  // never leave the test waiting
  });
  poll.start(10);
  NewLanguagePrompt(program.state, true, false);
  poll.stop();

  EXPECT_EQ(seen, (std::vector<std::string>{"Do you want to create a language using the New Language Wizard?",
                                            "wizard", kFillLexiconQuestion}));
  ASSERT_TRUE(HasActiveLexicon(program.state));
  const Sheet& sheet = ActiveSheetHandle(program.state);
  EXPECT_EQ(sheet.Text(1, 1), "I");
  EXPECT_FALSE(sheet.Text(1, 2).empty());                     // Root, generated
  EXPECT_FALSE(sheet.Text(1, 3).empty());                     // Spelling, transformed
  EXPECT_EQ(sheet.DisplayText(1, 5), sheet.Text(1, 3));       // Compound, formulated
}

}  // namespace
}  // namespace lf
