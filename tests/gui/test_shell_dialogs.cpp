// The shell's small windows as a user meets them: the text viewer that shows the read-me file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>

#include "document/document_window_form.h"
#include "document/program_state.h"
#include "gui/gui_test_support.h"
#include "platform/ui/qt/qt_ui.h"
#include "shell/notes_window.h"
#include "shell/qt/shell_dialogs.h"
#include "support/test_state.h"
#include "shell/view_text_form.h"

namespace lf {
namespace {

std::string ShippedReadMe() {
  QFile file(QStringLiteral(LEXIFORGE_SOURCE_DATA "/README.TXT"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll().toStdString();
}

class ViewTextDialogTest : public ::testing::Test {
 protected:
  ViewTextDialogTest() {
    form.caption = "Read Me";
    form.text = ShippedReadMe();
  }
  std::unique_ptr<QDialog> Open() {
    std::unique_ptr<QDialog> dialog(MakeViewTextDialog(form, nullptr));
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    return dialog;
  }
  WithApp app;
  ViewTextForm form;
};

TEST_F(ViewTextDialogTest, ShowsTheTextUnchangeableAndItsLinesWhole) {
  std::unique_ptr<QDialog> dialog = Open();
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Read Me");
  auto* text = Child<QPlainTextEdit>(*dialog, "Text1");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->toPlainText().toStdString(), form.text);
  text->setFocus();
  QTest::keyClicks(text, QStringLiteral("xyz"));
  QTest::keyClick(text, Qt::Key_Delete);
  EXPECT_EQ(text->toPlainText().toStdString(), form.text) << "typing changes nothing";

  // The read-me file is laid out in lines of up to 100 columns; none of them is broken on a screen as
  // narrow as the test's (800 pixels).
  int widest = 0;
  for (const QString& line : text->toPlainText().split(QLatin1Char('\n')))
    widest = std::max(widest, text->fontMetrics().horizontalAdvance(line));
  EXPECT_GT(widest, text->fontMetrics().horizontalAdvance(QString(80, QLatin1Char('0'))) - 1);
  EXPECT_LE(widest, text->viewport()->width() - 2 * static_cast<int>(text->document()->documentMargin()));
}

TEST_F(ViewTextDialogTest, OkClosesOnEnterAndOnEsc) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    std::unique_ptr<QDialog> dialog = Open();
    auto* ok = Child<QPushButton>(*dialog, "Command1");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text().toStdString(), "&OK");
    Child<QPlainTextEdit>(*dialog, "Text1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_FALSE(dialog->isVisible());
  }
}

}  // namespace
}  // namespace lf

namespace lf {
namespace {

// Types into the notes box and moves on with Tab, then OK.
void TypeNotesAndTabOut(QDialog& dialog) {
  auto* text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
  ASSERT_NE(text, nullptr);
  text->setFocus();
  QTest::keyClicks(text, QStringLiteral("ab"));
  QTest::keyClick(text, Qt::Key_Tab, Qt::ControlModifier);
  QTest::keyClicks(text, QStringLiteral("c"));
  EXPECT_EQ(text->toPlainText().toStdString(), "ab\tc");
  QTest::keyClick(text, Qt::Key_Tab);
  ASSERT_NE(dialog.focusWidget(), nullptr);
  EXPECT_EQ(dialog.focusWidget()->objectName().toStdString(), "chkShowFirst");
  dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
}

TEST(NotesDialog, TabLeavesTheNotesAndCtrlTabTypesATab) {
  App();
  TempFolder root{"lexiforge-gui"};
  QtUi ui;
  TestWindows windows;
  ProgramState state{ui, windows, FoldersIn(root.path())};
  RegisterShellDialogs(ui);
  ASSERT_TRUE(CreateDocument(state));
  state.activeDocument = 1;
  bool seen = false;
  // The user's part runs once the modal dialog's loop has started; a failed check still closes it.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    seen = true;
    TypeNotesAndTabOut(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
  DocumentWindowForm form(state, 1);
  ui.ShowModal(form);
  ASSERT_TRUE(seen);
  EXPECT_EQ(LoadNotes(state, 1).text, "ab\tc");
}

}  // namespace
}  // namespace lf
