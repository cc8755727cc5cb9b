/*
 * Exercises cutting, pasting, inserting and deleting whole columns when other columns are computed
 * from them. The fixture builds a small lexicon in which a Formulate column looks words up in a
 * table and a Transform column reads the same words. The commands are then checked in the cells,
 * in the column records that point at other columns by number, and in the formulas generated from
 * those records. A ColumnCut carries what was cut from the cut command to the paste.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "document/program_state.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_api.h"
#include "shell/column_moves.h"
#include "shell/main_commands.h"
#include "support/test_state.h"

namespace lf {
namespace {

// Recipes in A, labels in B, words in D; the Formulate column "Compound" in E; column F transforms D.
class ColumnMovesTest : public ::testing::Test {
 protected:
  // Leaves three records in a fixed order that the tests index with At: 1 Words, 2 Compound, 3
  // Modern. Row 3 holds the recipe big+ness, which the table turns into gor and ith, hence gorith.
  ColumnMovesTest() {
    EXPECT_TRUE(CreateDocument(t.state));
    t.state.activeDocument = 1;
    const char* table[][2] = {{"big", "gor"}, {"ness", "ith"}};
    for (int i = 0; i < 2; ++i) {
      sheet().SetText(i + 1, 2, table[i][0]);
      sheet().SetText(i + 1, 4, table[i][1]);
    }
    sheet().SetText(3, 1, "big+ness");
    sheet().SetColumnLabel(4, "Words");
    Record(4, kGenerate, "Words");
    ColumnPropertyRecord& compound = Record(5, kFormulate, "Compound");
    compound.FMLFORMULAS = 1;
    compound.FMLLABELS = 2;
    compound.FMLWORDS = 4;
    compound.ConcatSymbol = kDefaultConcat;
    compound.OriginSymbol = kDefaultOrigin;
    Record(6, kTransform, "Modern").XFMSOURCE = 4;
    sheet().SetCurrentCell(1, 5);
    // The 2 is Compound's record number, not its column. The check after it makes sure the tests
    // start from a column that was really formulated.
    FormulateAgain(t.state, {2});
    EXPECT_EQ(sheet().Text(3, 5), "gorith");
  }
  Sheet& sheet() { return *t.state.Document(1).window->sheet; }
  ColumnPropertyRecord& Record(int location, int16 tab, const std::string& heading) {
    ColumnPropertyRecord& record = NewColumnRecord(t.state);
    record.OwnerDocument = 1;
    record.LOCATION = static_cast<int16>(location);
    record.ACTIVETAB = tab;
    record.HEADING = heading;
    return record;
  }
  ColumnPropertyRecord& At(int index) { return t.state.columns[static_cast<std::size_t>(index - 1)]; }
  // Running from row 1 to the last row makes this a selection of whole columns rather than of a
  // block of cells.
  void SelectColumns(int first, int last) { sheet().SetSelection({1, first, SSMaxRow(), last}); }
  TestState t;
  ColumnCut cut;
};

TEST_F(ColumnMovesTest, CutAndPastedColumnsTakeTheirHeadingAndRecordAndKeepTheirReaders) {
  SelectColumns(4, 4);
  // The cut empties the cells at once but leaves heading and record in place until the paste
  // settles where they go.
  EditCutCommand(t.state, cut);
  EXPECT_TRUE(sheet().IsEmpty(1, 4));
  EXPECT_EQ(sheet().ColumnLabel(4), "Words") << "the heading waits for the paste";
  SelectColumns(8, 8);
  // One look at the clipboard serves the move, its step and the paste alike.
  int reads = t.ui.clipboardReads;
  EditPasteCommand(t.state, cut);
  EXPECT_EQ(t.ui.clipboardReads - reads, 1);
  EXPECT_EQ(sheet().Text(1, 8), "gor");
  EXPECT_EQ(sheet().ColumnLabel(8), "Words");
  EXPECT_EQ(sheet().ColumnLabel(4), "");
  EXPECT_EQ(At(1).LOCATION, 8);
  EXPECT_EQ(At(3).XFMSOURCE, 8) << "the Transform column reads the moved column";
  // The lookup range runs from the label column B to the word column, now H. That is columns 2 to
  // 8, so the words are number 7 within it.
  EXPECT_EQ(At(2).FMLWORDS, 8);
  // The Formulate column was formulated again over its new lookup range.
  EXPECT_EQ(sheet().Formula(3, 5), R"(=VLOOKUP("big",$B$1:$H$16384,7) & VLOOKUP("ness",$B$1:$H$16384,7))");
  EXPECT_EQ(sheet().Text(3, 5), "gorith");
  EXPECT_EQ(t.state.Document(1).record.State, kStateDirty);

  // A second paste copies: the records stay with the moved column.
  SelectColumns(10, 10);
  reads = t.ui.clipboardReads;
  EditPasteCommand(t.state, cut);
  EXPECT_EQ(t.ui.clipboardReads - reads, 1);
  EXPECT_EQ(sheet().Text(1, 10), "gor");
  EXPECT_EQ(At(1).LOCATION, 8);
  EXPECT_EQ(sheet().ColumnLabel(10), "");
  SelectColumns(12, 12);
  reads = t.ui.clipboardReads;
  PasteValuesCommand(t.state);
  EXPECT_EQ(t.ui.clipboardReads - reads, 1);
  EXPECT_EQ(sheet().Text(1, 12), "gor");
}

TEST_F(ColumnMovesTest, AFormulateColumnMovedIntoAnotherLexiconWithItsLookupIsFormulatedThere) {
  SelectColumns(1, 5);
  EditCutCommand(t.state, cut);
  ASSERT_TRUE(CreateDocument(t.state));
  t.state.activeDocument = 2;
  Sheet& other = *t.state.Document(2).window->sheet;
  // Pasting at column 3 what was cut from column 1 shifts everything by 2: formulas 1 to 3, labels
  // 2 to 4, words 4 to 6 and Compound 5 to 7.
  other.SetSelection({1, 3, SSMaxRow(), 3});
  EditPasteCommand(t.state, cut);
  // The old record is given up by setting its owner to 0, and a new one is made in the other
  // lexicon. Compound is the rightmost of the moved columns, and its new record is the last.
  EXPECT_EQ(At(2).OwnerDocument, 0) << "the record left Lexicon1";
  const ColumnPropertyRecord& compound = At(t.state.ColumnRecordCount());
  EXPECT_EQ(compound.OwnerDocument, 2);
  EXPECT_EQ(compound.HEADING, "Compound");
  EXPECT_EQ(std::make_tuple(compound.LOCATION, compound.FMLFORMULAS, compound.FMLLABELS, compound.FMLWORDS),
            std::make_tuple(int16{7}, int16{3}, int16{4}, int16{6}));
  EXPECT_EQ(other.Formula(3, 7), R"(=VLOOKUP("big",$D$1:$F$16384,3) & VLOOKUP("ness",$D$1:$F$16384,3))");
  EXPECT_EQ(other.Text(3, 7), "gorith");
  EXPECT_EQ(At(3).XFMSOURCE, 4) << "Modern stays, reading the column as it was";
  ASSERT_GE(t.ui.statusTexts.size(), 2u);
  EXPECT_EQ(t.ui.statusTexts[t.ui.statusTexts.size() - 2], "Formulated again: Compound (column 7).");
  EXPECT_EQ(t.ui.statusTexts.back(),
            "These columns read a column that is now in the other lexicon: Modern (column 6).");
}

TEST_F(ColumnMovesTest, InsertOrDeleteInsideALookupRangeFormulatesTheColumnAgain) {
  // A column put in before C pushes the words from D to E and Compound from 5 to 6; the range B to
  // E is 4 wide.
  SelectColumns(3, 3);
  EditInsertCommand(t.state);
  EXPECT_EQ(At(2).LOCATION, 6);
  EXPECT_EQ(sheet().Formula(3, 6), R"(=VLOOKUP("big",$B$1:$E$16384,4) & VLOOKUP("ness",$B$1:$E$16384,4))");
  EXPECT_EQ(sheet().Text(3, 6), "gorith");
  EXPECT_EQ(t.ui.statusTexts.back(), "Formulated again: Compound (column 6).");
  EXPECT_EQ(std::make_pair(sheet().Selection().firstCol, sheet().Selection().lastRow), std::make_pair(3, SSMaxRow()));

  // Takes the empty column out again. No record reads it, so no question is scripted.
  SelectColumns(3, 3);
  EditDeleteCommand(t.state);
  EXPECT_EQ(sheet().Formula(3, 5), R"(=VLOOKUP("big",$B$1:$D$16384,3) & VLOOKUP("ness",$B$1:$D$16384,3))");
  EXPECT_EQ(sheet().Text(3, 5), "gorith");

  // Outside the range nothing is formulated again.
  t.ui.statusTexts.clear();
  // Column 7 lies to the right of the table, Compound and Modern, so no reference shifts.
  SelectColumns(7, 7);
  EditInsertCommand(t.state);
  EXPECT_TRUE(t.ui.statusTexts.empty());
}

TEST_F(ColumnMovesTest, DeletingAColumnOthersAreMadeFromAsksFirstNamingThem) {
  const std::string question =
      "These columns are made from the columns being deleted: Compound (column 5), Modern (column 6).  Delete the "
      "columns all the same?";
  // Column 4 is the one both Compound and Modern read; column 3 is empty and adds no name to the
  // question.
  SelectColumns(3, 4);
  t.ui.ExpectMessage(question, kDeleteTitle, MsgIcon::Exclamation, MsgButtons::YesNo, MsgAnswer::No);
  EditDeleteCommand(t.state);
  EXPECT_EQ(sheet().Text(1, 4), "gor");
  EXPECT_EQ(At(3).XFMSOURCE, 4);

  t.ui.ExpectMessage(question, kDeleteTitle, MsgIcon::Exclamation, MsgButtons::YesNo, MsgAnswer::Yes);
  EditDeleteCommand(t.state);
  // With columns 3 and 4 gone, Modern moves from 6 to 4, and its source becomes 0 because the
  // column it read no longer exists.
  EXPECT_EQ(sheet().Text(1, 4), "");
  EXPECT_EQ(At(3).XFMSOURCE, 0);
  EXPECT_EQ(At(3).LOCATION, 4);

  // A column nobody reads goes without a question.
  SelectColumns(4, 4);
  EditDeleteCommand(t.state);
  EXPECT_TRUE(t.ui.Unmet().empty());
}

}  // namespace
}  // namespace lf
