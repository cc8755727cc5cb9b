// Edit > Undo and Edit > Redo through the real main window: the keys, the captions naming the steps, and
// the changed marker of the lexicon's window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <string>

#include "document/file_commands.h"
#include "document/program_state.h"
#include "platform/sheet/ss_api.h"
#include "shell/qt/desktop_windows.h"
#include "shell/qt/main_window.h"
#include "support/test_state.h"
#include "gui/gui_test_support.h"

namespace lf {
namespace {

// Runs each test in a shown main window with one new lexicon, document 1. The helpers sheet(),
// grid() and Marked() stay with document 1 whichever window is active, while Caption() and
// Enabled() read the main window's shared menu actions.
class UndoRedoTest : public ::testing::Test {
 protected:
  // The order matters: the state is built from the folder, the UI and the windows above it.
  struct State {
    TempFolder root{"lexiforge-gui-undo"};
    TestUi ui;
    DesktopWindows windows;
    ProgramState state{ui, windows, FoldersIn(root.path())};
  };
  UndoRedoTest() {
    // The state needs the windows object and the main window needs the state, so the two are
    // joined only here, before FileNew asks for a lexicon window.
    t.windows.Attach(&window);
    window.Action(QStringLiteral("FileNew"))->trigger();
    window.show();
    window.activateWindow();
    // Without an active window QApplication::focusWidget() is null, and Type() sends its keys
    // there.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    window.WindowOf(1)->showMaximized();  // laid out, so that scrolling means what it does on a screen
    QApplication::processEvents();
    grid()->setFocus();
  }
  Sheet& sheet() { return *t.state.Document(1).window->sheet; }
  QWidget* grid() { return window.WindowOf(1)->widget(); }
  std::string Caption(const char* action) { return window.Action(QString::fromLatin1(action))->text().toStdString(); }
  bool Enabled(const char* action) { return window.Action(QString::fromLatin1(action))->isEnabled(); }
  // Enters text as a user does, so that it becomes an undo step named after the cell. Return
  // commits the entry; focus then goes back to the grid, where the tests press their shortcuts.
  void Type(int row, int col, const QString& text) {
    sheet().SetCurrentCell(row, col);
    QTest::keyClicks(grid(), text.left(1));  // opens the cell's editor, which takes the rest
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    grid()->setFocus();
  }
  bool Marked() {
    window.RefreshWindowTitles();  // as the timer does
    return window.WindowOf(1)->isWindowModified();
  }

  WithApp app;  // before any widget
  State t;
  // Declared last so that it is destroyed first, while the state it refers to still exists.
  MainWindow window{t.state};
};

TEST_F(UndoRedoTest, CtrlZAndCtrlShiftZUndoAndRedoTypingWithCaptionsNamingTheSteps) {
  EXPECT_EQ(Caption("EditUndo"), "&Undo");
  EXPECT_FALSE(Enabled("EditUndo"));
  EXPECT_FALSE(Enabled("EditRedo"));

  Type(3, 2, QStringLiteral("kelo"));
  ASSERT_EQ(sheet().Text(3, 2), "kelo");
  EXPECT_EQ(Caption("EditUndo"), "&Undo Typing in B3");
  EXPECT_TRUE(Enabled("EditUndo"));
  EXPECT_TRUE(Marked());

  auto* view = qobject_cast<QTableView*>(grid());
  ASSERT_NE(view, nullptr);
  sheet().SetTopLeft(400, 20);  // the user scrolled away
  sheet().SetCurrentCell(410, 22);
  QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(sheet().IsEmpty(3, 2));
  EXPECT_EQ(sheet().CurrentRow(), 3) << "the cell that came back is the current one";
  EXPECT_EQ(view->currentIndex().row(), 2);
  // The scroll bar counts rows from 0 and TopRow() from 1, so this shows that view and sheet
  // scrolled back together.
  EXPECT_EQ(view->verticalScrollBar()->value(), sheet().TopRow() - 1);
  EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->currentIndex()))) << "and in view";
  EXPECT_EQ(Caption("EditRedo"), "R&edo Typing in B3");
  EXPECT_FALSE(Enabled("EditUndo"));
  EXPECT_FALSE(Marked()) << "back where the lexicon was made";

  QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(sheet().Text(3, 2), "kelo");
  EXPECT_TRUE(Marked());
  // Undone once more so that Ctrl+Y has a step to redo.
  QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(sheet().Text(3, 2), "kelo") << "Ctrl+Y redoes as well";
  EXPECT_FALSE(Enabled("EditRedo"));
}

