/*
 * Checks FormulateColumn, which turns a recipe such as big+ness into a sheet formula that looks
 * its labels up in a table and joins the words found. The fixture's record names the recipe, label
 * and word columns, while the current column, set by OpenLexicon(5), receives the formulas; a test
 * therefore opens the lexicon, adds recipes and then runs.
 */
#include <gtest/gtest.h>

#include "columns/formulate_column.h"
#include "engine/engine_test_support.h"
#include "platform/sheet/ss_api.h"

namespace lf {
namespace {

using testing::EngineTest;

// Recipes in A, labels in B, words in D, the formulated column E.
class FormulateColumnTest : public EngineTest {
 protected:
  FormulateColumnTest() {
    record.FMLFORMULAS = 1;
    record.FMLLABELS = 2;
    record.FMLWORDS = 4;
    record.ConcatSymbol = kDefaultConcat;
    record.OriginSymbol = kDefaultOrigin;
  }
  Sheet& Lexicon() {
    Sheet& sheet = OpenLexicon(5);
    const char* table[][2] = {{"big", "gor"}, {"ness", "ith"}, {"small", "nin"}};
    for (int i = 0; i < 3; ++i) {
      sheet.SetText(i + 1, 2, table[i][0]);
      sheet.SetText(i + 1, 4, table[i][1]);
    }
    return sheet;
  }
  ColumnPropertyRecord record;
};

TEST_F(FormulateColumnTest, ResultsAndEtymologies) {
  Sheet& sheet = Lexicon();
  sheet.SetText(4, 1, "big+ness");
  // The part "?" has no label to look up; its word comes from column D of the recipe's own row, so
  // "ul" and "ith" give "ulith".
  sheet.SetText(5, 1, "?+ness");
  sheet.SetText(5, 4, "ul");
  sheet.SetCurrentCell(9, 5);
  ASSERT_TRUE(FormulateColumn(state, record));
  // The 3 counts columns within the range from the labels on: B is 1, C is 2 and the words in D
  // are 3.
  EXPECT_EQ(sheet.Formula(4, 5), R"(=VLOOKUP("big",$B$1:$D$16384,3) & VLOOKUP("ness",$B$1:$D$16384,3))");
  EXPECT_EQ(sheet.Text(4, 5), "gorith");
  EXPECT_EQ(sheet.Text(5, 5), "ulith");
  EXPECT_EQ(sheet.CurrentRow(), 9);
  EXPECT_EQ(sheet.CurrentCol(), 5);
  EXPECT_TRUE(state.SheetEventsEnabled);

  record.FMLPASTERESULTS = 1;
  ASSERT_TRUE(FormulateColumn(state, record));
  EXPECT_EQ(sheet.Text(4, 5), "gor, 'big' + ith, 'ness'");
  EXPECT_EQ(sheet.Text(5, 5), "ul, unknown origin + ith, 'ness'");
}

TEST_F(FormulateColumnTest, ALabelWithAQuoteStaysOneLabel) {
  Sheet& sheet = Lexicon();
  // A quote put unchanged into the formula's string would end it early. The label replaces
  // "small", so its word is "nin".
  sheet.SetText(3, 2, "o\"k");
  sheet.SetText(4, 1, "o\"k+ness");
  ASSERT_TRUE(FormulateColumn(state, record));
  EXPECT_EQ(sheet.Text(4, 5), "ninith");
}

TEST_F(FormulateColumnTest, ACellWhoseRecipeWasDeletedIsEmptied) {
  Sheet& sheet = Lexicon();
  sheet.SetText(4, 1, "big");
  sheet.SetText(5, 1, "ness");
  ASSERT_TRUE(FormulateColumn(state, record));
  // Row 5 still has a recipe, so the scan passes row 4 and has to remove the old formula there.
  sheet.ClearCell(4, 1);
  ASSERT_TRUE(FormulateColumn(state, record));
  EXPECT_FALSE(sheet.IsFormula(4, 5));
  EXPECT_EQ(sheet.Text(4, 5), "");
  EXPECT_EQ(sheet.Text(5, 5), "ith");
}

TEST_F(FormulateColumnTest, TheScanStopsAfterTwentyOneEmptyRows) {
  Sheet& sheet = Lexicon();
  for (int row = 1; row <= 5; ++row) sheet.SetText(row, 1, "big");
  // Rows 6 to 35 are empty, 30 in a row, so the scan ends after row 26.
  sheet.SetText(36, 1, "ness");
  ASSERT_TRUE(FormulateColumn(state, record));
  EXPECT_EQ(sheet.Text(5, 5), "gor");
  EXPECT_FALSE(sheet.IsFormula(36, 5));
}

TEST_F(FormulateColumnTest, NoRecipeColumnDoesNothing) {
  Sheet& sheet = Lexicon();
  sheet.SetText(4, 1, "big");
  record.FMLFORMULAS = 0;
  ASSERT_TRUE(FormulateColumn(state, record));
  EXPECT_EQ(sheet.EntryText(4, 5), "");
}

TEST_F(FormulateColumnTest, ARefusedFormulaIsReportedAndEndsTheRun) {
  Sheet& sheet = Lexicon();
  record.FMLLABELS = 0;  // no labels column: the range names no column
  sheet.SetText(4, 1, "big");
  ui.ExpectMessageText(::testing::StartsWith(
      "An error occurred while trying to formulate column results.  This action could not be completed.\r\rERROR "));
  EXPECT_FALSE(FormulateColumn(state, record));
  EXPECT_FALSE(sheet.IsFormula(4, 5));
  // Sheet events must be on again after a failed run too.
  EXPECT_TRUE(state.SheetEventsEnabled);
}

}  // namespace
}  // namespace lf
