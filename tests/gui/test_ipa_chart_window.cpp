// The IPA chart as a user works with it: opened from the menu, the edit bar or the column dialog, its
// symbols clicked into the cell being edited or the dialog's box that had the focus.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "columns/column_command.h"
#include "columns/column_properties_form.h"
#include "document/program_state.h"
#include "document/startup.h"
#include "gui/gui_test_support.h"
#include "platform/sheet/qt/sheet_grid_view.h"
#include "shell/qt/desktop_program.h"
#include "shell/qt/ipa_chart_window.h"
#include "support/temp_folder.h"
#include "support/test_state.h"

namespace lf {
namespace {

// The chart's button for the symbol of this name, in its section or in the recent row.
QToolButton* Button(QWidget& chart, const char* name, bool recent = false) {
  for (auto* button : chart.findChildren<QToolButton*>())
    if (button->accessibleName() == QString::fromUtf8(name) &&
        button->objectName().startsWith(QLatin1String("cmdRecent")) == recent)
      return button;
  ADD_FAILURE() << "no button " << name;
  return nullptr;
}

void Click(QWidget& chart, const char* name) {
  QToolButton* button = Button(chart, name);
  ASSERT_NE(button, nullptr);
  // Its section's tab in front, as a user would have it.
  auto* tabs = chart.findChild<QTabWidget*>(QStringLiteral("tabSections"));
  for (int tab = 0; tab < tabs->count(); ++tab)
    if (tabs->widget(tab)->isAncestorOf(button)) tabs->setCurrentIndex(tab);
  QTest::mouseClick(button, Qt::LeftButton);
}

class IpaChartWindowTest : public ::testing::Test {
 protected:
  IpaChartWindowTest() {
    program.window.show();
    NewLanguagePrompt(program.state, false, false);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&program.window));
    program.window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&program.window));
  }
  SheetGridView* Grid() { return qobject_cast<SheetGridView*>(program.window.WindowOf(1)->widget()); }
  Sheet& sheet() { return *program.state.Document(1).window->sheet; }

  WithApp app;
  TempFolder root{"lexiforge-gui"};
  DesktopProgram program{FoldersIn(root.path())};
};

TEST_F(IpaChartWindowTest, ASymbolGoesIntoTheCellBeingEditedAndADiacriticOntoItsLetter) {
  sheet().SetText(1, 1, "l\xC9\x9B");  // lɛ
  sheet().SetCurrentCell(1, 1);
  SheetGridView* grid = Grid();
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_F2);
  QLineEdit* editor = grid->CellEditor();
  ASSERT_NE(editor, nullptr);
  // The key from the cell editor; the chart takes the focus, and the cell editor stays open.
  QTest::keyClick(editor, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
  IpaChartWindow* chart = program.window.ChartWindow();
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->isVisible());
  QApplication::setActiveWindow(chart);  // as a click on it does; the offscreen platform does not on its own
  ASSERT_EQ(QApplication::activeWindow(), chart);
  ASSERT_EQ(grid->CellEditor(), editor);

  editor->setCursorPosition(1);  // between l and ɛ
  Click(*chart, "voiceless postalveolar fricative");
  ASSERT_EQ(grid->CellEditor(), editor);
  EXPECT_EQ(editor->text(), QString::fromUtf8("lʃɛ"));
  editor->end(false);
  Click(*chart, "nasalized");
  EXPECT_EQ(editor->text(), QString::fromUtf8("lʃɛ\xCC\x83"));
  EXPECT_EQ(program.window.findChild<QLineEdit*>(QStringLiteral("SSEdit1"))->text(), editor->text());
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(sheet().Text(1, 1), "lʃɛ\xCC\x83");

  // The recent row, latest first, speaks the symbols' names, and types as the chart does.
  QToolButton* latest = Button(*chart, "nasalized", true);
  ASSERT_NE(latest, nullptr);
  EXPECT_EQ(latest->objectName(), "cmdRecent[0]");
  EXPECT_EQ(latest->text(), QString::fromUtf8("\u25CC\u0303"));
  EXPECT_EQ(Button(*chart, "voiceless postalveolar fricative", true)->objectName(), "cmdRecent[1]");
  EXPECT_FALSE(chart->findChild<QToolButton*>(QStringLiteral("cmdRecent[2]"))->isVisibleTo(chart));
  EXPECT_EQ(Button(*chart, "voiceless postalveolar fricative")->toolTip(), "voiceless postalveolar fricative");

  // The grid itself, without an editor: the current cell opens for editing behind what it holds.
  sheet().SetText(2, 1, "ka");
  sheet().SetCurrentCell(2, 1);
  QApplication::setActiveWindow(&program.window);
  grid->setFocus();
  QTest::mouseClick(Button(*chart, "voiceless postalveolar fricative", true), Qt::LeftButton);
  ASSERT_NE(grid->CellEditor(), nullptr);
  EXPECT_EQ(grid->CellEditor()->text(), QString::fromUtf8("kaʃ"));
}

