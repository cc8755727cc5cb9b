/*
 * Drives the sheet's grid and its edit bar with simulated keys, mouse clicks and events, and
 * checks that sheet and grid stay in step both ways. The fixture puts a real sheet behind a grid
 * in a shown, active window, with an observer that writes down the calls it gets and can alter a
 * finished edit. Input goes to the grid, its headers, the open cell editor or the bar, and the
 * result is then read from the sheet, the recorded events and the grid's geometry. Sheet rows and
 * columns count from 1, while the grid's model, headers and sizes count from 0, so A1 is index(0,
 * 0).
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "gui/gui_test_support.h"
#include "platform/sheet/qt/sheet_edit_bar.h"
#include "platform/sheet/qt/sheet_grid_view.h"
#include "platform/sheet/qt/sheet_table_model.h"
#include "platform/sheet/ss_api.h"
#include "platform/sheet/ss_status.h"

namespace lf {
namespace {

struct RecordingObserver : SheetObserver {
  // The order of the strings is the order of the calls, which the tests use to tell whether an
  // edit was reported before the selection moved.
  std::vector<std::string> events;
  std::string append;  // added to every finished edit, as a window may change the text
  void SelectionChanged() override { events.push_back("selection"); }
  // The event is recorded before append is added, so it shows the text as typed while the sheet
  // receives the altered one: with append "!", typing "ʃi" records "edit A2 ʃi" and stores "ʃi!".
  void EditFinished(int row, int col, std::string& text) override {
    events.push_back("edit " + Sheet::CellReference(row, col) + " " + text);
    text += append;
  }
  void DoubleClick(int row, int col) override { events.push_back("double " + std::to_string(row) + "," + std::to_string(col)); }
  void RightClick(int row, int col) override { events.push_back("right " + std::to_string(row) + "," + std::to_string(col)); }
};

// Every test gets a fresh sheet, window and grid. Failed assertions in SetUp keep the test body
// from running, so no test sends keys to a window that is not ready.
class SheetGridViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    sheet.SetObserver(&observer);
    view = std::make_unique<SheetGridView>(sheet, &window);
    window.resize(800, 500);
    // There is no layout in the window, so the grid is given its size by hand; the clicks and the
    // repaint checks need their cells within it.
    view->resize(800, 500);
    window.show();
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Window shortcuts need the window active, which a display without a window manager does not do alone.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // Types any text, IPA letters included, as key presses carrying it: into the open cell editor, else into
  // the widget given (the grid when none).
  void Type(const QString& text, QWidget* target = nullptr) {
    for (const QChar ch : text) {
      // The receiver is looked up anew for each character, because the first one typed on the grid
      // opens the editor and the rest must go there. An open editor wins even over a given target.
      QWidget* to = view && view->CellEditor() ? view->CellEditor() : (target ? target : view.get());
      // The key press carries no key code, just the character as text, so letters that no keyboard
      // key stands for can be typed as well.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QCoreApplication::sendEvent(to, &press);
    }
  }
  // Takes the sheet's row and column, counted from 1, and gives a point in the viewport's
  // coordinates, which is where the clicks are sent.
  QPoint CellCentre(int row, int col) { return view->visualRect(view->model()->index(row - 1, col - 1)).center(); }

  // Members are destroyed in reverse order, so the grid goes first, while the window that is its
  // parent and the sheet and observer it works with still exist. Keep view last.
  WithApp app;
  QWidget window;
  Sheet sheet;
  RecordingObserver observer;
  std::unique_ptr<SheetGridView> view;
};

TEST_F(SheetGridViewTest, TypingReplacesAndEnterCommitsAndMovesDown) {
  sheet.SetEntry(1, 1, "old");
  sheet.SetCurrentCell(1, 1);
  // Placing the current cell may record events of its own; they are dropped so that the first one
  // left belongs to the edit.
  observer.events.clear();
  Type(QString::fromUtf8("ŋa"));
  ASSERT_NE(view->CellEditor(), nullptr);
  EXPECT_EQ(view->CellEditor()->text(), QString::fromUtf8("ŋa"));
  QTest::keyClick(view->CellEditor(), Qt::Key_Return);
  EXPECT_EQ(sheet.Text(1, 1), "ŋa");
  EXPECT_EQ(view->CellEditor(), nullptr);
  EXPECT_EQ(sheet.CurrentRow(), 2);
  EXPECT_EQ(sheet.CurrentCol(), 1);
  ASSERT_FALSE(observer.events.empty());
  // The edit comes first in the list, so it is reported before Enter moves the selection down.
  EXPECT_EQ(observer.events.front(), "edit A1 ŋa");
}

TEST_F(SheetGridViewTest, F2EditsTheEntryTabMovesRightEscCancels) {
  sheet.SetEntry(1, 1, "=2*3");
  sheet.SetCurrentCell(1, 1);
  QTest::keyClick(view.get(), Qt::Key_F2);
  ASSERT_NE(view->CellEditor(), nullptr);
  EXPECT_EQ(view->CellEditor()->text(), "=2*3");
  // F2 must leave the cursor at the end with nothing selected: Backspace then takes the 3 away and
  // the 4 makes "=2*4", which gives 8. Had the entry been selected, Backspace would have emptied
  // it.
  QTest::keyClick(view->CellEditor(), Qt::Key_Backspace);
  QTest::keyClick(view->CellEditor(), '4');
  QTest::keyClick(view->CellEditor(), Qt::Key_Tab);
  EXPECT_EQ(sheet.Number(1, 1), 8);
  EXPECT_EQ(sheet.CurrentCol(), 2);

  // Tab has moved to B1, which is empty, so after Esc it must be empty still and stay the current
  // cell.
  Type("lost");
  QTest::keyClick(view->CellEditor(), Qt::Key_Escape);
  EXPECT_EQ(view->CellEditor(), nullptr);
  EXPECT_TRUE(sheet.IsEmpty(1, 2));
  EXPECT_EQ(sheet.CurrentCol(), 2);
}

TEST_F(SheetGridViewTest, TheWindowMayChangeTheTextAndARefusedFormulaIsReported) {
  // The blank is added before the sheet takes the entry, so the cell holds the text "true " and
  // not whatever "true" alone would be read as.
  observer.append = " ";
  sheet.SetCurrentCell(3, 2);
  Type("true");
  QTest::keyClick(view->CellEditor(), Qt::Key_Enter);
  EXPECT_EQ(sheet.Type(3, 2), CellType::Text);
  EXPECT_EQ(sheet.Text(3, 2), "true ");

  observer.append.clear();
  QSignalSpy refused(view.get(), &SheetGridView::EntryRefused);
  sheet.SetCurrentCell(3, 2);
  // The formula lacks its second operand, so the sheet refuses it and the cell keeps "true " from
  // before.
  Type("=A3&");
  QTest::keyClick(view->CellEditor(), Qt::Key_Enter);
  EXPECT_EQ(refused.count(), 1);
  EXPECT_EQ(sheet.Text(3, 2), "true ");
  // The typed text stays in the open editor on its cell, to be corrected.
  ASSERT_NE(view->CellEditor(), nullptr);
  EXPECT_EQ(view->CellEditor()->text().toStdString(), "=A3&");
  EXPECT_EQ(sheet.CurrentRow(), 3);
  // Nor does clicking another cell throw it away (and the same text is not reported again).
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCentre(6, 1));
  EXPECT_EQ(refused.count(), 1);
  ASSERT_NE(view->CellEditor(), nullptr);
  EXPECT_EQ(view->CellEditor()->text().toStdString(), "=A3&");
  EXPECT_EQ(std::make_pair(sheet.CurrentRow(), sheet.CurrentCol()), std::make_pair(3, 2));
  // No new editor is opened here: the 1 lands in the one still open and completes the formula to
  // "=A3&1", which is accepted.
  Type("1");
  QTest::keyClick(view->CellEditor(), Qt::Key_Enter);
  EXPECT_EQ(view->CellEditor(), nullptr);
  EXPECT_EQ(sheet.Formula(3, 2), "=A3&1");
}

TEST_F(SheetGridViewTest, DeleteAndTheWindowsShortcutsAreLeftToTheWindow) {
  QAction copy(&window), clear(&window);
  copy.setShortcut(QKeySequence::Copy);
  clear.setShortcut(Qt::Key_Delete);
  window.addAction(&copy);
  window.addAction(&clear);
  QSignalSpy copied(&copy, &QAction::triggered), cleared(&clear, &QAction::triggered);
  sheet.SetEntry(1, 1, "keep");
  // The grid has the focus, yet both keys must trigger the window's actions. If the grid took them
  // itself, the counts would stay 0, and an editor might open or the cell lose its text.
  QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(view.get(), Qt::Key_Delete);
  EXPECT_EQ(copied.count(), 1);
  EXPECT_EQ(cleared.count(), 1);
  EXPECT_EQ(view->CellEditor(), nullptr);
  EXPECT_EQ(sheet.Text(1, 1), "keep");
}

TEST_F(SheetGridViewTest, SelectionIsTheSheetsBothWaysIncludingHeaders) {
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCentre(3, 2));
  EXPECT_EQ(sheet.Selection(), (CellRange{3, 2, 3, 2}));
  EXPECT_EQ(sheet.CurrentRow(), 3);

  // The Shift click extends from B3, the cell clicked just before, to row 5 and column 4, which
  // gives B3:D5.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(5, 4));
  EXPECT_EQ(sheet.SelectionReference(), "B3:D5");

  QHeaderView* columns = view->horizontalHeader();
  QTest::mouseClick(columns->viewport(), Qt::LeftButton, {},
                    QPoint(columns->sectionViewportPosition(2) + 10, columns->height() / 2));
  // Header section 2 is column C, and its selection runs over all the sheet's rows, not just those
  // in view.
  EXPECT_EQ(sheet.Selection(), (CellRange{1, 3, Sheet::kMaxRows, 3}));
  QHeaderView* rows = view->verticalHeader();
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, QPoint(rows->width() / 2, rows->sectionViewportPosition(4) + 5));
  EXPECT_EQ(sheet.Selection(), (CellRange{5, 1, 5, Sheet::kMaxCols}));
  view->selectAll();
  EXPECT_EQ(sheet.Selection(), (CellRange{1, 1, Sheet::kMaxRows, Sheet::kMaxCols}));

  observer.events.clear();
  sheet.SetSelection(CellRange{2, 2, 4, 3});
  // The grid must follow a selection made in the sheet without setting it again, or a second
  // "selection" would be recorded here.
  EXPECT_EQ(observer.events, std::vector<std::string>{"selection"});  // the view does not echo it
  EXPECT_EQ(view->currentIndex(), view->model()->index(1, 1));
  // The range ends at row 4, column 3, which is index(3, 2); the index one row further down must
  // be outside.
  EXPECT_TRUE(view->selectionModel()->isSelected(view->model()->index(3, 2)));
  EXPECT_FALSE(view->selectionModel()->isSelected(view->model()->index(4, 2)));
  sheet.SetCurrentCell(9000, 20);
  EXPECT_EQ(view->currentIndex(), view->model()->index(8999, 19));
  EXPECT_EQ(view->selectionModel()->selectedIndexes().size(), 1);
}

TEST_F(SheetGridViewTest, ALargerFontGrowsRowsWhoseHeightWasNotSet) {
  sheet.SetRowHeight(4, 300);  // set by hand
  const int usual = view->rowHeight(2);
  sheet.SetSelection({3, 1, 4, 2});
  ASSERT_EQ(SSSetFont(sheet, "DejaVu Sans", 24, false, false, false, false, 0, false, false), kSSOk);
  // The row grows in proportion to the font, with 10 points (200 twips) at the default height: 24
  // points are 480 twips, so the row becomes 2.4 times as high. The division comes last so that
  // whole numbers lose as little as possible.
  EXPECT_EQ(sheet.RowHeight(3), 24 * 20 * Sheet::kDefaultRowHeight / 200);
  // The grown height does not count as set by hand, which is why the row can shrink back when the
  // font returns to 10 points below.
  EXPECT_FALSE(sheet.HasCustomRowHeight(3));
  EXPECT_GT(view->rowHeight(2), usual * 2) << "the grid shows the taller row at once";
  // A 24-point line fits the row with its marks above and below.
  sheet.SetText(3, 1, "\xC5\x8B\xCC\x8A\xC9\x99\xCC\xA5");  // ŋ̊ə̥
  const QFontMetrics metrics(view->sheetModel()->FontFor(sheet.FormatIndex(3, 1)));
  EXPECT_GE(view->rowHeight(2), metrics.height());
  EXPECT_EQ(sheet.RowHeight(4), 300) << "a height set by hand stays";
  EXPECT_EQ(view->rowHeight(1), usual);

  sheet.SetSelection({3, 1, 3, 2});
  ASSERT_EQ(SSSetFont(sheet, "DejaVu Sans", 10, false, false, false, false, 0, false, false), kSSOk);
  EXPECT_EQ(sheet.RowHeight(3), Sheet::kDefaultRowHeight);
  EXPECT_EQ(view->rowHeight(2), usual);
}

TEST_F(SheetGridViewTest, SizesComeFromTheSheetAndADraggedEdgeGoesBack) {
  sheet.SetColumnWidth(2, 256 * 20);
  sheet.SetRowHeight(3, 600);
  sheet.SetColumnWidth(4, 0);
  const int wide = view->columnWidth(1);
  EXPECT_EQ(wide, view->ColumnPixels(256 * 20));
  EXPECT_GT(wide, 2 * view->columnWidth(0));
  // Row heights are in twips, 1440 to the inch: 600 twips at 96 dots per inch are 40 pixels.
  EXPECT_EQ(view->rowHeight(2), view->logicalDpiY() * 600 / 1440);
  EXPECT_TRUE(view->isColumnHidden(3));

  // Drag the right edge of column A 40 pixels further.
  QHeaderView* header = view->horizontalHeader();
  const int before = view->columnWidth(0);
  // The last pixel inside the column, where the header takes a press as the start of a resize and
  // not as a click on the column.
  const int edge = header->sectionViewportPosition(0) + before - 1;
  const int y = header->height() / 2;
  QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
  // The move is built by hand so that it states the left button as held; the header would not
  // treat it as a drag otherwise.
  QMouseEvent move(QEvent::MouseMove, QPointF(edge + 40, y), header->viewport()->mapToGlobal(QPointF(edge + 40, y)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(header->viewport(), &move);
  QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 40, y));
  EXPECT_EQ(view->columnWidth(0), before + 40);
  EXPECT_EQ(sheet.ColumnWidth(1), view->ColumnWidthFromPixels(before + 40));
  // Pixels turned into a sheet width and back must give the same pixels, or a column would change
  // size after being dragged.
  EXPECT_EQ(view->ColumnPixels(sheet.ColumnWidth(1)), before + 40);
}

TEST_F(SheetGridViewTest, TheFourEventsReachTheObserver) {
  observer.events.clear();
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, CellCentre(2, 3));
  QHeaderView* header = view->horizontalHeader();
  // A double click on a column header is reported with row 0, so section 1 arrives as "double
  // 0,2".
  QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
  QContextMenuEvent menu(QContextMenuEvent::Mouse, CellCentre(4, 1), view->viewport()->mapToGlobal(CellCentre(4, 1)));
  QCoreApplication::sendEvent(view->viewport(), &menu);
  // Looks anywhere in the list, since the clicks record selection changes between the events
  // sought.
  auto has = [&](const std::string& event) {
    return std::ranges::find(observer.events.begin(), observer.events.end(), event) != observer.events.end();
  };
  EXPECT_TRUE(has("double 2,3"));
  EXPECT_TRUE(has("double 0,2"));
  EXPECT_TRUE(has("right 4,1"));
  EXPECT_TRUE(has("selection"));
}

TEST_F(SheetGridViewTest, ViewOptionsAreApplied) {
  struct Case {
    SheetView view;
  };
  // Each setting changes at least once over the cases, and the three mode settings each pass
  // through On, Off and Automatic, so a checked setting that the grid ignored would fail in one of
  // them.
  const Case cases[] = {
      {{false, true, false, ViewMode::On, ViewMode::Off, ViewMode::On}},
      {{true, false, true, ViewMode::Off, ViewMode::On, ViewMode::Automatic}},
      {{true, true, true, ViewMode::Automatic, ViewMode::Automatic, ViewMode::Off}},
  };
  const auto policy = [](ViewMode mode) {
    return mode == ViewMode::Off ? Qt::ScrollBarAlwaysOff : mode == ViewMode::On ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
  };
  for (const Case& c : cases) {
    sheet.SetView(c.view);
    EXPECT_EQ(view->verticalHeader()->isVisible(), c.view.rowHeadings);
    EXPECT_EQ(view->horizontalHeader()->isVisible(), c.view.colHeadings);
    EXPECT_EQ(view->GridlinesShown(), c.view.gridlines);
    EXPECT_EQ(view->horizontalScrollBarPolicy(), policy(c.view.hScrollBar));
    EXPECT_EQ(view->verticalScrollBarPolicy(), policy(c.view.vScrollBar));
  }
}

TEST_F(SheetGridViewTest, TopLeftAndRangeToTwipsFollowTheScrolling) {
  ScreenRect rect;
  ASSERT_EQ(SSRangeToTwips(sheet, 1, 1, 1, 1, rect), kSSOk);
  // visible is 1 for a range wholly in view, 0 for one out of view and 2 for one partly in view,
  // as with rows 1 to 500 below.
  EXPECT_EQ(rect.visible, 1);
  EXPECT_EQ(rect.x, 0);
  EXPECT_EQ(rect.width, view->columnWidth(0) * 1440 / view->logicalDpiX());
  ASSERT_EQ(SSRangeToTwips(sheet, 500, 1, 500, 1, rect), kSSOk);
  EXPECT_EQ(rect.visible, 0);
  ASSERT_EQ(SSRangeToTwips(sheet, 1, 1, 500, 1, rect), kSSOk);
  EXPECT_EQ(rect.visible, 2);
  EXPECT_EQ(SSRangeToTwips(sheet, 0, 1, 1, 1, rect), kSSInvalidRange);

  sheet.SetTopLeft(500, 3);
  EXPECT_EQ(view->rowAt(0), 499);
  EXPECT_EQ(view->columnAt(0), 2);
  ASSERT_EQ(SSRangeToTwips(sheet, 500, 3, 500, 3, rect), kSSOk);
  EXPECT_EQ(rect.visible, 1);
  EXPECT_EQ(rect.y, 0);

  // The scroll bar counts rows from 0, so the value 99 puts row 100 at the top, and the sheet must
  // learn of it.
  view->verticalScrollBar()->setValue(99);
  EXPECT_EQ(sheet.TopRow(), 100);

  // The sheet outlives its grid here, and must then answer that it is not shown instead of asking
  // a grid that is gone.
  view.reset();
  EXPECT_EQ(SSRangeToTwips(sheet, 1, 1, 1, 1, rect), kSSNotShown);
}

TEST_F(SheetGridViewTest, EditBarShowsTheEntryCommitsThroughTheObserverAndRevertsOnEsc) {
  SheetEditBar bar(&window);
  EXPECT_EQ(bar.objectName(), "SSEdit1");
  EXPECT_FALSE(bar.isEnabled());
  sheet.SetEntry(2, 1, "=1+1");
  bar.Attach(view.get());
  sheet.SetCurrentCell(2, 1);
  EXPECT_EQ(bar.text(), "=1+1");

  observer.events.clear();
  observer.append = "!";
  bar.setFocus();
  bar.selectAll();
  // No cell editor is open, so the keys go to the bar; its text was selected, so they replace
  // "=1+1".
  Type(QString::fromUtf8("ʃi"), &bar);
  QTest::keyClick(&bar, Qt::Key_Return);
  EXPECT_EQ(sheet.Text(2, 1), "ʃi!");
  // The bar shows what the sheet stored, with the observer's "!", and not what was typed.
  EXPECT_EQ(bar.text(), "ʃi!");
  ASSERT_FALSE(observer.events.empty());
  EXPECT_EQ(observer.events.front(), "edit A2 ʃi");

  bar.setFocus();
  Type("xyz", &bar);
  QTest::keyClick(&bar, Qt::Key_Escape);
  EXPECT_EQ(bar.text(), "ʃi!");
  EXPECT_EQ(sheet.Text(2, 1), "ʃi!");

  // Typing in the cell shows in the bar; detaching empties it.
  view->setFocus();
  Type("q");
  EXPECT_EQ(bar.text(), "q");
  // Esc closes the cell's editor first, so the bar is detached with no edit under way.
  QTest::keyClick(view->CellEditor(), Qt::Key_Escape);
  bar.Attach(nullptr);
  EXPECT_TRUE(bar.text().isEmpty());
  EXPECT_FALSE(bar.isEnabled());
}

// Records the regions the grid's cells are painted in.
struct PaintedRegions : QObject {
  QRegion painted;
  // Sees each paint event before the viewport does and returns false, so the cells are still
  // painted as usual.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

// A text may run over the cells beside it, so a change to one cell repaints its row across the view: the
// new text shows in its neighbours, and a neighbour emptied or filled frees or stops the text beside it.
TEST_F(SheetGridViewTest, AChangedCellRepaintsItsWholeRow) {
  QCoreApplication::processEvents();
  PaintedRegions regions;
  view->viewport()->installEventFilter(&regions);
  // Pending paints are run before the region is reset, so what is returned comes from the change
  // alone; the second run is needed because Qt delays repaints until events are processed.
  const auto repaintedAfter = [&](const std::function<void()>& change) {
    QCoreApplication::processEvents();
    regions.painted = QRegion();
    change();
    QCoreApplication::processEvents();
    return regions.painted;
  };
  const QRect neighbour = view->visualRect(view->model()->index(2, 5));
  // A region contains a rectangle for Qt as soon as the two overlap, so these checks ask whether
  // the cell was touched by a repaint. B3 changes here and F3 must be touched; next H3 changes and
  // B3, to its left, must be.
  EXPECT_TRUE(repaintedAfter([&] { sheet.SetText(3, 2, "a long gloss that runs over its neighbours"); }).contains(neighbour));
  EXPECT_TRUE(repaintedAfter([&] { sheet.SetText(3, 8, "x"); }).contains(view->visualRect(view->model()->index(2, 1))));
  // F6 is in another row and must not be touched at all, which shows that the change does not
  // simply repaint the whole grid.
  EXPECT_FALSE(repaintedAfter([&] { sheet.SetText(3, 8, "y"); }).contains(view->visualRect(view->model()->index(5, 5))));
  view->viewport()->removeEventFilter(&regions);
}

}  // namespace
}  // namespace lf
