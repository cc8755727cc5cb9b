/*
 * Checks how a lexicon's derived columns, those with a Transform or Formulate record, are put in
 * dependency order and recomputed in one run, and how an opened lexicon is offered to be filled.
 * Records and sheet cells together form the input: the fixture adds records to the shared state,
 * DerivedColumnOrder turns them into an order or a circle, and UpdateAllColumns or
 * OfferToFillLexicon then writes to the sheet. An expected message has to be registered with ui
 * before the call that shows it.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "columns/column_update.h"
#include "engine/engine_test_support.h"

namespace lf {
namespace {

class UpdateAll : public testing::EngineTest {
 protected:
  UpdateAll() : sheet(OpenLexicon(1)) {}

  // A caller sets the remaining fields through the returned reference and is done with it before
  // the next record is added, so nothing here relies on the reference outliving growth of
  // state.columns. The record belongs to the active document until a test overwrites
  // OwnerDocument.
  ColumnPropertyRecord& Add(int col, int16 tab, const std::string& heading) {
    ColumnPropertyRecord& record = NewColumnRecord(state);
    record.LOCATION = static_cast<int16>(col);
    record.OwnerDocument = ActiveDocumentNumber(state);
    record.ACTIVETAB = tab;
    record.HEADING = heading;
    testing::UseDefaultSoundChangeMarks(record);
    return record;
  }
  void Transform(int col, int source, const std::string& rules, const std::string& heading) {
    ColumnPropertyRecord& record = Add(col, kTransform, heading);
    record.XFMSOURCE = static_cast<int16>(source);
    record.XFMITEMS = rules;
  }
  // A circle also gives an empty list, so a test that means a circle looks at the order's cycle as
  // well.
  std::vector<int> Order() {
    std::vector<int> cols;
    for (const auto& column : DerivedColumnOrder(state, 1).columns) cols.push_back(column.column);
    return cols;
  }
  std::vector<std::string> Column(int col, int rows = 2) {
    std::vector<std::string> texts;
    for (int row = 1; row <= rows; ++row) texts.push_back(sheet.Text(row, col));
    return texts;
  }

  Sheet& sheet;
};

// The offer made when the wizard's lexicon opens: a Generate column that already holds words keeps them,
// and a lexicon with nothing to generate or derive is not asked about.
TEST_F(UpdateAll, TheOfferToFillGeneratesOnlyEmptyColumnsAndIsMadeOnlyWithSomethingToFill) {
  Add(1, kAnnotate, "Gloss");
  sheet.SetText(1, 1, "water");
  EXPECT_FALSE(OfferToFillLexicon(state));  // no question: the test's Ui fails on any

  ColumnPropertyRecord& kept = Add(2, kGenerate, "Kept");
  kept.GENPATTERNS = "CV";
  sheet.SetText(1, 2, "mine");
  // No symbol group is set up, so both words come out as "pa" whatever the random numbers are.
  // Column 4 reads them, so "ba" there shows that generating comes before deriving.
  ColumnPropertyRecord& root = Add(3, kGenerate, "Root");
  root.GENPATTERNS = "pa";
  root.GENWORDCNT = 2;
  Transform(4, 3, "p>b", "Spelling");
  ui.ExpectMessage(kFillLexiconQuestion, kFillLexiconTitle, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::Yes);
  EXPECT_TRUE(OfferToFillLexicon(state));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"mine", ""}));
  EXPECT_EQ(Column(3), (std::vector<std::string>{"pa", "pa"}));
  EXPECT_EQ(Column(4), (std::vector<std::string>{"ba", "ba"}));
}

TEST_F(UpdateAll, AChainGivenOutOfOrderRunsInDependencyOrder) {
  Add(1, kGenerate, "Root").GENPATTERNS = "CV";
  sheet.SetText(1, 1, "pata");
  sheet.SetText(2, 1, "kita");
  Transform(4, 3, "e>i", "Modern");      // reads Old, which lies to its left but is listed later
  Transform(2, 4, "i>y", "Spelling");    // reads Modern
  Transform(3, 1, "a>e", "Old");
  // Column 3 reads the underived column 1, 4 reads 3, and 2 reads 4. Neither the order of the
  // records (4, 2, 3) nor left to right (2, 3, 4) would do: column 2 run first would read an empty
  // column 4.
  EXPECT_EQ(Order(), (std::vector<int>{3, 4, 2}));
  sheet.SetCurrentCell(7, 5);
  const UpdateResult result = UpdateAllColumns(state);
  EXPECT_TRUE(result.completed);
  EXPECT_EQ(result.updated, 3);
  EXPECT_EQ(Column(3), (std::vector<std::string>{"pete", "kite"}));
  EXPECT_EQ(Column(4), (std::vector<std::string>{"piti", "kiti"}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"pyty", "kyty"}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"pata", "kita"}));  // Generate keeps its words
  EXPECT_EQ(ui.statusTexts.back(), "Updated 3 columns.");
  EXPECT_EQ(state.Document(1).record.State, kStateDirty);
  EXPECT_EQ(std::make_pair(sheet.CurrentRow(), sheet.CurrentCol()), std::make_pair(7, 5));
}

TEST_F(UpdateAll, AFormulateColumnWaitsForEveryColumnItReads) {
  sheet.SetText(1, 1, "big");
  Transform(6, 5, "a>o", "Words");       // the words column, itself derived
  Transform(5, 1, "i>a", "Stage");
  Transform(7, 8, "", "Labels");         // labels from column 8, which nobody derives
  ColumnPropertyRecord& formulate = Add(2, kFormulate, "Compound");
  formulate.FMLFORMULAS = 3;
  formulate.FMLLABELS = 7;
  formulate.FMLWORDS = 6;
  // Column 5 reads 1, 6 reads 5 and 7 reads 8; column 2 reads 3, 7 and 6 and so comes last.
  // Columns 1, 3 and 8 have no record, so nothing waits for them.
  EXPECT_EQ(Order(), (std::vector<int>{5, 6, 7, 2}));
}

TEST_F(UpdateAll, ACircleIsRefusedWithItsColumnsAndNothingRuns) {
  sheet.SetText(1, 1, "a");
  Transform(2, 3, "a>b", "Bee");
  Transform(3, 4, "a>b", "");
  Transform(4, 2, "a>b", "Dee");
  Transform(5, 1, "a>e", "Free");  // not in the circle, yet nothing runs
  const UpdateOrder order = DerivedColumnOrder(state, 1);
  EXPECT_TRUE(order.columns.empty());
  ASSERT_EQ(order.cycle.size(), 3u);
  // Named in the direction the words flow: 4 is derived from 2, 3 from 4, and 2 again from 3. A
  // column without a heading is named by its number alone.
  const std::string message =
      "These columns are derived from each other in a circle, so none of them can go first: Bee (column 2), "
      "Dee (column 4), column 3.  Nothing has been updated.";
  ui.ExpectMessage(message, kUpdateAllTitle, MsgIcon::Exclamation, MsgButtons::Ok, MsgAnswer::Ok);
  EXPECT_FALSE(UpdateAllColumns(state).completed);
  EXPECT_EQ(sheet.Text(1, 5), "");
  EXPECT_EQ(state.Document(1).record.State, "");
}

TEST_F(UpdateAll, AFailingColumnStopsTheRunAfterTheColumnsBeforeIt) {
  sheet.SetText(1, 1, "pa");
  Transform(2, 1, "a>e", "First");
  Transform(3, 2, "e>i", "Broken");
  // Index 1, counted from 0, is the second record added, column 3.
  state.columns[1].NullSymbol = 999;  // a damaged mark: the operation fails
  Transform(4, 3, "i>o", "After");
  ui.ExpectMessageText(::testing::HasSubstr("performing a column operation"));
  ui.ExpectMessage("Updating stopped at Broken (column 3).  The columns before it have been updated.",
                   kUpdateAllTitle, MsgIcon::Exclamation, MsgButtons::Ok, MsgAnswer::Ok);
  const UpdateResult result = UpdateAllColumns(state);
  EXPECT_FALSE(result.completed);
  EXPECT_EQ(result.updated, 1);
  EXPECT_EQ(sheet.Text(1, 2), "pe");
  EXPECT_EQ(sheet.Text(1, 4), "");
  EXPECT_EQ(ui.statusTexts.back(), "Updated 1 column.");
}

TEST_F(UpdateAll, OnlyTheFirstRecordOfAColumnAndOfThisLexiconCounts) {
  Transform(2, 1, "a>e", "Kept");
  // If this record counted too, columns 2 and 3 would read each other and the order would be
  // empty.
  Transform(2, 3, "a>e", "Stale second record");
  Transform(3, 2, "a>e", "Next");
  ColumnPropertyRecord& other = Add(4, kTransform, "Other lexicon");
  other.OwnerDocument = 2;
  Add(5, kAnnotate, "Notes");
  EXPECT_EQ(Order(), (std::vector<int>{2, 3}));
}

}  // namespace
}  // namespace lf
