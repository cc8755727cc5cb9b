/*
 * Exercises reading the duplicate limit from the settings file and running the operation chosen in
 * the column properties dialog. The operation tests share one path: open a lexicon, add a property
 * record, hand the dialog result and the record's index to RunColumnOperation, then check the
 * returned result, the sheet, the document state and the busy flag. A message is announced to the
 * test ui before the call that shows it. Done, Cancelled and Failed are told apart because callers
 * react differently to them.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "columns/column_operation.h"
#include "engine/engine_test_support.h"
#include "engine/sound_changes.h"
#include "engine/word_generator.h"
#include "util/settings.h"

namespace lf {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class DuplicateLimitTest : public testing::EngineTest {
 protected:
  std::string SettingsText() {
    // Binary mode keeps the \r\n line ends, which the search in the test below includes.
    std::ifstream in(state.SettingsPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(DuplicateLimitTest, ReadRoundedAndWrittenBack) {
  // Halves round to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Text counts up to its
  // first non-numeric character: 12abc is 12 and abc is 0. A missing key or a number too large,
  // such as 40000, gives 1000. The written form has a blank where a minus sign would stand.
  const struct {
    const char* stored;  // nullptr: the key is missing
    int limit;
    const char* written;
  } cases[] = {
      {nullptr, 1000, " 1000"}, {"5", 5, " 5"},     {"2.5", 2, " 2"},  {"3.5", 4, " 4"},   {"7.6", 8, " 8"},
      {"abc", 0, " 0"},         {"12abc", 12, " 12"}, {"40000", 1000, " 1000"}, {"-3", -3, "-3"},
      {"1e400", 1000, " 1000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(missing)");
    // Reading writes the key back, so the file of the previous case must go before the next one
    // starts.
    std::filesystem::remove(state.SettingsPath());
    if (c.stored) WriteIni(state.folders.config, state.SettingsFile, "Generate", "Exclude Duplicates Limit", c.stored);
    EXPECT_EQ(ReadDuplicateLimit(state), c.limit);
    // Including the line end makes the whole value match; otherwise \" 1\" would also be found in
    // \" 1000\".
    EXPECT_NE(SettingsText().find(std::string("Exclude Duplicates Limit=") + c.written + "\r\n"), std::string::npos)
        << SettingsText();
  }
}

class ColumnOperation : public testing::EngineTest {
 protected:
  // A record for column col of the open lexicon, as the properties dialog leaves it.
  int AddRecord(int col, int16 tab) {
    ColumnPropertyRecord& record = NewColumnRecord(state);
    record.LOCATION = static_cast<int16>(col);
    record.OwnerDocument = ActiveDocumentNumber(state);
    record.ACTIVETAB = tab;
    // Marks every variable as unused, so a test fills in only the letters its patterns need.
    for (auto& variable : record.GENSYM) variable = {"-1", "", ""};
    // The new record is the last one, so the count is also its index, counted from 1.
    return state.ColumnRecordCount();
  }
  ColumnPropertyRecord& Record(int index) { return state.columns[static_cast<std::size_t>(index - 1)]; }
  const std::string& DocumentState() { return state.Document(ActiveDocumentNumber(state)).record.State; }
};

TEST_F(ColumnOperation, ResultsWithoutAnOperationOnlyMarkTheLexiconChanged) {
  struct Case {
    const char* result;
    const char* state;
  };
  for (const Case& c : {Case{"Cancel", ""}, Case{"Save", kStateDirty}, Case{"0", kStateDirty}}) {
    SCOPED_TRACE(c.result);
    Sheet& sheet = OpenLexicon(2);
    const int index = AddRecord(2, kGenerate);
    // The record is complete enough to generate two words, so an empty sheet afterwards shows that
    // no operation ran.
    Record(index).GENPATTERNS = "a";
    Record(index).GENWORDCNT = 2;
    EXPECT_EQ(RunColumnOperation(state, ColumnDialogResult::FromTag(c.result), index), ColumnOperationResult::Done);
    EXPECT_EQ(DocumentState(), c.state);
    EXPECT_EQ(sheet.LastRow(), 0);
  }
  EXPECT_FALSE(ui.busy);
}

TEST_F(ColumnOperation, GenerateFillsRowsOneToTheWordCountOfTheCurrentColumn) {
  Sheet& sheet = OpenLexicon(3);
  const int index = AddRecord(3, kGenerate);
  Record(index).GENPATTERNS = "CV";
  // With a single value for each letter, \"pa\" is the only possible word, whatever the random
  // source delivers.
  Record(index).GENSYM[0] = {"2", "consonants", "p"};
  Record(index).GENSYM[1] = {"21", "vowels", "a"};
  Record(index).GENWORDCNT = 4;
  EXPECT_EQ(RunColumnOperation(state, ColumnDialogResult::Operation(1), index), ColumnOperationResult::Done);
  EXPECT_EQ(DocumentState(), kStateDirty);
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(sheet.Text(row, 3), "pa") << row;
  EXPECT_EQ(sheet.Text(5, 3), "");
  EXPECT_EQ(sheet.LastCol(), 3);
  // The busy state is switched on once and off once, in that order.
  EXPECT_EQ(ui.busyChanges, (std::vector<bool>{true, false}));
}

TEST_F(ColumnOperation, GenerateWithInvalidWeightsIsCancelledAfterItsMessage) {
  Sheet& sheet = OpenLexicon(1);
  const int index = AddRecord(1, kGenerate);
  // The weights add up to 120%, which is over the limit of 100%, so generation stops before the
  // first row is written.
  Record(index).GENPATTERNS = "a 60%\r\nb 60%";
  Record(index).GENWORDCNT = 3;
  ui.ExpectMessageText(HasSubstr(kGenerateCanceled));
  EXPECT_EQ(RunColumnOperation(state, ColumnDialogResult::Operation(1), index), ColumnOperationResult::Cancelled);
  EXPECT_EQ(sheet.LastRow(), 0);
  EXPECT_FALSE(ui.busy);
}

// So that Update All Columns and the fill after the wizard stop there instead of building on old words.
TEST_F(ColumnOperation, TransformWithAWrongRuleListIsCancelledAfterItsMessage) {
  Sheet& sheet = OpenLexicon(1);
  sheet.SetText(1, 1, "pata");
  const int index = AddRecord(2, kTransform);
  Record(index).XFMSOURCE = 1;
  Record(index).XFMITEMS = "@context\r\nk>g/V";
  // The lexicon was opened on column 1, which holds the source words. Moving to column 2 makes
  // that the target.
  sheet.SetCurrentCell(1, 2);
  ui.ExpectMessageText(HasSubstr(kTransformCanceled));
  EXPECT_EQ(RunColumnOperation(state, ColumnDialogResult::Operation(2), index), ColumnOperationResult::Cancelled);
  EXPECT_EQ(sheet.Text(1, 2), "");
}

TEST_F(ColumnOperation, TransformAndFormulateWriteIntoTheCurrentColumn) {
  Sheet& sheet = OpenLexicon(1);
  sheet.SetText(1, 1, "pata");
  sheet.SetText(1, 3, "x");
  sheet.SetText(1, 4, "big+big");
  const int transform = AddRecord(2, kTransform);
  Record(transform).XFMSOURCE = 1;
  Record(transform).XFMITEMS = "p>b";
  const int formulate = AddRecord(5, kFormulate);
  // The three fields are column numbers: recipes in column 4, labels in column 1 and words in
  // column 3.
  Record(formulate).FMLFORMULAS = 4;
  Record(formulate).FMLLABELS = 1;
  Record(formulate).FMLWORDS = 3;

  // The target is the column of the current cell, so the cell is moved before each operation.
  sheet.SetCurrentCell(1, 2);
  EXPECT_EQ(RunColumnOperation(state, ColumnDialogResult::Operation(2), transform), ColumnOperationResult::Done);
  EXPECT_EQ(sheet.Text(1, 2), "bata");

  sheet.SetCurrentCell(1, 5);
  EXPECT_EQ(RunColumnOperation(state, ColumnDialogResult::Operation(3), formulate), ColumnOperationResult::Done);
  // Only the start of the formula is compared. No label in column 1 is \"big\", so the lookup's
  // value is not part of this check.
  EXPECT_THAT(sheet.Formula(1, 5), StartsWith("=VLOOKUP(\"big\""));
}

TEST_F(ColumnOperation, AFailedOperationIsReportedAsAColumnOperation) {
  Sheet& sheet = OpenLexicon(2);
  sheet.SetText(1, 1, "pata");
  const int index = AddRecord(2, kTransform);
  Record(index).XFMSOURCE = 1;
  // The first rule turns pata into bata, then the second replaces the boundary with nothing. The
  // message still names the source word pata and counts the rule lines from 1.
  Record(index).XFMITEMS = "p>b\r\n#>0";  // takes the word boundary away
  ui.ExpectMessageText(StartsWith("An error occurred while performing a column operation.  This action could not "
                                  "be completed.\r\rERROR 9: Row 1: the rules leave no word boundary in pata (rule "
                                  "line 2: #>0)."));
  EXPECT_EQ(RunColumnOperation(state, ColumnDialogResult::Operation(2), index), ColumnOperationResult::Failed);
  // The busy state has to end after a failure too, or the program would stay marked as working.
  EXPECT_FALSE(ui.busy);

  // Index 99 has no record. That failure is reported under the same opening sentence instead of
  // escaping to the caller.
  ui.ExpectMessageText(StartsWith("An error occurred while performing a column operation."));
  EXPECT_EQ(RunColumnOperation(state, ColumnDialogResult::Operation(2), 99), ColumnOperationResult::Failed);
}

}  // namespace
}  // namespace lf
