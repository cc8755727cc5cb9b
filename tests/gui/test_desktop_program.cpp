// The desktop program's parts as the program joins them: the commands of its main window over real
// lexicon windows.

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStringList>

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

}  // namespace
}  // namespace lf
