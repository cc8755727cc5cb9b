/*
 * Drives the sheet's editing commands on small in-memory sheets: copy, cut, paste, clear, insert,
 * delete, copy down and right, and sort. The SSEdit commands take no range; they act on the
 * sheet's selection or current cell, so that has to be set before each call and stays in force for
 * the next one. The clipboard lives in the TestUi, which is how a copy from one sheet reaches a
 * later paste, even into another sheet. Sort takes its range as arguments, and the page-crossing
 * test calls the Sheet's own insert and delete directly. Besides values, the tests compare formula
 * text, since a reference moved wrongly can still give the right number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_api.h"
#include "platform/sheet/ss_status.h"
#include "support/sheet_texts.h"
#include "support/test_ui.h"

namespace lf {
namespace {

TEST(SheetClipboard, CopyPasteMovesRelativeReferences) {
  TestUi ui;
  Sheet sheet;
  sheet.SetNumber(1, 1, 1);
  sheet.SetNumber(2, 1, 2);
  sheet.SetNumber(3, 1, 3);
  ASSERT_EQ(sheet.SetFormula(1, 2, "=A1*10+$A$1"), 0);
  sheet.SetText(1, 3, "a\tb");  // a tab inside a text survives the trip
  sheet.SetText(1, 4, "007");    // and a text that looks like a number stays a text
  sheet.SetSelection({1, 2, 1, 4});
  // B1 shows 1*10+1 = 11. The text with a tab goes out in quotes, so that its tab is not taken for
  // a column break; a CR LF ends the row.
  ASSERT_EQ(SSEditCopy(sheet, ui), kSSOk);
  // Other programs get what the cells show; the formulas travel in the program's own copy.
  EXPECT_EQ(ui.ClipboardContent(), std::optional<std::string>("11\t\"a\tb\"\t007\r\n"));

  sheet.SetCurrentCell(3, 2);
  ASSERT_EQ(SSEditPaste(sheet, ui), kSSOk);
  // The copy moved from B1 to B3, two rows down: A1 became A3 while $A$1 stayed, which gives
  // 3*10+1 = 31.
  EXPECT_EQ(sheet.Formula(3, 2), "=A3*10+$A$1");
  EXPECT_EQ(sheet.Text(3, 2), "31");
  EXPECT_EQ(sheet.Text(3, 3), "a\tb");
  EXPECT_EQ(sheet.Type(3, 4), CellType::Text);
  EXPECT_EQ(sheet.Text(3, 4), "007");

  // Paste values: the values the copy showed, no formulas.
  sheet.SetCurrentCell(5, 2);
  // The clipboard still holds the first copy, since a paste does not use it up: B5 gets 11, the
  // value of B1, not the 31 of the cell pasted last.
  ASSERT_EQ(SSEditPasteValues(sheet, ui), kSSOk);
  EXPECT_FALSE(sheet.IsFormula(5, 2));
  EXPECT_EQ(sheet.Text(5, 2), "11");

  // A reference moved off the sheet becomes #REF!.
  sheet.SetCurrentCell(1, 5);
  ASSERT_EQ(sheet.SetFormula(2, 5, "=A1"), 0);
  sheet.SetCurrentCell(2, 5);
  ASSERT_EQ(SSEditCopy(sheet, ui), kSSOk);
  sheet.SetCurrentCell(1, 6);
  // From E2 to F1 is one row up and one column right, so A1 would have to point to row 0.
  ASSERT_EQ(SSEditPaste(sheet, ui), kSSOk);
  EXPECT_EQ(sheet.Formula(1, 6), "=#REF!");
  EXPECT_EQ(sheet.Text(1, 6), "#REF!");
}

TEST(SheetClipboard, ACopyShowsWhatTheCellsShowAndPastesIntoAnotherSheetAsItWas) {
  TestUi ui;
  Sheet from;
  from.SetNumber(1, 1, 3.14159);
  CellFormat look;
  look.numberFormat = "0.00";
  look.font.bold = true;
  look.font.italic = true;
  // Colours keep red in the lowest byte and blue in the highest, the reverse of HTML's order:
  // 0x0000FF here has to come out as #ff0000, and the fill 0x00FFFF as #ffff00.
  look.font.colour = 0x0000FF;  // red
  look.alignment.horizontal = HorizontalAlignment::Centre;
  look.pattern = CellPattern{1, 0x00FFFF, 0xFFFFFF};  // a solid yellow fill
  from.SetFormat(1, 1, look);
  from.SetText(1, 3, "ka");
  from.SetText(1, 4, "lo");
  ASSERT_EQ(from.SetFormula(1, 2, "=C1&D1"), 0);
  from.SetText(2, 1, "ka");
  from.SetText(2, 2, "stone");
  ASSERT_EQ(from.SetFormula(2, 3, "=VLOOKUP(A2,A2:B2,2)"), 0);
  // The selection is A1:C2, so D1, which the formula in B1 reads, is not copied. Its result "kalo"
  // can reach another sheet only as a value carried with the copy.
  from.SetSelection({1, 1, 2, 3});
  ASSERT_EQ(SSEditCopy(from, ui), kSSOk);
  EXPECT_EQ(ui.ClipboardContent(), std::optional<std::string>("3.14\tkalo\tka\r\nka\tstone\tstone\r\n"));
  const std::string& html = ui.ClipboardHtml();
  for (const char* piece : {">3.14</td>", ">kalo</td>", "font-weight:bold", "font-style:italic", "color:#ff0000",
                            "text-align:center", "background-color:#ffff00"})
    EXPECT_NE(html.find(piece), std::string::npos) << piece << " in " << html;
  // The HTML carries what the cells show: neither the digits that the format hides nor a formula,
  // looked for here with its ampersand escaped as HTML would have it.
  EXPECT_EQ(html.find("3.14159"), std::string::npos);
  EXPECT_EQ(html.find("C1&amp;D1"), std::string::npos);

  // Paste Values in another sheet: the values the cells had, not their formulas.
  Sheet to;
  to.SetCurrentCell(5, 1);
  ASSERT_EQ(SSEditPasteValues(to, ui), kSSOk);
  // All the digits arrive although the clipboard's text says 3.14, so the values come from the
  // program's own copy and not from the text.
  EXPECT_EQ(to.Number(5, 1), 3.14159);
  EXPECT_FALSE(to.IsFormula(5, 2));
  EXPECT_EQ(to.Text(5, 2), "kalo");
  EXPECT_EQ(to.Text(6, 3), "stone");
  EXPECT_EQ(to.FormatIndex(5, 1), 0) << "values come without formats";

  // Paste there: formulas moved by the distance, every format kept.
  to.SetCurrentCell(10, 2);
  // A1 lands on B10, nine rows down and one column right. C1&D1 becomes D10&E10, and the lookup's
  // A2:B2 becomes B11:C11, where "ka" and "stone" were pasted too, so it finds "stone" again.
  ASSERT_EQ(SSEditPaste(to, ui), kSSOk);
  EXPECT_EQ(to.Format(10, 2), look);
  EXPECT_EQ(to.DisplayText(10, 2), "3.14");
  EXPECT_EQ(to.Formula(10, 3), "=D10&E10");
  EXPECT_EQ(to.Formula(11, 4), "=VLOOKUP(B11,B11:C11,2)");
  EXPECT_EQ(to.Text(11, 4), "stone");

  // An own copy that does not read is ignored: the text is pasted.
  ui.SetClipboardContent("plain");
  // The first field is the text other programs see and the last is the own copy, which starts
  // plausibly here but does not read.
  ASSERT_TRUE(ui.SetClipboardCells(ClipboardCells{"plain", "", "LXCELLS1\n1 1 1 1 999 0\n"}));
  to.SetCurrentCell(20, 1);
  ASSERT_EQ(SSEditPaste(to, ui), kSSOk);
  EXPECT_EQ(to.Text(20, 1), "plain");
}

// The own copy comes from the clipboard, where any program may have put anything under its name: every cut
// of a real one, and a damaged one, is ignored for the text beside it.
TEST(SheetClipboard, AnOwnCopyThatDoesNotReadGivesWayToTheText) {
  TestUi ui;
  Sheet from;
  from.SetText(1, 1, "ka");
  ASSERT_EQ(from.SetFormula(1, 2, "=A1&\"lo\""), 0);
  from.SetSelection({1, 1, 1, 2});
  ASSERT_EQ(SSEditCopy(from, ui), kSSOk);
  const std::string own = ui.ClipboardOwn();
  ASSERT_FALSE(own.empty());
  // Runs from no bytes at all to all but the last one; the whole copy is left out because it would
  // read. Each round has a fresh sheet, so A1 can only come from this paste: "plain" from the
  // text, or "ka" had the cut copy been accepted.
  for (std::size_t length = 0; length < own.size(); ++length) {
    SCOPED_TRACE(length);
    Sheet to;
    ASSERT_TRUE(ui.SetClipboardCells(ClipboardCells{"plain", "", own.substr(0, length)}));
    ASSERT_EQ(SSEditPaste(to, ui), kSSOk);
    EXPECT_EQ(to.Text(1, 1), "plain");
  }
  std::string damaged = own;
  // The exclusive or with a value other than zero always changes the byte, and the length stays
  // the same, so only a check of the content can notice it.
  damaged.back() ^= 0x5A;  // the formats' check sum
  Sheet to;
  ASSERT_TRUE(ui.SetClipboardCells(ClipboardCells{"plain", "", damaged}));
  ASSERT_EQ(SSEditPaste(to, ui), kSSOk);
  EXPECT_EQ(to.Text(1, 1), "plain");
}

TEST(SheetClipboard, TextFromOtherProgramsAndFailures) {
  TestUi ui;
  Sheet sheet;
  ui.SetClipboardContent("word\t12\r\n\"two\r\nlines\"\t=1+1\n=bad(\tTRUE\n");
  sheet.SetCurrentCell(2, 2);
  // Three rows of two cells fill B2:C4. A row may end in CR LF or in LF alone, while the line
  // break inside the quotes belongs to its cell. Entries are read as if typed: 12 is a number,
  // =1+1 a formula, TRUE a logical value.
  ASSERT_EQ(SSEditPaste(sheet, ui), kSSOk);
  EXPECT_EQ(sheet.Text(2, 2), "word");
  EXPECT_EQ(sheet.Type(2, 3), CellType::Number);
  EXPECT_EQ(sheet.Text(3, 2), "two\r\nlines");
  EXPECT_EQ(sheet.Text(3, 3), "2");
  EXPECT_EQ(sheet.Text(4, 2), "=bad(");  // kept as text rather than lost
  EXPECT_EQ(sheet.Type(4, 3), CellType::Logical);
  EXPECT_EQ(sheet.LastRow(), 4);

  ui.SetClipboardContent(std::string());
  EXPECT_EQ(SSEditPaste(sheet, ui), kSSClipboardEmpty);
  ui.SetClipboardHeld(true);
  EXPECT_EQ(SSEditPaste(sheet, ui), kSSClipboardUnavailable);
  EXPECT_EQ(SSEditCopy(sheet, ui), kSSClipboardUnavailable);
  // A cut has to get its copy onto the clipboard before it clears the cells; the other way round,
  // a clipboard held by another program would cost the user the contents.
  EXPECT_EQ(SSEditCut(sheet, ui), kSSClipboardUnavailable);
  EXPECT_EQ(sheet.Text(2, 2), "word");  // a failed cut clears nothing
  ui.SetClipboardHeld(false);

  // A paste that would run off the sheet changes nothing.
  ui.SetClipboardContent("a\tb\r\nc\td\r\n");
  sheet.SetCurrentCell(16384, 1);
  // Row 16384 is the sheet's last, so the second line has no row to go to. The first line would
  // fit, but it is not written either: the size is settled before a cell changes.
  EXPECT_EQ(SSEditPaste(sheet, ui), kSSPasteDoesNotFit);
  EXPECT_TRUE(sheet.IsEmpty(16384, 1));

  sheet.SetCurrentCell(2, 2);
  // Setting the current cell leaves a selection of that one cell, so the neighbours pasted above
  // stay out of the cut.
  ASSERT_EQ(SSEditCut(sheet, ui), kSSOk);
  EXPECT_EQ(ui.ClipboardContent(), std::optional<std::string>("word\r\n"));
  EXPECT_TRUE(sheet.IsEmpty(2, 2));
}

// The second argument says what goes: 1 the contents, 2 the formats, 3 both. Another number, such
// as 4, is refused as an invalid range. The text and the format are set again between the steps
// because the step before removed one of them.
TEST(SheetEdit, ClearKinds) {
  Sheet sheet;
  CellFormat bold;
  bold.font.bold = true;
  sheet.SetText(1, 1, "x");
  sheet.SetFormat(1, 1, bold);
  sheet.SetCurrentCell(1, 1);
  ASSERT_EQ(SSEditClear(sheet, 1), kSSOk);
  EXPECT_TRUE(sheet.IsEmpty(1, 1));
  EXPECT_TRUE(sheet.Format(1, 1).font.bold);
  sheet.SetText(1, 1, "x");
  ASSERT_EQ(SSEditClear(sheet, 2), kSSOk);
  EXPECT_EQ(sheet.Text(1, 1), "x");
  EXPECT_FALSE(sheet.Format(1, 1).font.bold);
  sheet.SetFormat(1, 1, bold);
  ASSERT_EQ(SSEditClear(sheet, 3), kSSOk);
  EXPECT_TRUE(sheet.IsEmpty(1, 1));
  EXPECT_FALSE(sheet.Format(1, 1).font.bold);
  EXPECT_EQ(SSEditClear(sheet, 4), kSSInvalidRange);
}

// Each test starts from a fresh sheet: 1 to 5 in A1:A5, "b2" in B2, and three formulas in column C
// that cover a range (15), a relative and an absolute reference (3*4 = 12), and a lookup over a
// whole column. The name Numbers covers A1:A5 and has to follow edits as the ranges in formulas
// do.
class SheetInsertDelete : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int row = 1; row <= 5; ++row) sheet.SetNumber(row, 1, row);
    sheet.SetText(2, 2, "b2");
    ASSERT_EQ(sheet.SetFormula(1, 3, "=SUM(A1:A5)"), 0);
    ASSERT_EQ(sheet.SetFormula(2, 3, "=A3*$A$4"), 0);
    ASSERT_EQ(sheet.SetFormula(3, 3, "=VLOOKUP(\"b2\",$B$1:$B$16384,1)"), 0);
    ASSERT_TRUE(sheet.DefineName("Numbers", {1, 1, 5, 1}));
  }
  Sheet sheet;
};

TEST_F(SheetInsertDelete, WholeRowsAdjustReferences) {
  sheet.SetSelection({2, 1, 3, Sheet::kMaxCols});
  // The kind is 1 for cells moving down (or up on a delete), 2 for cells moving right, 3 for whole
  // rows and 4 for whole columns.
  ASSERT_EQ(SSEditInsert(sheet, 3), kSSOk);
  EXPECT_EQ(ColumnTexts(sheet, 1, 7), (std::vector<std::string>{"1", "", "", "2", "3", "4", "5"}));
  EXPECT_EQ(sheet.Formula(1, 3), "=SUM(A1:A7)");
  // The formula itself moved from C2 to C4, and both its references, the absolute one too, follow
  // the cells they name: A3 to A5 and A4 to A6. That differs from a paste, where $A$4 would stay.
  EXPECT_EQ(sheet.Formula(4, 3), "=A5*$A$6");
  EXPECT_EQ(sheet.Text(4, 3), "12");
  EXPECT_EQ(sheet.Formula(5, 3), "=VLOOKUP(\"b2\",$B$1:$B$16384,1)");  // the edge of the sheet stays
  EXPECT_EQ(sheet.Text(5, 3), "b2");
  EXPECT_EQ(sheet.FindName("Numbers"), (CellRange{1, 1, 7, 1}));

  sheet.SetSelection({2, 1, 3, Sheet::kMaxCols});
  ASSERT_EQ(SSEditDelete(sheet, 3), kSSOk);
  EXPECT_EQ(sheet.Formula(2, 3), "=A3*$A$4");
  // Deleting a row a formula refers to leaves #REF! in its place; a range shrinks instead.
  sheet.SetSelection({3, 1, 3, Sheet::kMaxCols});
  ASSERT_EQ(SSEditDelete(sheet, 3), kSSOk);
  // Row 3 held the 3, so the sum is now 1+2+4+5 = 12. $A$4 only moved up to $A$3, but a formula
  // with one lost reference shows #REF! as a whole.
  EXPECT_EQ(sheet.Formula(2, 3), "=#REF!*$A$3");
  EXPECT_EQ(sheet.Text(2, 3), "#REF!");
  EXPECT_EQ(sheet.Formula(1, 3), "=SUM(A1:A4)");
  EXPECT_EQ(sheet.Text(1, 3), "12");
  EXPECT_EQ(sheet.FindName("Numbers"), (CellRange{1, 1, 4, 1}));
}

TEST_F(SheetInsertDelete, WholeColumnsMoveLabelsAndWidths) {
  sheet.SetColumnLabel(2, "Gloss");
  sheet.SetColumnWidth(2, 4000);
  sheet.SetSelection({1, 1, Sheet::kMaxRows, 1});
  ASSERT_EQ(SSEditInsert(sheet, 4), kSSOk);
  EXPECT_EQ(sheet.ColumnLabel(3), "Gloss");
  EXPECT_EQ(sheet.ColumnWidth(3), 4000);
  // The lookup moved from C3 to D3 and its column from B to C; the rows of its range stay, as no
  // row was inserted.
  EXPECT_EQ(sheet.Formula(3, 4), "=VLOOKUP(\"b2\",$C$1:$C$16384,1)");
  EXPECT_EQ(sheet.Formula(1, 4), "=SUM(B1:B5)");
  EXPECT_EQ(sheet.Text(1, 4), "15");
  // Deleting the column the lookup reads.
  sheet.SetSelection({1, 3, Sheet::kMaxRows, 3});
  ASSERT_EQ(SSEditDelete(sheet, 4), kSSOk);
  // Column C was the lookup's whole range, so nothing is left to shrink to and the range becomes
  // #REF!. The label "Gloss" went with the column.
  EXPECT_EQ(sheet.Formula(3, 3), "=VLOOKUP(\"b2\",#REF!,1)");
  EXPECT_EQ(sheet.Text(3, 3), "#REF!");
  EXPECT_EQ(sheet.ColumnLabel(3), "");
}

TEST_F(SheetInsertDelete, CellsShiftWithinTheirColumns) {
  sheet.SetSelection({2, 1, 2, 1});
  ASSERT_EQ(SSEditInsert(sheet, 1), kSSOk);  // only column A moves down
  EXPECT_EQ(ColumnTexts(sheet, 1, 6), (std::vector<std::string>{"1", "", "2", "3", "4", "5"}));
  EXPECT_EQ(sheet.Text(2, 2), "b2");
  // C2 stays where it is, being in another column, yet its references follow the cells that moved
  // in column A.
  EXPECT_EQ(sheet.Formula(2, 3), "=A4*$A$5");
  EXPECT_EQ(sheet.Formula(1, 3), "=SUM(A1:A6)");
  // The selection is still A2, the blank cell just inserted, so this delete undoes the insert.
  ASSERT_EQ(SSEditDelete(sheet, 1), kSSOk);
  EXPECT_EQ(ColumnTexts(sheet, 1, 6), (std::vector<std::string>{"1", "2", "3", "4", "5", ""}));
  EXPECT_EQ(sheet.Formula(2, 3), "=A3*$A$4");
  // Shifting right within row 2.
  sheet.SetSelection({2, 1, 2, 2});
  ASSERT_EQ(SSEditInsert(sheet, 2), kSSOk);
  // Two cells went in before A2, so A2, B2 and C2 are now C2, D2 and E2. The formula keeps its
  // references because A3 and A4 lie in rows that did not move.
  EXPECT_EQ(sheet.Text(2, 3), "2");
  EXPECT_EQ(sheet.Text(2, 4), "b2");
  EXPECT_EQ(sheet.Formula(2, 5), "=A3*$A$4");
  EXPECT_EQ(SSEditInsert(sheet, 5), kSSInvalidRange);
}

TEST_F(SheetInsertDelete, InsertThatWouldPushCellsOffIsRefused) {
  sheet.SetText(16384, 1, "last");
  sheet.SetSelection({1, 1, 1, Sheet::kMaxCols});
  // One new row at the top would push "last" off the bottom. The insert is refused as a whole, so
  // A1 stays too.
  EXPECT_EQ(SSEditInsert(sheet, 3), kSSInsertPushesOff);
  EXPECT_EQ(sheet.Text(16384, 1), "last");
  EXPECT_EQ(sheet.Text(1, 1), "1");
  sheet.SetSelection({1, 1, Sheet::kMaxRows, Sheet::kMaxCols});
  EXPECT_EQ(SSEditInsert(sheet, 3), kSSInsertPushesOff);
}

// Rows of cells moving across the storage's pages of 256 rows: values, formulas and format-only cells
// arrive where the rows went, deleted ones are gone, and the count of cells with content stays right.
TEST(SheetInsertDeleteRows, CellsArriveAcrossPages) {
  struct Case {
    bool insert;
    ShiftKind kind;
    int at, count;
  };
  // Among them are a shift by one row, which carries cells over the page boundary, shifts by more
  // than a page, and a delete of just rows 256 and 257.
  const Case cases[] = {
      {true, ShiftKind::WholeRows, 2, 1},    {true, ShiftKind::WholeRows, 200, 300},
      {false, ShiftKind::WholeRows, 2, 1},   {false, ShiftKind::WholeRows, 100, 300},
      {false, ShiftKind::WholeRows, 256, 2}, {true, ShiftKind::CellsDown, 255, 2},
      {false, ShiftKind::CellsDown, 250, 10},
  };
  // Rows 255 to 257 lie around the first page boundary. 16000 is near the end but leaves room for
  // the largest insert (16300), so no case is refused.
  const int rows[] = {1, 255, 256, 257, 600, 16000};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.insert ? "insert " : "delete ") << c.count << " at " << c.at);
    Sheet sheet;
    CellFormat bold;
    bold.font.bold = true;
    const int boldIndex = sheet.AddFormat(bold);
    for (int row : rows) {
      sheet.SetNumber(row, 1, row);
      sheet.SetFormatIndex(row, 2, boldIndex);  // format only
      sheet.SetText(row, 3, "w" + std::to_string(row));
    }
    ASSERT_EQ(sheet.SetFormula(257, 4, "=1+1"), 0);
    // CellsDown moves columns A and B only; whole rows move everything.
    const int lastCol = c.kind == ShiftKind::CellsDown ? 2 : Sheet::kMaxCols;
    const CellRange range{c.at, 1, c.at + c.count - 1, lastCol};
    ASSERT_EQ(c.insert ? sheet.InsertCells(range, c.kind) : sheet.DeleteCells(range, c.kind), 0);
    // The row where a cell should end up, or 0 if it is deleted, which the conditions below take
    // as false. Deleting 300 rows at 100 removes rows 100 to 399: row 257 gives 0 and row 600
    // gives 300. Cells above the edit or outside the moved columns keep their row.
    const auto target = [&](int row, int col) {
      if (col > lastCol || row < c.at) return row;
      if (c.insert) return row + c.count;
      return row < c.at + c.count ? 0 : row - c.count;
    };
    std::size_t expectedCount = 0;
    for (int row : rows) {
      if (const int to = target(row, 1)) {
        EXPECT_EQ(sheet.Number(to, 1), row);
        EXPECT_EQ(sheet.FormatIndex(to, 2), boldIndex);
        ++expectedCount;
      }
      if (const int to = target(row, 3)) {
        EXPECT_EQ(sheet.Text(to, 3), "w" + std::to_string(row));
        ++expectedCount;
      }
    }
    if (const int to = target(257, 4)) {
      EXPECT_EQ(sheet.Text(to, 4), "2");
      ++expectedCount;
    }
    // Cells with only a format, those in column B, do not count. After the delete of rows 100 to
    // 399, columns A and C keep rows 1, 600 and 16000, which makes 6.
    EXPECT_EQ(sheet.CellCount(), expectedCount);
    // Nothing is left behind on the rows the cells came from.
    if (c.insert) {
      // The insert at 255 is the one that starts on a filled row: A255 has to be at A257 now, with
      // neither value nor format left behind.
      EXPECT_TRUE(sheet.IsEmpty(c.at, 1));
      EXPECT_EQ(sheet.FormatIndex(c.at, 2), 0);
    }
    // When only columns A and B move, the longer column decides: after the delete of 10 cells
    // column A ends at 15990, but column C still reaches 16000.
    EXPECT_EQ(sheet.LastRow(), std::max(target(16000, 1), target(16000, 3)));
  }
}

TEST(SheetEdit, CopyDownAndRightMoveRelativeReferences) {
  Sheet sheet;
  for (int row = 1; row <= 4; ++row) sheet.SetNumber(row, 1, row);
  ASSERT_EQ(sheet.SetFormula(1, 2, "=A1*$A$2"), 0);
  CellFormat italic;
  italic.font.italic = true;
  sheet.SetFormat(1, 2, italic);
  sheet.SetSelection({1, 2, 4, 2});
  ASSERT_EQ(SSEditCopyDown(sheet), kSSOk);
  EXPECT_EQ(sheet.Formula(4, 2), "=A4*$A$2");
  EXPECT_EQ(ColumnTexts(sheet, 2, 4), (std::vector<std::string>{"2", "4", "6", "8"}));
  EXPECT_TRUE(sheet.Format(3, 2).font.italic);

  // The automatic sum's way: a total under column A copied right along the row.
  for (int row = 1; row <= 4; ++row) sheet.SetNumber(row, 3, 10 * row);
  // A formula may be given without its equals sign; it reads back with one, and with the
  // function's name spelled as it was entered.
  ASSERT_EQ(sheet.SetFormula(5, 1, "Sum(A1:A4)"), 0);
  sheet.SetSelection({5, 1, 5, 3});
  ASSERT_EQ(SSEditCopyRight(sheet), kSSOk);
  EXPECT_EQ(sheet.Formula(5, 3), "=Sum(C1:C4)");
  EXPECT_EQ(sheet.Text(5, 2), "20");
  EXPECT_EQ(sheet.Text(5, 3), "100");
}

TEST(SheetSort, RowsOnThreeKeys) {
  // A key is a column number: positive sorts ascending, negative descending, and 0 means no key.
  struct Case {
    const char* name;
    int key1, key2, key3;
    std::vector<std::string> expected;  // column A afterwards
  };
  // Rows: A is an id, B a text key, C a number key.
  const Case cases[] = {
      {"text ascending, case ignored, stable", 2, 0, 0, {"r1", "r3", "r5", "r2", "r4", "r6"}},
      {"text descending", -2, 0, 0, {"r2", "r4", "r1", "r3", "r5", "r6"}},
      {"text then number descending, stable", 2, -3, 0, {"r3", "r5", "r1", "r4", "r2", "r6"}},
      {"numbers before texts, empty last", 3, 0, 0, {"r1", "r2", "r3", "r5", "r4", "r6"}},
      {"descending: texts before numbers, empty still last", -3, 0, 0, {"r4", "r3", "r5", "r2", "r1", "r6"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet sheet;
    const char* ids[] = {"r1", "r2", "r3", "r4", "r5", "r6"};
    const char* texts[] = {"apple", "Pear", "Apple", "pear", "APPLE", ""};
    for (int i = 0; i < 6; ++i) {
      sheet.SetText(i + 1, 1, ids[i]);
      // B6 is left untouched rather than given an empty text, so that r6 has a truly empty key.
      if (*texts[i]) sheet.SetText(i + 1, 2, texts[i]);
    }
    sheet.SetNumber(1, 3, 1);
    sheet.SetNumber(2, 3, 2);
    sheet.SetNumber(3, 3, 3);
    sheet.SetText(4, 3, "x");
    sheet.SetNumber(5, 3, 3);
    // With keys 2 and -3 the apples come first by number, r3 and r5 (both 3, kept in their order)
    // before r1. Then come the pears, r4 before r2, because descending puts the text "x" before
    // the number 2. Empty r6 ends last.
    ASSERT_EQ(SSSort3(sheet, 1, 1, 6, 3, true, c.key1, c.key2, c.key3), kSSOk);
    EXPECT_EQ(ColumnTexts(sheet, 1, 6), c.expected);
  }
}

TEST(SheetSort, FormulasFollowTheirRowsAndErrors) {
  Sheet sheet;
  const char* words[] = {"c", "a", "b"};
  for (int i = 0; i < 3; ++i) {
    sheet.SetText(i + 1, 1, words[i]);
    ASSERT_EQ(sheet.SetFormula(i + 1, 2, "=UPPER(A" + std::to_string(i + 1) + ")&$A$1"), 0);
  }
  sheet.SetText(5, 1, "outside");
  ASSERT_EQ(SSSort3(sheet, 1, 1, 3, 2, true, 1, 0, 0), kSSOk);
  EXPECT_EQ(ColumnTexts(sheet, 1, 3), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(sheet.Formula(1, 2), "=UPPER(A1)&$A$1");
  // The row of "a" moved from 2 to 1, so its A2 became A1. $A$1 still names the first cell, which
  // now holds "a" instead of "c", hence the small a in each result.
  EXPECT_EQ(ColumnTexts(sheet, 2, 3), (std::vector<std::string>{"Aa", "Ba", "Ca"}));
  EXPECT_EQ(sheet.Text(5, 1), "outside");
  // Key 3 lies outside the two columns being sorted, and with all three keys 0 there is nothing to
  // sort by.
  EXPECT_EQ(SSSort3(sheet, 1, 1, 3, 2, true, 3, 0, 0), kSSInvalidRange);
  EXPECT_EQ(SSSort3(sheet, 1, 1, 3, 2, true, 0, 0, 0), kSSNothingToSort);
  // By columns: the columns of a row-wise table.
  Sheet across;
  across.SetNumber(1, 1, 3);
  across.SetNumber(1, 2, 1);
  across.SetNumber(1, 3, 2);
  across.SetText(2, 1, "three");
  across.SetText(2, 2, "one");
  across.SetText(2, 3, "two");
  // With false the columns are reordered and a key names a row: row 1 holds 3, 1, 2, so the
  // columns come out as one, two, three.
  ASSERT_EQ(SSSort3(across, 1, 1, 2, 3, false, 1, 0, 0), kSSOk);
  EXPECT_EQ(across.Text(2, 1), "one");
  EXPECT_EQ(across.Text(2, 3), "three");
}

}  // namespace
}  // namespace lf

namespace lf {
namespace {

TEST(SheetClipboard, CopyOfWholeColumnsTakesTheirUsedPart) {
  TestUi ui;
  Sheet sheet;
  sheet.SetText(1, 1, "a");
  sheet.SetText(3, 2, "b");
  sheet.SetSelection({1, 1, Sheet::kMaxRows, 2});
  ASSERT_EQ(SSEditCopy(sheet, ui), kSSOk);
  const std::string copied = ui.ClipboardContent().value_or("");
  // The copy ends at row 3, the last one used, not at row 16384. Row 2 is blank but lies inside
  // the used part, so it keeps its line. On failure only the length is printed, as the text could
  // run to thousands of lines.
  EXPECT_TRUE(copied == "a\t\r\n\t\r\n\tb\r\n") << copied.size() << " characters copied";
}

}  // namespace
}  // namespace lf
