#include <gtest/gtest.h>

#include "engine/formulate.h"
#include "engine_test_support.h"
#include "platform/sheet/ss_api.h"

namespace lf {
namespace {

using testing::EngineTest;

TEST(BuildFormula, FormulaTexts) {
  FormulaSettings results;
  results.labelsColumn = 2;
  results.wordsColumn = 4;
  FormulaSettings etymologies = results;
  etymologies.mode = FormulateMode::Etymologies;
  FormulaSettings wide = results;
  wide.labelsColumn = 27;
  wide.wordsColumn = 30;
  const struct {
    const char* name;
    const char* recipe;
    const FormulaSettings& settings;
    const char* formula;
  } cases[] = {
      {"results", "big+ness", results, R"(VLOOKUP("big",$B$1:$D$16384,3) & VLOOKUP("ness",$B$1:$D$16384,3))"},
      {"etymologies", "big+ness", etymologies,
       R"(VLOOKUP("big",$B$1:$D$16384,3) & ", 'big' + " & VLOOKUP("ness",$B$1:$D$16384,3) & ", 'ness'")"},
      {"origin, results", "?+ness", results, R"(D12 & VLOOKUP("ness",$B$1:$D$16384,3))"},
      {"origin, etymologies", "?+ness", etymologies,
       R"(D12 & ", unknown origin + " & VLOOKUP("ness",$B$1:$D$16384,3) & ", 'ness'")"},
      // Joined to "", a lone element's empty word shows as nothing rather than 0.
      {"one element", "big", results, R"(VLOOKUP("big",$B$1:$D$16384,3) & "")"},
      {"origin alone", "?", results, R"(D12 & "")"},
      {"origin alone, etymologies", "?", etymologies, R"(D12 & ", unknown origin")"},
      {"elements are trimmed", " big + ness ", results,
       R"(VLOOKUP("big",$B$1:$D$16384,3) & VLOOKUP("ness",$B$1:$D$16384,3))"},
      {"origin last, etymologies", "big+?", etymologies,
       R"(VLOOKUP("big",$B$1:$D$16384,3) & ", 'big' + " & D12 & ", unknown origin")"},
      {"a double quote is doubled", R"(say"s+x)", etymologies,
       R"(VLOOKUP("say""s",$B$1:$D$16384,3) & ", 'say""s' + " & VLOOKUP("x",$B$1:$D$16384,3) & ", 'x'")"},
      {"columns past Z", "big+?", wide, R"(VLOOKUP("big",$AA$1:$AD$16384,4) & AD12)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BuildFormula(c.recipe, 12, c.settings), c.formula);
  }
}

// The names formulas give columns: A to Z, then AA, AB and so on; nothing for a column below 1.
TEST(FormulaColumnNames, LettersOfColumns) {
  const struct {
    int col;
    const char* name;
  } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {256, "IV"}, {0, ""}};
  for (const auto& c : cases) EXPECT_EQ(Sheet::ColumnLetters(c.col), c.name) << c.col;
}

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
  sheet.SetText(5, 1, "?+ness");
  sheet.SetText(5, 4, "ul");
  sheet.SetCurrentCell(9, 5);
  ASSERT_TRUE(FormulateColumn(state, record));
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
  sheet.ClearCell(4, 1);
  ASSERT_TRUE(FormulateColumn(state, record));
  EXPECT_FALSE(sheet.IsFormula(4, 5));
  EXPECT_EQ(sheet.Text(4, 5), "");
  EXPECT_EQ(sheet.Text(5, 5), "ith");
}

TEST_F(FormulateColumnTest, TheScanStopsAfterTwentyOneEmptyRows) {
  Sheet& sheet = Lexicon();
  for (int row = 1; row <= 5; ++row) sheet.SetText(row, 1, "big");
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
  EXPECT_TRUE(state.SheetEventsEnabled);
}

}  // namespace
}  // namespace lf