TEST_F(IpaChartWindowTest, ASymbolGoesIntoTheColumnDialogsBoxAtItsCursor) {
  sheet().SetCurrentCell(1, 1);
  std::string typed;
  IpaChartWindow* chartInDialog = nullptr;
  QTimer::singleShot(0, &program.window, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* patterns = dialog->findChild<QPlainTextEdit*>(QStringLiteral("txtPatterns"));
    ASSERT_NE(patterns, nullptr);
    patterns->setFocus();
    patterns->setPlainText(QStringLiteral("CV\nCVC"));
    QTextCursor cursor = patterns->textCursor();
    cursor.setPosition(2);  // behind the first line's V
    patterns->setTextCursor(cursor);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdIpaChart")), Qt::LeftButton);
    chartInDialog = program.window.ChartWindow();
    ASSERT_NE(chartInDialog, nullptr);
    EXPECT_EQ(chartInDialog->parentWidget(), dialog);  // else the modal dialog would block it
    Click(*chartInDialog, "voiced velar nasal");
    Click(*chartInDialog, "long");
    typed = patterns->toPlainText().toStdString();
    // The key opens it too, from a box of the dialog (which, as the user types in it, is the active window).
    QApplication::setActiveWindow(dialog);  // as the offscreen platform does not on its own
    auto* heading = dialog->findChild<QLineEdit*>(QStringLiteral("txtColName"));
    heading->setFocus();
    heading->setText(QStringLiteral("Root"));
    QTest::keyClick(heading, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    Click(*program.window.ChartWindow(), "voiced velar nasal");
    EXPECT_EQ(heading->text(), QString::fromUtf8("Rootŋ"));
    dialog->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
  });
  RunColumnCommand(program.state, kColumnGenerate);
  EXPECT_EQ(typed, "CVŋː\nCVC");
  EXPECT_EQ(sheet().ColumnLabel(1), "Rootŋ");
  // The chart went with the dialog; opened again it stands by the main window and remembers what was used.
  EXPECT_EQ(program.window.ChartWindow(), nullptr);
  program.window.Action(QStringLiteral("mnuLIpaChart"))->trigger();
  IpaChartWindow* chart = program.window.ChartWindow();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->parentWidget(), &program.window);
  EXPECT_EQ(Button(*chart, "voiced velar nasal", true)->objectName(), "cmdRecent[0]");
  EXPECT_EQ(Button(*chart, "long", true)->objectName(), "cmdRecent[1]");
}

// Every section's page, saved as ipa_chart_N.png in the build folder for a person to look at (under
// xvfb-run with QT_QPA_PLATFORM=xcb, with the desktop's fonts); the window fits a screen of 800 x 600.
TEST_F(IpaChartWindowTest, TheChartFitsASmallScreen) {
  program.window.Action(QStringLiteral("mnuLIpaChart"))->trigger();
  IpaChartWindow* chart = program.window.ChartWindow();
  ASSERT_NE(chart, nullptr);
  chart->adjustSize();
  EXPECT_LE(chart->width(), 800);
  EXPECT_LE(chart->height(), 600);
  auto* tabs = chart->findChild<QTabWidget*>(QStringLiteral("tabSections"));
  for (int tab = 0; tab < tabs->count(); ++tab) {
    tabs->setCurrentIndex(tab);
    QApplication::processEvents();
    const QString path =
        QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("ipa_chart_%1.png").arg(tab));
    EXPECT_TRUE(chart->grab().save(path)) << path.toStdString();
  }
}

}  // namespace
}  // namespace lf
