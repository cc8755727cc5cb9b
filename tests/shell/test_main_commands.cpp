/*
 * Drives the menu commands against a small in-memory lexicon and reads the outcome back from the
 * sheet, the column records and the document's State. A test puts text or numbers into the sheet,
 * sets a selection or current cell, and then calls a command with the shared ProgramState; the
 * command finds its document through activeDocument. Dialogs, message boxes and beeps go through
 * the fake user interface in the test state, so an expected form or answer has to be queued before
 * the command that opens it. Sheet and records are separate stores: commands that move whole
 * columns must keep both in step, which several tests check side by side.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "document/program_state.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/sheet_forms.h"
#include "platform/sheet/ss_api.h"
#include "columns/column_headings.h"
#include "shell/main_commands.h"
#include "shell/view_text_form.h"
#include "support/test_state.h"

namespace lf {
namespace {

class MainCommandsTest : public ::testing::Test {
 protected:
  // The document created first is number 1, and activeDocument has to name it by hand, as the
  // commands act on the active document.
  MainCommandsTest() {
    EXPECT_TRUE(CreateDocument(t.state));
    t.state.activeDocument = 1;
  }
  Sheet& sheet() { return *t.state.Document(1).window->sheet; }
  // Hands back the record held in the program state, so a test can set further fields through the
  // reference. Records made one after another are read back as columns[0], columns[1] and so on.
  ColumnPropertyRecord& Record(int document, int location) {
    ColumnPropertyRecord& record = NewColumnRecord(t.state);
    record.OwnerDocument = static_cast<int16>(document);
    record.LOCATION = static_cast<int16>(location);
    return record;
  }
  // Running from row 1 to the last row is what makes the commands treat the selection as whole
  // columns and move records too.
  void SelectColumns(int first, int last) { sheet().SetSelection({1, first, SSMaxRow(), last}); }
  TestState t;
};

TEST_F(MainCommandsTest, ShiftingColumnsMovesEveryReferenceOfThatDocumentOnly) {
  struct Case {
    int first, count;
    bool inserting;
    int before, after;
  };
  // Inserting 2 at column 3 pushes 5 to 7 and 3 itself to 5, while 2, left of the gap, stays.
  // Deleting 3 and 4 turns references to them into 0 and brings 5 down to 3. 0 means no column and
  // must come through unshifted.
  const Case cases[] = {
      {3, 2, true, 5, 7}, {3, 2, true, 2, 2}, {3, 2, true, 3, 5}, {3, 2, true, 0, 0},
      {3, 2, false, 3, 0}, {3, 2, false, 4, 0}, {3, 2, false, 5, 3}, {3, 2, false, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.inserting ? "insert " : "delete ") << c.first << "+" << c.count
                                    << " at " << c.before);
    // Drops the records of the previous case, so that columns[0] and columns[1] below are the two
    // made in this round.
    t.state.columns.clear();
    ColumnPropertyRecord& mine = Record(1, c.before);
    mine.XFMSOURCE = mine.FMLFORMULAS = mine.FMLLABELS = mine.FMLWORDS = static_cast<int16>(c.before);
    Record(2, c.before);
    // A reference, not a copy: the checks after the call read what the shift wrote into the
    // document record.
    auto& pages = t.state.Document(1).record.WebSettings.Pages;
    pages[0].Contents[0] = static_cast<int16>(c.before);
    pages[5].Contents[5] = static_cast<int16>(c.before);

    ShiftColumnReferences(t.state, 1, c.first, c.count, c.inserting);

    const ColumnPropertyRecord& r = t.state.columns[0];
    EXPECT_EQ(r.LOCATION, c.after);
    EXPECT_EQ(r.XFMSOURCE, c.after);
    EXPECT_EQ(r.FMLFORMULAS, c.after);
    EXPECT_EQ(r.FMLLABELS, c.after);
    EXPECT_EQ(r.FMLWORDS, c.after);
    EXPECT_EQ(pages[5].Contents[5], c.after);
    EXPECT_EQ(pages[0].Contents[0], c.before) << "the first web page names no columns";
    EXPECT_EQ(t.state.columns[1].LOCATION, c.before) << "another document's record";
  }
}

// Two selected columns make a gap of two at column 3, so the word and its record go from 5 to 7.
// The source, column 2, lies left of the gap and keeps its number.
TEST_F(MainCommandsTest, InsertingWholeColumnsMovesCellsAndRecords) {
  sheet().SetText(1, 5, "word");
  ColumnPropertyRecord& moved = Record(1, 5);
  moved.XFMSOURCE = 2;
  SelectColumns(3, 4);
  EditInsertCommand(t.state);
  EXPECT_EQ(sheet().Text(1, 7), "word");
  EXPECT_EQ(t.state.columns[0].LOCATION, 7);
  EXPECT_EQ(t.state.columns[0].XFMSOURCE, 2);
}

TEST_F(MainCommandsTest, InsertWithTheWholeSheetSelectedOnlyTellsSo) {
  sheet().SetText(1, 5, "word");
  Record(1, 5);
  // This selection spans whole rows and whole columns at once; the command must stop at the
  // message before it touches cells or records.
  sheet().SetSelection({1, 1, SSMaxRow(), SSMaxCol()});
  t.ui.ExpectMessage("Unable to insert when entire sheet is selected", "Insert", MsgIcon::Information, MsgButtons::Ok,
                     MsgAnswer::Ok);
  EditInsertCommand(t.state);
  EXPECT_EQ(sheet().Text(1, 5), "word");
  EXPECT_EQ(t.state.columns[0].LOCATION, 5);
}

// The record of deleted column 3 stays in the list with LOCATION 0, while the one at 5 follows its
// cells down by two to 3.
TEST_F(MainCommandsTest, DeletingWholeColumnsEmptiesTheirRecordsAndMovesTheRest) {
  sheet().SetText(1, 5, "kept");
  Record(1, 3);
  Record(1, 5);
  SelectColumns(3, 4);
  EditDeleteCommand(t.state);
  EXPECT_EQ(sheet().Text(1, 3), "kept");
  EXPECT_EQ(t.state.columns[0].LOCATION, 0);
  EXPECT_EQ(t.state.columns[1].LOCATION, 3);
}

TEST_F(MainCommandsTest, WholeRowsAndCellsLeaveTheRecordsAlone) {
  sheet().SetText(2, 1, "below");
  Record(1, 1);
  // One whole row is selected, so the insert pushes "below" from row 2 to row 3. The single cell
  // deleted afterwards pulls column 1 up again, to row 2. Neither changes a column number, so the
  // record keeps LOCATION 1.
  sheet().SetSelection({1, 1, 1, SSMaxCol()});
  EditInsertCommand(t.state);
  EXPECT_EQ(sheet().Text(3, 1), "below");
  sheet().SetSelection({1, 1, 1, 1});
  EditDeleteCommand(t.state);
  EXPECT_EQ(sheet().Text(2, 1), "below");
  EXPECT_EQ(t.state.columns[0].LOCATION, 1);
}

TEST_F(MainCommandsTest, CommandsWithoutALexiconDoNothing) {
  // 0 stands for no active document. AutoSum would beep over a sheet with nothing to sum, so a
  // beep count of 0 shows that it returned earlier.
  t.state.activeDocument = 0;
  EditInsertCommand(t.state);
  EditDeleteCommand(t.state);
  AutoSumCommand(t.state);
  QuickSortCommand(t.state, false);
  EXPECT_EQ(t.ui.beeps, 0);
}

TEST_F(MainCommandsTest, AHeadingIsProposedStoredUniqueAndMarksTheLexicon) {
  const std::string prompt = "Please enter the caption to use for the heading for this column:";
  sheet().SetCurrentCell(1, 2);
  // The arguments are the prompt, the box's title, the text it proposes and the user's answer.
  // Column 2 has no record yet, hence the proposal "Unnamed"; the command makes the record.
  t.ui.ExpectLineInput(prompt, "Format Heading", "Unnamed", "Noun");
  FormatHeadingCommand(t.state);
  EXPECT_EQ(t.state.Document(1).record.State, kStateDirty);
  ASSERT_EQ(t.state.ColumnRecordCount(), 1);
  EXPECT_EQ(t.state.columns[0].LOCATION, 2);
  EXPECT_EQ(t.state.columns[0].HEADING, "Noun");

  sheet().SetCurrentCell(1, 2);
  t.ui.ExpectLineInput(prompt, "Format Heading", "Noun", "Noun");
  FormatHeadingCommand(t.state);
  EXPECT_EQ(t.state.columns[0].HEADING, "Noun") << "its own heading is no clash";

  // Another column asking for a heading that is taken gets the next free number.
  Record(1, 4).HEADING = "Noun:2";
  // "Noun" is held by column 2 and "Noun:2" by column 4, so column 3 ends up with "Noun:3", in the
  // sheet's label as well as in the record.
  sheet().SetCurrentCell(1, 3);
  t.ui.ExpectLineInput(prompt, "Format Heading", "Unnamed", "Noun");
  FormatHeadingCommand(t.state);
  std::string label;
  ASSERT_EQ(SSGetColText(sheet(), 3, label), kSSOk);
  EXPECT_EQ(label, "Noun:3");
  EXPECT_EQ(t.state.columns.back().HEADING, "Noun:3");

  // Cleared first, since the earlier headings left the document dirty and would hide a wrong
  // change. The empty answer plays the cancelled box.
  t.state.Document(1).record.State = kStateNotDirty;
  t.ui.ExpectLineInput(prompt, "Format Heading", "Noun:3", "");
  FormatHeadingCommand(t.state);
  EXPECT_EQ(t.state.Document(1).record.State, kStateNotDirty) << "a cancelled box changes nothing";
}

TEST_F(MainCommandsTest, UniqueHeadingsCountTheNumberBehindTheColon) {
  Record(1, 1).HEADING = "Noun";
  Record(1, 2).HEADING = "a:b";
  Record(1, 5).HEADING = "Noun:2";
  Record(1, 3).HEADING = "";
  Record(2, 4).HEADING = "Verb";
  // The asking column is 9, which has no record, so every heading of document 1 counts as a clash.
  // "Noun" would become "Noun:2", also taken, so 3 follows. The "b" in "a:b" is no number and
  // counts as 0, giving "a:1". The blank heading of column 3 clashes too, giving ":2". "Verb"
  // belongs to document 2 and is free here.
  const std::pair<std::string, std::string> cases[] = {
      {"Noun", "Noun:3"}, {"a:b", "a:1"}, {"Noun:2", "Noun:3"}, {"", ":2"}, {"Verb", "Verb"}, {"Free", "Free"}};
  for (const auto& [asked, given] : cases) {
    std::string heading = asked;
    MakeUniqueHeading(t.state, 1, 9, heading);
    EXPECT_EQ(heading, given) << asked;
  }
}

TEST_F(MainCommandsTest, ReadMeShowsTheDataFoldersFileOrSaysItIsMissing) {
  t.ui.ExpectMessage("Could not find README.TXT.", "Read Me", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
  ReadMeCommand(t.state);
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the command reads it.
  std::ofstream(t.state.folders.data + "/README.TXT") << "First line\nSecond line\n";
  std::string caption, text;
  t.ui.ExpectForm("frmViewText", [&](Form& form) {
    // A cast to a reference throws if another kind of form is shown under this name, so the test
    // cannot pass on the wrong one.
    auto& viewer = dynamic_cast<ViewTextForm&>(form);
    caption = viewer.caption;
    text = viewer.text;
  });
  ReadMeCommand(t.state);
  EXPECT_EQ(caption, "Read Me");
  EXPECT_EQ(text, "First line\nSecond line\n");
}

// The search goes up from row 10 over the empty rows 9 and 8, takes the numbers in 7 to 5 and
// stops at the label in row 4. The range still reaches down to row 9, and 5 + 6 + 7 gives 18.
TEST_F(MainCommandsTest, AutoSumSumsTheNumbersAboveOverTheEmptyCells) {
  sheet().SetText(4, 2, "label");
  for (int row = 5; row <= 7; ++row) sheet().SetNumber(row, 2, row);
  sheet().SetCurrentCell(10, 2);
  AutoSumCommand(t.state);
  EXPECT_EQ(sheet().Formula(10, 2), "=Sum(B5:B9)");
  EXPECT_EQ(sheet().Number(10, 2), 18);
  EXPECT_EQ(sheet().CurrentRow(), 10);
  EXPECT_EQ(t.ui.beeps, 0);
}

TEST_F(MainCommandsTest, AutoSumCopiesTheSumAcrossTheSelectedRow) {
  // Column n holds n and 10n, so a sum whose references follow it across gives 11 in the first
  // column and 33 in the third.
  for (int col = 1; col <= 3; ++col) {
    sheet().SetNumber(1, col, col);
    sheet().SetNumber(2, col, 10 * col);
  }
  sheet().SetCurrentCell(3, 1);
  sheet().SetSelection({3, 1, 3, 3});
  AutoSumCommand(t.state);
  EXPECT_EQ(sheet().Number(3, 1), 11);
  EXPECT_EQ(sheet().Number(3, 3), 33);
  EXPECT_EQ(sheet().Selection(), (CellRange{3, 1, 3, 3}));
}

// Selected over two rows, the sum goes across the first; the row below keeps what it holds.
TEST_F(MainCommandsTest, AutoSumLeavesTheRowsBelowTheFirstAlone) {
  for (int col = 1; col <= 2; ++col) sheet().SetNumber(1, col, col);
  sheet().SetText(3, 2, "kept");
  sheet().SetSelection({2, 1, 3, 2}, 2, 1);
  AutoSumCommand(t.state);
  EXPECT_EQ(sheet().Number(2, 1), 1);
  EXPECT_EQ(sheet().Number(2, 2), 2);
  EXPECT_EQ(sheet().Text(3, 2), "kept");
  EXPECT_EQ(sheet().Selection(), (CellRange{2, 1, 3, 2}));
  EXPECT_EQ(sheet().CurrentRow(), 2);
}

TEST_F(MainCommandsTest, AutoSumWithNothingToSumOnlyBeeps) {
  struct Case {
    const char* what;
    int row;
    bool textAbove;
  };
  for (const Case& c : {Case{"row 1", 1, false}, Case{"text above", 4, true}, Case{"empty to the top", 4, false}}) {
    SCOPED_TRACE(c.what);
    // The text of the case before would otherwise remain and stop the search in the "empty to the
    // top" case.
    sheet().ClearCell(3, 1);
    if (c.textAbove) sheet().SetText(3, 1, "text");
    sheet().SetCurrentCell(c.row, 1);
    const int before = t.ui.beeps;
    AutoSumCommand(t.state);
    EXPECT_EQ(t.ui.beeps, before + 1);
    EXPECT_TRUE(sheet().Formula(c.row, 1).empty());
  }
}

TEST_F(MainCommandsTest, QuickSortsOnUpToThreeColumnsOfTheSelection) {
  // The two rows starting with "b" tie on the first column, so the second decides: ascending gives
  // a9, b1, b2 and descending b2, b1, a9.
  const char* rows[][2] = {{"b", "2"}, {"a", "9"}, {"b", "1"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) sheet().SetText(r + 1, c + 1, rows[r][c]);
  sheet().SetSelection({1, 1, 3, 2});
  QuickSortCommand(t.state, false);
  EXPECT_EQ(sheet().Text(1, 1) + sheet().Text(2, 1) + sheet().Text(2, 2) + sheet().Text(3, 2), "ab12");
  QuickSortCommand(t.state, true);
  EXPECT_EQ(sheet().Text(1, 1) + sheet().Text(1, 2) + sheet().Text(2, 2) + sheet().Text(3, 1), "b21a");
}

// With an alphabet, the quick sorts and the Sort dialog order the words as the language does; the same
// words without one stay in code point order, case ignored.
TEST_F(MainCommandsTest, SortsFollowTheLexiconsAlphabet) {
  const std::vector<std::string> words = {"ŋa", "cha", "ca", "Na", "da", "xa"};
  const auto column = [&] {
    std::string out;
    for (int r = 1; r <= 6; ++r) out += sheet().Text(r, 1) + " ";
    return out;
  };
  // Puts back the unsorted order and the selection, so that a later sort cannot pass on the result
  // of an earlier one.
  const auto fill = [&] {
    for (int r = 0; r < 6; ++r) sheet().SetText(r + 1, 1, words[static_cast<std::size_t>(r)]);
    sheet().SetSelection({1, 1, 6, 1});
  };
  fill();
  QuickSortCommand(t.state, false);
  EXPECT_EQ(column(), "ca cha da Na xa ŋa ");
  // Letters are separated by spaces, and "ch" is one letter. The ŋ now follows n, so "ŋa" moves
  // ahead of "xa", whose x is not in the alphabet and comes last.
  t.state.Document(t.state.activeDocument).record.Alphabet = "a c ch d n ŋ";
  fill();
  QuickSortCommand(t.state, false);
  EXPECT_EQ(column(), "ca cha da Na ŋa xa ");
  QuickSortCommand(t.state, true);
  EXPECT_EQ(column(), "xa ŋa Na da cha ca ");
  fill();
  t.ui.ExpectForm<SortForm>("dlgSort", [](SortForm& form) {
    form.Keys[0].ListIndex = 0;
    EXPECT_TRUE(form.cmdOK_Click());
  });
  SortCommand(t.state);
  EXPECT_EQ(column(), "ca cha da Na ŋa xa ");
}

TEST_F(MainCommandsTest, APageSetupChangeMarksTheLexiconChangedAndPrintingNamesIt) {
  sheet().SetText(1, 1, "kata");
  // Three rounds tell the cases apart: Cancel, OK with nothing altered, and OK with one setting
  // altered. The third alone may mark the lexicon dirty.
  t.ui.ExpectForm<PageSetupForm>("dlgPageSetup", [](PageSetupForm& form) { form.cmdCancel_Click(); });
  PageSetupCommand(t.state);
  t.ui.ExpectForm<PageSetupForm>("dlgPageSetup", [](PageSetupForm& form) { EXPECT_TRUE(form.cmdOK_Click()); });
  PageSetupCommand(t.state);
  EXPECT_NE(t.state.Document(1).record.State, kStateDirty) << "nothing was changed";
  t.ui.ExpectForm<PageSetupForm>("dlgPageSetup", [](PageSetupForm& form) {
    form.HeaderFooter = true;
    EXPECT_TRUE(form.cmdOK_Click());
  });
  PageSetupCommand(t.state);
  EXPECT_TRUE(sheet().Page().headerFooter);
  EXPECT_EQ(t.state.Document(1).record.State, kStateDirty);

  t.state.Document(1).window->caption = "/home/me/elvish.lex";
  t.ui.ExpectForm<PrintJobForm>("dlgPrint", [](PrintJobForm& form) {
    EXPECT_EQ(form.title, "elvish.lex");
    EXPECT_TRUE(form.showDialog);
    form.cmdCancel_Click();
  });
  PrintCommand(t.state);
  // The checks inside the form lambdas run when their forms are shown, so an expectation left over
  // here would mean some were skipped.
  EXPECT_TRUE(t.ui.Unmet().empty());
}

}  // namespace
}  // namespace lf
