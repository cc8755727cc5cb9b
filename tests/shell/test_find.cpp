/*
 * Runs the find dialog's search step on a real sheet, with document 1 active and fake windows
 * around it. A search starts after the current cell, walks by rows or by columns, wraps round the
 * used range and makes the hit the current cell, so most tests read the result from there.
 * Outcomes without a hit appear as message boxes, which have to be queued in the scripted UI
 * before the step runs. The fake windows log focus changes and decide whether a hit counts as in
 * view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/program_state.h"
#include "platform/sheet/sheet.h"
#include "shell/find_form.h"
#include "support/test_state.h"

namespace lf {
namespace {

// The windows around a search: every cell counts as shown unless told otherwise; focus changes are logged.
class FakeWindows : public FindWindows {
 public:
  int CellVisibility(int, int) override { return visibility; }
  void FocusSheet() override { log.push_back("sheet"); }
  void FocusDialog() override { log.push_back("dialog"); }

  int visibility = 1;
  std::vector<std::string> log;
};

class FindTest : public ::testing::Test {
 protected:
  // The document has to exist before it is made active; documents count from 1. Form_Load fills
  // the combo lists whose indexes the tests set.
  FindTest() {
    EXPECT_TRUE(CreateDocument(t.state));
    t.state.activeDocument = 1;
    dialog.Form_Load();
  }
  Sheet& sheet() { return *t.state.Document(1).window->sheet; }
  // One search step from (row, col); the cell it leaves active.
  std::pair<int, int> FindFrom(int row, int col) {
    sheet().SetCurrentCell(row, col);
    dialog.FindNext(t.state, windows);
    // A step has to leave sheet events switched on whichever way it ends, so this is checked after
    // every search made through here.
    EXPECT_TRUE(t.state.SheetEventsEnabled);
    return {sheet().CurrentRow(), sheet().CurrentCol()};
  }
  // Queues a single message, so it is needed before each search that is to fail, not once per
  // test.
  void ExpectNotFound() { t.ui.ExpectMessage(kFindNotFound, kFindTitle, MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok); }

  TestState t;
  FindDlg dialog;
  FakeWindows windows;
};

TEST_F(FindTest, LoadFillsTheListsInTheirOrder) {
  EXPECT_EQ(dialog.SearchCombo.items, (std::vector<std::string>{"By Rows", "By Columns"}));
  EXPECT_EQ(dialog.LookCombo.items, (std::vector<std::string>{"Text", "Numbers"}));
  EXPECT_EQ(dialog.SearchCombo.ListIndex, 0);
  EXPECT_EQ(dialog.LookCombo.ListIndex, 0);
}

TEST_F(FindTest, TextMatchesByContainsOrEntireCellWithOrWithoutCase) {
  // All texts lie in row 1 and the search starts at the empty (1, 1), so the column alone
  // identifies the hit. The Cyrillic and accented words require case folding beyond ASCII. An
  // empty find text is contained in the first text, column 2, but equals no entire one.
  sheet().SetText(1, 2, "xabx");
  sheet().SetText(1, 3, "дом");
  sheet().SetText(1, 4, "ÉCOLE");
  struct Case {
    const char* find;
    bool matchCase, entireCell;
    int foundCol;  // 0: not found
  } cases[] = {
      {"ab", false, false, 2},     {"ab", false, true, 0},       {"xabx", false, true, 2},
      {"AB", false, false, 2},     {"AB", true, false, 0},       {"XABX", false, true, 2},
      {"XABX", true, true, 0},     {"école", false, false, 4},   {"école", true, false, 0},
      {"ДОМ", false, true, 3}, {"", false, false, 2},        {"", false, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.find) + (c.matchCase ? " case" : "") + (c.entireCell ? " entire" : ""));
    dialog.FindText = c.find;
    dialog.MatchCase = c.matchCase;
    dialog.EntireCell = c.entireCell;
    if (c.foundCol == 0) ExpectNotFound();
    const auto found = FindFrom(1, 1);
    // The cell left active after a failed search is the subject of a test of its own further down.
    if (c.foundCol != 0) {
      EXPECT_EQ(found, std::make_pair(1, c.foundCol));
    }
  }
}

TEST_F(FindTest, NumbersAgreeToTwoDecimalsAndFormulasBySortOfResult) {
  sheet().SetNumber(2, 1, 3.14);
  sheet().SetFormula(3, 1, "=A2*2");      // 6.28, a number
  sheet().SetFormula(4, 1, "=\"6.28\"");  // a text
  dialog.LookCombo.ListIndex = 1;
  dialog.SearchCombo.ListIndex = 1;
  // 3.14159 and the cell's 3.14 agree at two decimals, while 3.15 below does not.
  dialog.FindText = "3.14159";
  EXPECT_EQ(FindFrom(1, 1), std::make_pair(2, 1));
  // The number at the start of the find text counts and the words after it are ignored, so this
  // looks for 6.28 and finds the result of A2*2.
  dialog.FindText = "6.28 and more";
  EXPECT_EQ(FindFrom(1, 1), std::make_pair(3, 1));
  dialog.FindText = "3.15";
  ExpectNotFound();
  FindFrom(1, 1);
  // Looking in text, the formula whose result is a text is the one found.
  dialog.LookCombo.ListIndex = 0;
  // The search passes (3, 1) although it shows 6.28 too, because that result is a number.
  dialog.FindText = "6.28";
  EXPECT_EQ(FindFrom(1, 1), std::make_pair(4, 1));
}

TEST_F(FindTest, WrapsByRowsAndByColumns) {
  // The two "other" cells stretch the used range to three rows by three columns, so either search
  // still has (3, 3) to pass before it wraps.
  sheet().SetText(1, 1, "hit");
  sheet().SetText(2, 3, "other");
  sheet().SetText(3, 2, "other");
  dialog.FindText = "hit";
  EXPECT_EQ(FindFrom(3, 2), std::make_pair(1, 1));  // by rows past the last row: row 1, column 1
  dialog.SearchCombo.ListIndex = 1;
  EXPECT_EQ(FindFrom(2, 3), std::make_pair(1, 1));  // by columns past the last column: column 1
  // Walking by rows finds (1, 3) before (2, 1); by columns the other way round.
  sheet().SetText(1, 3, "hit two");
  sheet().SetText(2, 1, "hit three");
  dialog.SearchCombo.ListIndex = 0;
  EXPECT_EQ(FindFrom(1, 1), std::make_pair(1, 3));
  dialog.SearchCombo.ListIndex = 1;
  EXPECT_EQ(FindFrom(1, 1), std::make_pair(2, 1));
}

TEST_F(FindTest, TheStartingCellIsNeverExaminedAndNothingFoundLeavesTheLastComparedCell) {
  sheet().SetText(2, 2, "only");
  sheet().SetText(3, 1, "last text");
  sheet().SetNumber(3, 2, 5);
  dialog.FindText = "only";
  ExpectNotFound();
  // From (2, 2) the walk compares the text at (3, 1), skips the number, then meets only empty
  // cells in rows 1 and 2. Skipped cells don't become current, so (3, 1) stays active.
  EXPECT_EQ(FindFrom(2, 2), std::make_pair(3, 1));  // the number at (3, 2) is not of the kind looked for
}

TEST_F(FindTest, AStartOutsideTheUsedRangeEndsAfterOnePass) {
  sheet().SetText(1, 1, "a");
  sheet().SetText(2, 2, "b");
  dialog.FindText = "zzz";
  for (int search : {0, 1}) {
    dialog.SearchCombo.ListIndex = search;
    // The used range is 2 by 2, so these starts lie right of it, below it, and both. The walk
    // never comes back to such a cell, so it can't rely on meeting its start again to stop.
    for (auto [row, col] : {std::pair{1, 5}, std::pair{40, 1}, std::pair{40, 9}}) {
      SCOPED_TRACE(std::to_string(search) + ": " + std::to_string(row) + "," + std::to_string(col));
      ExpectNotFound();
      FindFrom(row, col);
    }
  }
  dialog.FindText = "a";
  // Still by columns from the loop above: a start outside the range doesn't keep the search from
  // reaching (1, 1).
  EXPECT_EQ(FindFrom(40, 9), std::make_pair(1, 1));
}

TEST_F(FindTest, MessagesFocusAndScrolling) {
  dialog.FindText = "x";
  t.ui.ExpectMessage(kFindNoData, kFindTitle, MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
  FindFrom(1, 1);
  // The focus returns to the dialog even when the sheet holds no data.
  EXPECT_EQ(windows.log, (std::vector<std::string>{"sheet", "dialog"}));

  sheet().SetText(500, 30, "x");
  sheet().SetTopLeft(1, 1);
  windows.visibility = 0;
  windows.log.clear();
  EXPECT_EQ(FindFrom(1, 1), std::make_pair(500, 30));
  // Scrolling leaves one row and one column before the hit: row 500 gives top row 499, column 30
  // gives left column 29.
  EXPECT_EQ(sheet().TopRow(), 499);
  EXPECT_EQ(sheet().LeftCol(), 29);
  EXPECT_EQ(windows.log, (std::vector<std::string>{"sheet", "sheet", "dialog"}));
  // A cell already in view is not scrolled to.
  windows.visibility = 1;
  sheet().SetText(2, 1, "x");
  sheet().SetTopLeft(1, 1);
  EXPECT_EQ(FindFrom(1, 1), std::make_pair(2, 1));
  EXPECT_EQ(sheet().TopRow(), 1);
}

TEST_F(FindTest, EnterInTheTextRunsAStepAndIsDiscarded) {
  sheet().SetText(1, 2, "x");
  dialog.FindText = "x";
  sheet().SetCurrentCell(1, 1);
  EXPECT_EQ(dialog.FindText_KeyPress(t.state, windows, 'a'), 'a');
  EXPECT_EQ(sheet().CurrentCol(), 1);
  // 13 is the carriage return. Returning 0 swallows the key, while other keys come back unchanged
  // and start no search.
  EXPECT_EQ(dialog.FindText_KeyPress(t.state, windows, 13), 0);
  EXPECT_EQ(sheet().CurrentCol(), 2);
}

TEST_F(FindTest, NoActiveLexiconDoesNothing) {
  t.state.activeDocument = 0;
  dialog.FindNext(t.state, windows);
  EXPECT_TRUE(windows.log.empty());
  EXPECT_TRUE(t.ui.messages.empty());
}

}  // namespace
}  // namespace lf
