// The desktop program's parts as the program joins them: the commands of its main window over real
// lexicon windows.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "columns/column_update.h"
#include "document/program_state.h"
#include "document/startup.h"
#include "gui/gui_test_support.h"
#include "shell/lexicon_window.h"
#include "shell/qt/desktop_program.h"
#include "support/temp_folder.h"
#include "support/test_state.h"
#include "util/alphabet_order.h"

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

// At the start the splash comes first and stays alone: the empty lexicon (or the file named on the command
// line) comes only when it has gone, and it never takes the keys the user types into the main window.
TEST(DesktopProgram, TheStartWaitsForTheSplashWhichNeverTakesTheKeyboard) {
  App();
  for (const bool withFile : {false, true}) {
    SCOPED_TRACE(withFile);
    TempFolder root("lexiforge-gui");
    DesktopProgram program(FoldersIn(root.path()));
    const std::string file = withFile ? root.Write("words.txt", "kala\r\n") : std::string();
    RunStartup(program.state, "1.10", file);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&program.window));
    auto* splash = program.window.findChild<QDialog*>(QStringLiteral("frmAboutBox"));
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(program.state.DocumentCount(), 0) << "nothing before the splash has gone";
    EXPECT_TRUE(splash->testAttribute(Qt::WA_ShowWithoutActivating));
    // The main window is active again once the window system has had its say (long before the splash's
    // own five seconds end).
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &program.window; }, 1000));
    EXPECT_FALSE(splash->isAncestorOf(QApplication::focusWidget()));
    splash->close();
    ASSERT_EQ(program.state.DocumentCount(), 1);
    EXPECT_EQ(program.state.Document(1).window->caption, withFile ? file : "Lexicon1");
  }
}

// The about box (from the Help menu and as the splash) and the line input box stand in the middle of the
// screen, not over the main window, which here sits in its top left corner.
TEST(DesktopProgram, TheAboutBoxSplashAndLineInputBoxAreCentredOnTheScreen) {
  App();
  TempFolder root("lexiforge-gui");
  DesktopProgram program(FoldersIn(root.path()));
  program.window.setGeometry(0, 0, 420, 300);
  program.window.show();
  NewLanguagePrompt(program.state, false, false);
  const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
  const auto expectCentred = [&](QWidget& window, const char* name) {
    SCOPED_TRACE(name);
    const QPoint off = window.frameGeometry().center() - middle;  // a pixel or two of rounding either way
    EXPECT_LE(std::abs(off.x()), 2) << window.frameGeometry().center().x();
    EXPECT_LE(std::abs(off.y()), 2) << window.frameGeometry().center().y();
  };
  for (const char* command : {"mnuHAboutLexiforge", "FormatHeading"}) {
    bool seen = false;
    QTimer::singleShot(0, &program.window, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      seen = true;
      expectCentred(*dialog, command);
      dialog->reject();
    });
    program.window.Action(QString::fromLatin1(command))->trigger();
    EXPECT_TRUE(seen) << command;
  }
  program.window.ShowSplash([] {});
  auto* splash = program.window.findChild<QDialog*>(QStringLiteral("frmAboutBox"));
  ASSERT_NE(splash, nullptr);
  expectCentred(*splash, "splash");
  splash->close();
}

// New lexicon windows open one below and right of the other, each inside the main window's visible area,
// starting again at the top left when the next would reach beyond it.
TEST(DesktopProgram, NewLexiconWindowsCascadeInsideTheVisibleArea) {
  App();
  TempFolder root("lexiforge-gui");
  DesktopProgram program(FoldersIn(root.path()));
  program.window.resize(900, 640);
  program.window.show();
  const QRect visible = program.window.Area()->viewport()->rect();
  std::vector<QPoint> corners;
  for (int i = 0; i < 12; ++i) {
    NewLanguagePrompt(program.state, false, false);
    QMdiSubWindow* window = program.window.WindowOf(program.state.activeDocument);
    ASSERT_NE(window, nullptr);
    SCOPED_TRACE(i);
    EXPECT_TRUE(visible.contains(window->geometry())) << window->geometry().x() << "," << window->geometry().y();
    corners.push_back(window->pos());
  }
  EXPECT_EQ(corners[0], QPoint(0, 0));
  EXPECT_GT(corners[1].x(), corners[0].x());
  EXPECT_GT(corners[1].y(), corners[0].y());
  EXPECT_NE(std::count(corners.begin() + 1, corners.end(), QPoint(0, 0)), 0) << "the cascade starts again";
}