TEST_F(UndoRedoTest, MenuCommandsAreStepsAndANewOneDropsTheRedo) {
  // Fills A1:A3 with c, b, a ('d' minus the row), so that an ascending sort visibly changes A1
  // from c to a.
  for (int row = 1; row <= 3; ++row) sheet().SetText(row, 1, std::string(1, static_cast<char>('d' - row)));
  sheet().SetSelection({1, 1, 3, 1});
  window.Action(QStringLiteral("imgSortAscending"))->trigger();
  EXPECT_EQ(sheet().Text(1, 1), "a");
  EXPECT_EQ(Caption("EditUndo"), "&Undo Sort Ascending");
  window.Action(QStringLiteral("InsertClear"))->trigger();
  EXPECT_EQ(Caption("EditUndo"), "&Undo Clear");

  QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
  // Undoing Clear gives back the sorted column, hence a; only the next undo, of the sort, brings c
  // back.
  EXPECT_EQ(sheet().Text(1, 1), "a");
  EXPECT_EQ(Caption("EditUndo"), "&Undo Sort Ascending");
  EXPECT_EQ(Caption("EditRedo"), "R&edo Clear");
  QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(sheet().Text(1, 1), "c");

  // Both Clear and Sort Ascending are waiting to be redone at this point.
  Type(5, 1, QStringLiteral("new"));
  EXPECT_FALSE(Enabled("EditRedo")) << "a new change drops what was undone";
  EXPECT_EQ(Caption("EditRedo"), "R&edo");
}

TEST_F(UndoRedoTest, EachLexiconHasItsOwnHistory) {
  Type(1, 1, QStringLiteral("first"));
  window.Action(QStringLiteral("FileNew"))->trigger();
  EXPECT_EQ(Caption("EditUndo"), "&Undo") << "the new lexicon has nothing to undo";
  // The captions follow the active window, so returning to Lexicon1 shows its own last step again.
  window.Area()->setActiveSubWindow(window.WindowOf(1));
  EXPECT_EQ(Caption("EditUndo"), "&Undo Typing in A1");
}

// Lexicon1 has Words in D, Spelled (from D) in E, Modern (from B) in F and Reader (from E) in H; Lexicon2 has
// Old in C. D:F cut in Lexicon1 and pasted at B in Lexicon2 take their headings and records along.
TEST_F(UndoRedoTest, ColumnsCutAndPastedIntoAnotherLexiconMoveTheirRecordsAndEachWindowUndoesItsSide) {
  // Adds a column record and gives the sheet the same heading. A source of 0 makes a generated
  // column; any other number is the column that a transform reads.
  const auto record = [&](int document, int location, const char* heading, int16 source) {
    ColumnPropertyRecord& added = NewColumnRecord(t.state);
    added.OwnerDocument = static_cast<int16>(document);
    added.LOCATION = static_cast<int16>(location);
    added.ACTIVETAB = source ? kTransform : kGenerate;
    added.XFMSOURCE = source;
    added.HEADING = heading;
    t.state.Document(document).window->sheet->SetColumnLabel(location, heading);
  };
  // Finds a record by owner and heading, since a paste changes its LOCATION; null when that
  // lexicon has no such record. Called anew for each check because the commands in between change
  // the list.
  const auto owned = [&](int document, const char* heading) -> const ColumnPropertyRecord* {
    for (const auto& r : t.state.columns)
      if (r.OwnerDocument == document && r.HEADING == heading) return &r;
    return nullptr;
  };
  sheet().SetText(1, 4, "gor");
  record(1, 4, "Words", 0);
  record(1, 5, "Spelled", 4);
  record(1, 6, "Modern", 2);
  record(1, 8, "Reader", 5);
  window.Action(QStringLiteral("FileNew"))->trigger();
  Sheet& other = *t.state.Document(2).window->sheet;
  record(2, 3, "Old", 0);
  window.Area()->setActiveSubWindow(window.WindowOf(1));
  // Rows 1 to SSMaxRow() take the columns whole, D to F.
  sheet().SetSelection({1, 4, SSMaxRow(), 6});
  window.Action(QStringLiteral("EditCut"))->trigger();

  window.Area()->setActiveSubWindow(window.WindowOf(2));
  ASSERT_EQ(t.state.activeDocument, 2);
  // The three columns land on B, C and D, two places to the left, so Old in C is covered.
  other.SetSelection({1, 2, SSMaxRow(), 2});
  window.Action(QStringLiteral("EditPaste"))->trigger();
  EXPECT_EQ(other.Text(1, 2), "gor");
  EXPECT_EQ(other.ColumnLabel(2) + "," + other.ColumnLabel(3) + "," + other.ColumnLabel(4), "Words,Spelled,Modern");
  EXPECT_EQ(sheet().ColumnLabel(4) + sheet().ColumnLabel(5) + sheet().ColumnLabel(6), "");
  ASSERT_TRUE(owned(2, "Words") && owned(2, "Spelled") && owned(2, "Modern"));
  EXPECT_FALSE(owned(1, "Words") || owned(1, "Spelled") || owned(1, "Modern")) << "the records left Lexicon1";
  EXPECT_EQ(owned(2, "Words")->LOCATION, 2);
  EXPECT_EQ(owned(2, "Spelled")->LOCATION, 3);
  // Spelled read column 4, which was cut along with it and is now column 2.
  EXPECT_EQ(owned(2, "Spelled")->XFMSOURCE, 2) << "its source moved with it";
  // Modern read column B of Lexicon1, which was not cut, so its number stays 2 although Words now
  // stands there in Lexicon2. The status text below names it for that reason.
  EXPECT_EQ(owned(2, "Modern")->XFMSOURCE, 2) << "its source did not move: it stays as it was";
  EXPECT_EQ(owned(2, "Old")->LOCATION, 0) << "pasted over, as if deleted";
  // Reader stayed behind and still names column 5, whose content has left; it is the other column
  // in the message.
  EXPECT_EQ(owned(1, "Reader")->XFMSOURCE, 5);
  EXPECT_EQ(t.ui.statusTexts.back(),
            "These columns read a column that is now in the other lexicon: Reader (column 8), Modern (column 4).");

  // Each window's Undo gives back its own side.
  EXPECT_EQ(Caption("EditUndo"), "&Undo Paste");
  window.Action(QStringLiteral("EditUndo"))->trigger();
  EXPECT_TRUE(other.IsEmpty(1, 2));
  // The text before the comma joins columns 2 and 4, both without a heading again; Old is back in
  // column 3.
  EXPECT_EQ(other.ColumnLabel(2) + other.ColumnLabel(4) + "," + other.ColumnLabel(3), ",Old");
  EXPECT_FALSE(owned(2, "Words") || owned(2, "Spelled") || owned(2, "Modern"));
  ASSERT_NE(owned(2, "Old"), nullptr);
  EXPECT_EQ(owned(2, "Old")->LOCATION, 3);

  window.Area()->setActiveSubWindow(window.WindowOf(1));
  // The paste also left a step in Lexicon1, on top of its Cut. Undoing that step returns headings
  // and records; undoing Cut then returns the cells' text.
  EXPECT_EQ(Caption("EditUndo"), "&Undo Moving Columns to Lexicon2");
  window.Action(QStringLiteral("EditUndo"))->trigger();
  ASSERT_TRUE(owned(1, "Words") && owned(1, "Spelled") && owned(1, "Modern"));
  EXPECT_EQ(owned(1, "Spelled")->LOCATION, 5);
  EXPECT_EQ(owned(1, "Spelled")->XFMSOURCE, 4);
  EXPECT_EQ(sheet().ColumnLabel(4) + "," + sheet().ColumnLabel(5) + "," + sheet().ColumnLabel(6),
            "Words,Spelled,Modern");
  EXPECT_EQ(Caption("EditUndo"), "&Undo Cut");
  window.Action(QStringLiteral("EditUndo"))->trigger();
  EXPECT_EQ(sheet().Text(1, 4), "gor");
}

