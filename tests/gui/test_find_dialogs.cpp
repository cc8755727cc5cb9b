// The find and view options dialogs on the offscreen platform: typing and pressing their buttons reaches
// the forms, and the sheet of the active lexicon shows the result.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/program_state.h"
#include "gui/gui_test_support.h"
#include "platform/sheet/ss_api.h"
#include "shell/find_form.h"
#include "shell/qt/find_dialog.h"
#include "shell/qt/view_options_dialog.h"
#include "shell/view_options_form.h"
#include "support/test_state.h"

namespace lf {
namespace {

// Stands in for the main window around the dialog: it gives the same visibility answer for
// whichever cell is asked about, so the search result alone decides the outcome, and it counts how
// often the keyboard is handed to the sheet.
class ShownWindows : public FindWindows {
 public:
  int CellVisibility(int, int) override { return 1; }
  void FocusSheet() override { ++sheetFocus; }
  void FocusDialog() override {}
  int sheetFocus = 0;
};

// Two cells match "water" without regard to case, (1, 1) and (2, 2), and "stone" does not, so
// successive searches alternate between those two and show the wrap past the last match.
TEST(FindDialog, EnterAndFindNextWalkThroughTheMatches) {
  App();
  TestState t;
  ASSERT_TRUE(CreateDocument(t.state));
  t.state.activeDocument = 1;
  Sheet& sheet = ActiveSheetHandle(t.state);
  sheet.SetText(1, 1, "water");
  sheet.SetText(2, 2, "Waterfall");
  sheet.SetText(3, 1, "stone");
  // The start cell is itself a match. The first search must step off it and land on (2, 2), not
  // report the cell it stands on.
  sheet.SetCurrentCell(1, 1);

  FindDlg form;
  ShownWindows windows;
  FindDialog dialog(form, t.state, windows);
  dialog.Open();
  auto* text = Child<QLineEdit>(dialog, "FindText");
  auto* search = Child<QComboBox>(dialog, "SearchCombo");
  auto* look = Child<QComboBox>(dialog, "LookCombo");
  auto* matchCase = Child<QCheckBox>(dialog, "MatchCase");
  auto* findNext = Child<QPushButton>(dialog, "FindButton");
  auto* close = Child<QPushButton>(dialog, "CloseButton");
  ASSERT_TRUE(text && search && look && matchCase && findNext && close);
  EXPECT_EQ(search->currentText(), "By Rows");
  EXPECT_EQ(look->currentText(), "Text");
  EXPECT_EQ(Child<QLabel>(dialog, "Label1")->buddy(), text);
  EXPECT_EQ(text->accessibleName(), "Find What");

  QTest::keyClicks(text, "water");
  QTest::keyClick(text, Qt::Key_Return);
  EXPECT_EQ(std::make_pair(sheet.CurrentRow(), sheet.CurrentCol()), std::make_pair(2, 2));
  EXPECT_EQ(text->text(), "water");  // the Enter was taken by the search, not typed
  // No match lies after (2, 2), so this search wraps round to (1, 1).
  findNext->click();
  EXPECT_EQ(std::make_pair(sheet.CurrentRow(), sheet.CurrentCol()), std::make_pair(1, 1));
  EXPECT_GT(windows.sheetFocus, 0);
  // Enter is Find Next wherever the keyboard is, one step each time.
  search->setFocus();
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_EQ(std::make_pair(sheet.CurrentRow(), sheet.CurrentCol()), std::make_pair(2, 2));
  QTest::keyClick(text, Qt::Key_Return);
  EXPECT_EQ(std::make_pair(sheet.CurrentRow(), sheet.CurrentCol()), std::make_pair(1, 1));

  matchCase->setChecked(true);
  // Typed behind the "water" already there, this makes "waterfall"; with Match Case on, the
  // sheet's "Waterfall" no longer counts and the search finds nothing.
  QTest::keyClicks(text, "fall");
  sheet.SetCurrentCell(1, 1);
  // Scripted before the click because the message is raised and answered inside it.
  t.ui.ExpectMessage(kFindNotFound, kFindTitle, MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
  findNext->click();
  Shot(dialog, "FindDlg");

  // Close only hides; the next opening shows the text and choices as they were.
  close->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(form.Visible);
  dialog.Open();
  EXPECT_EQ(text->text(), "waterfall");
  EXPECT_TRUE(matchCase->isChecked());
  // Opening a second time must not append the choices to the form's list again, which would make
  // four of the two.
  EXPECT_EQ(form.SearchCombo.items.size(), 2u);
}

// Covers the three ways out of the dialog in turn: OK writes to the sheet, Cancel leaves it as it
// was, and Enter acts as OK.
TEST(ViewOptionsDialog, OkWritesTheSheetCancelShowsTheSettingsInForceAndEnterIsOk) {
  App();
  TestState t;
  ASSERT_TRUE(CreateDocument(t.state));
  t.state.activeDocument = 1;
  Sheet& sheet = ActiveSheetHandle(t.state);
  // Switched off before the dialog opens, so that the unticked box further down can have got its
  // state from this sheet.
  SSSetShowRowHeadings(sheet, false);

  ShowOptions form;
  ViewOptionsDialog dialog(form, t.state);
  dialog.Open();
  auto* rows = Child<QCheckBox>(dialog, "RowHeadings");
  auto* grid = Child<QCheckBox>(dialog, "Gridlines");
  auto* vertical = Child<QComboBox>(dialog, "VScrollBar");
  auto* ok = Child<QPushButton>(dialog, "Command1");
  auto* cancel = Child<QPushButton>(dialog, "Command2");
  ASSERT_TRUE(rows && grid && vertical && ok && cancel);
  EXPECT_FALSE(rows->isChecked());
  EXPECT_TRUE(grid->isChecked());
  EXPECT_EQ(vertical->count(), 3);
  Shot(dialog, "ShowOptions");

  vertical->setCurrentIndex(1);
  grid->setChecked(false);
  ok->click();
  EXPECT_FALSE(dialog.isVisible());
  int mode = -1;
  SSGetShowVScrollBar(sheet, mode);
  EXPECT_EQ(mode, 1);
  // Starts as the opposite of the expected answer, so the check passes only if the call really
  // fills it in.
  bool shown = true;
  SSGetShowGridlines(sheet, shown);
  EXPECT_FALSE(shown);

  dialog.Open();
  // Ticked and then cancelled: the sheet must still have its headings off, and the next opening
  // must take the box from the sheet and not from this abandoned tick.
  rows->setChecked(true);
  cancel->click();
  SSGetShowRowHeadings(sheet, shown);
  EXPECT_FALSE(shown);
  dialog.Open();
  EXPECT_FALSE(rows->isChecked()) << "after a Cancel the settings in force";

  // Enter is OK wherever the keyboard is.
  dialog.show();
  rows->setFocus();
  rows->setChecked(true);
  QTest::keyClick(rows, Qt::Key_Return);
  EXPECT_FALSE(dialog.isVisible());
  SSGetShowRowHeadings(sheet, shown);
  EXPECT_TRUE(shown);
  EXPECT_EQ(t.state.Document(1).record.State, kStateDirty) << "the view options are saved with the lexicon";
}

}  // namespace
}  // namespace lf