// The notes window through Lexicon > Document: notes with CR LF breaks (and a letter stored decomposed, as
// an earlier build may have kept it) given back with OK as they were are no change; lines typed into it are
// stored with CR LF, composed.
TEST(DesktopProgram, NotesKeepTheirLineBreaksAndAnUntouchedOkChangesNothing) {
  App();
  TempFolder root("lexiforge-gui");
  DesktopProgram program(FoldersIn(root.path()));
  program.window.show();
  NewLanguagePrompt(program.state, false, false);
  DocumentRecord& record = program.state.Document(1).record;
  record.Notes = "Spoken in the hills.\r\nWritten nowhere, cafe\xCC\x81.";
  const auto pressOk = [&](const QString& typed) {
    QTimer::singleShot(0, &program.window, [typed] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* text = dialog->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->toPlainText().toStdString(), "Spoken in the hills.\nWritten nowhere, cafe\xCC\x81.");
      if (!typed.isEmpty()) {
        text->moveCursor(QTextCursor::End);
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, typed);
      }
      dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    program.window.Action(QStringLiteral("mnuLDocument"))->trigger();
  };
  pressOk({});
  EXPECT_EQ(record.Notes, "Spoken in the hills.\r\nWritten nowhere, cafe\xCC\x81.");
  EXPECT_FALSE(HasUnsavedChanges(program.state, 1));
  pressOk(QStringLiteral("Sung at dusk."));
  EXPECT_EQ(record.Notes, "Spoken in the hills.\r\nWritten nowhere, caf\xC3\xA9.\r\nSung at dusk.");
  EXPECT_TRUE(HasUnsavedChanges(program.state, 1));
}

// Lexicon > Alphabet on a real lexicon window, from the keyboard: the letters typed reorder the preview at
// once, OK is refused with a word while a letter is given twice, and the letters OK takes are the lexicon's,
// which is then marked changed.
TEST(DesktopProgram, TheAlphabetDialogSortsItsPreviewAsTypedAndStoresTheLettersOnOk) {
  App();
  TempFolder root("lexiforge-gui");
  DesktopProgram program(FoldersIn(root.path()));
  program.window.show();
  NewLanguagePrompt(program.state, false, false);
  Sheet& sheet = *program.state.Document(1).window->sheet;
  for (const char* word : {"\u014ba", "xa", "cha", "ca", "na"}) sheet.SetText(sheet.LastRow() + 1, 1, word);
  sheet.SetCurrentCell(1, 1);
  DocumentRecord& record = program.state.Document(1).record;
  EXPECT_NE(record.State, kStateDirty);

  std::vector<QStringList> previews;
  QString refusal;
  QTimer::singleShot(0, &program.window, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName().toStdString(), "frmAlphabet");
    auto* letters = Child<QLineEdit>(*dialog, "txtAlphabet");
    auto* preview = Child<QListWidget>(*dialog, "lstPreview");
    auto* repeated = Child<QLabel>(*dialog, "lblRepeated");
    ASSERT_TRUE(letters && preview && repeated);
    EXPECT_EQ(dialog->focusWidget(), letters);
    const auto items = [preview] {
      QStringList out;
      for (int i = 0; i < preview->count(); ++i) out << preview->item(i)->text();
      return out;
    };
    previews.push_back(items());
    QTest::keyClicks(letters, QStringLiteral("a c ch n "));
    QTest::sendKeyEvent(QTest::Click, letters, Qt::Key_unknown, QStringLiteral("\u014b"), Qt::NoModifier);
    QTest::keyClicks(letters, QStringLiteral(" c"));
    previews.push_back(items());
    EXPECT_EQ(repeated->text().toStdString(), "c");
    Shot(*dialog, "alphabet_given_twice");
    // Refused: the word comes in a message box, and the dialog stays.
    QTimer::singleShot(0, dialog, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      refusal = box->text();
      box->accept();
    });
    QTest::keyClick(letters, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(letters, Qt::Key_Backspace);
    QTest::keyClick(letters, Qt::Key_Backspace);
    EXPECT_EQ(repeated->text().toStdString(), "none");
    // Tab reaches the preview, then OK.
    QTest::keyClick(letters, Qt::Key_Tab);
    EXPECT_EQ(dialog->focusWidget(), preview);
    QTest::keyClick(preview, Qt::Key_Tab);
    auto* ok = Child<QPushButton>(*dialog, "cmdOK");
    EXPECT_EQ(dialog->focusWidget(), ok);
    QTest::keyClick(ok, Qt::Key_Space);
  });
  program.window.Action(QStringLiteral("mnuLAlphabet"))->trigger();
  ASSERT_EQ(previews.size(), 2u);
  EXPECT_EQ(previews[0], (QStringList{"ca", "cha", "na", "xa", "\u014ba"}));
  EXPECT_EQ(previews[1], (QStringList{"ca", "cha", "na", "\u014ba", "xa"}));
  EXPECT_EQ(refusal.toStdString(), "Each letter may be given only once.  Given twice: c.");
  EXPECT_EQ(record.Alphabet, "a c ch n \u014b");
  EXPECT_EQ(record.State, kStateDirty);
}

}  // namespace
}  // namespace lf