TEST_F(UndoRedoTest, AColumnDraggedWiderIsOneStepAndAFileOpenedIsNone) {
  auto* view = qobject_cast<QTableView*>(grid());
  ASSERT_NE(view, nullptr);
  const int width = sheet().ColumnWidth(2);
  // Header section 1 is sheet column 2. The three sizes must merge into one step: a single Ctrl+Z
  // below restores the first width and leaves nothing to undo.
  for (int pixels : {90, 120, 150}) view->horizontalHeader()->resizeSection(1, pixels);  // as a drag does
  EXPECT_NE(sheet().ColumnWidth(2), width);
  EXPECT_EQ(Caption("EditUndo"), "&Undo Column Width");
  QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(sheet().ColumnWidth(2), width);
  // The header must follow the sheet back, not just the stored width.
  EXPECT_EQ(view->horizontalHeader()->sectionSize(1), view->horizontalHeader()->defaultSectionSize());
  EXPECT_FALSE(Enabled("EditUndo"));

  // The widths a file brings are shown without becoming steps.
  sheet().SetColumnWidth(3, 6000);
  sheet().SetRowHeight(2, 600);
  const std::string path = (t.root.path() / "sized.lex").string();
  ASSERT_TRUE(SaveFile(t.state, path));
  ASSERT_TRUE(SaveFile(t.state, (t.root.path() / "other.lex").string()));  // so that the file opens anew
  ASSERT_TRUE(OpenFile(t.state, path));
  // Lets pending layout work run first, so that a step wrongly recorded while the sizes are shown
  // would be seen by the checks below.
  QApplication::processEvents();
  ASSERT_EQ(ActiveDocumentNumber(t.state), 2);
  // Shows that the file's sizes did arrive, so the empty history below means something.
  EXPECT_EQ(t.state.Document(2).window->sheet->RowHeight(2), 600);
  EXPECT_EQ(Caption("EditUndo"), "&Undo");
  EXPECT_FALSE(Enabled("EditUndo"));
}

}  // namespace
}  // namespace lf
