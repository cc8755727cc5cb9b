/*
 * Checks GenerateColumn, which builds words from patterns and letter groups and writes them into
 * the current column for a given range of rows. The fixture's record makes CV words from p, t, k
 * and a, i, and OpenLexicon picks the column. The status returned tells three outcomes apart:
 * done, canceled after a message (ok, but canceled), and failed with an error number that is left
 * to the caller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "columns/generate_column.h"
#include "engine/engine_test_support.h"
#include "platform/sheet/ss_api.h"

namespace lf {
namespace {

using testing::EngineTest;

const char* kExceeds = "The sum of the assigned weights exceeds 100%.  You will need to reduce the weights.";

class GenerateColumnTest : public EngineTest {
 protected:
  GenerateColumnTest() {
    record.GENPATTERNS = "CV";
    // An entry holds a letter code counted from A = 0, so 2 is C and 21 is V, then a name and the
    // members, one to a line. The code -1 below gives the remaining four entries no letter.
    record.GENSYM[0] = {"2", "consonants", "p\r\nt\r\nk"};
    record.GENSYM[1] = {"21", "vowels", "a\r\ni"};
    for (int k = 2; k < 6; ++k) record.GENSYM[static_cast<std::size_t>(k)][0] = "-1";
  }
  ColumnPropertyRecord record;
};

TEST_F(GenerateColumnTest, WritesTheWordsFromTheFirstRowDown) {
  Sheet& sheet = OpenLexicon(3);
  // Just past the range of rows 1 to 5, to show that a run leaves the cells under it alone.
  sheet.SetText(6, 3, "below");
  const auto status = GenerateColumn(state, record, 1, 5, kDefaultDuplicateLimit);
  EXPECT_TRUE(status.ok());
  EXPECT_FALSE(status.canceled);
  for (int row = 1; row <= 5; ++row) {
    const std::string word = sheet.Text(row, 3);
    EXPECT_EQ(word.size(), 2u) << row;
    EXPECT_NE(std::string("ptk").find(word[0]), std::string::npos) << word;
    EXPECT_NE(std::string("ai").find(word[1]), std::string::npos) << word;
  }
  EXPECT_EQ(sheet.Text(6, 3), "below");
  EXPECT_EQ(sheet.Text(1, 2), "");
  EXPECT_EQ(sheet.CurrentRow(), 5);
  EXPECT_EQ(sheet.CurrentCol(), 3);
}

TEST_F(GenerateColumnTest, AFullColumnReachesTheViewsAsOneNotice) {
  Sheet& sheet = OpenLexicon(3);
  struct Cells : SheetListener {
    std::vector<CellRange> changed;
    void CellsChanged(const CellRange& range) override { changed.push_back(range); }
  } view;
  sheet.AddListener(&view);
  ASSERT_TRUE(GenerateColumn(state, record, 1, SSMaxRow(), kDefaultDuplicateLimit).ok());
  // One range for the whole column: a notice per row would call the listener SSMaxRow() times.
  EXPECT_EQ(view.changed, (std::vector<CellRange>{CellRange{1, 3, SSMaxRow(), 3}}));
  EXPECT_NE(sheet.Text(SSMaxRow(), 3), "");
  // The listener is a local object and the sheet outlives it, so it is taken off before the body
  // ends.
  sheet.RemoveListener(&view);
}

TEST_F(GenerateColumnTest, AWordThatLooksLikeANumberStaysText) {
  Sheet& sheet = OpenLexicon(1);
  record.GENPATTERNS = "007";
  ASSERT_TRUE(GenerateColumn(state, record, 1, 2, kDefaultDuplicateLimit).ok());
  EXPECT_EQ(sheet.Text(1, 1), "007");
  // As a number the cell would read 7 and lose its zeros.
  EXPECT_EQ(sheet.Type(1, 1), CellType::Text);
}

TEST_F(GenerateColumnTest, NeverPastTheSheetsLastRow) {
  Sheet& sheet = OpenLexicon(1);
  ASSERT_TRUE(GenerateColumn(state, record, SSMaxRow() - 1, SSMaxRow() + 100, kDefaultDuplicateLimit).ok());
  EXPECT_NE(sheet.Text(SSMaxRow(), 1), "");
  EXPECT_EQ(sheet.CurrentRow(), SSMaxRow());
}

TEST_F(GenerateColumnTest, InvalidWeightsCancelWithOneMessage) {
  Sheet& sheet = OpenLexicon(1);
  sheet.SetText(1, 1, "old");
  // 70 + 40 makes 110%, over the limit; below, CV takes the full 100% and leaves nothing for CVC.
  // Both complaints have to arrive in one message, before a cell is written.
  record.GENSYM[1][2] = "a 70%\r\ni 40%";
  record.GENPATTERNS = "CV 100%\r\nCVC";
  ui.ExpectMessage(std::string("For V: ") + kExceeds +
                       "\r\nFor the patterns: The sum of the assigned weights equals 100%, leaving 0% for the 1 "
                       "label(s) without assigned weights.  You will need to reduce the weights.\r\n\r\n"
                       "The Generate command has been canceled.",
                   "Generate", MsgIcon::Exclamation, MsgButtons::Ok, MsgAnswer::Ok);
  const auto status = GenerateColumn(state, record, 1, 10, kDefaultDuplicateLimit);
  EXPECT_TRUE(status.ok());
  EXPECT_TRUE(status.canceled);
  EXPECT_EQ(sheet.Text(1, 1), "old");
  EXPECT_EQ(sheet.Text(2, 1), "");
}

TEST_F(GenerateColumnTest, MembersAreTrimmedFirst) {
  Sheet& sheet = OpenLexicon(1);
  record.GENSYM[0][2] = "\r\np\r\n";  // without trimming, the empty first line would be a member
  record.GENSYM[1][2] = "a";
  ASSERT_TRUE(GenerateColumn(state, record, 1, 20, kDefaultDuplicateLimit).ok());
  // Twenty rows make it all but certain that an empty member, if kept, would show as the word "a".
  for (int row = 1; row <= 20; ++row) EXPECT_EQ(sheet.Text(row, 1), "pa") << row;
}

TEST_F(GenerateColumnTest, DuplicatesExcludedInTheSheet) {
  Sheet& sheet = OpenLexicon(2);
  record.ExcludeDuplicates = 1;
  record.GENSYM[0][2] = "p\r\nt";
  record.GENSYM[1][2] = "a";
  sheet.SetText(4, 2, "stale");
  ASSERT_TRUE(GenerateColumn(state, record, 1, 4, kDefaultDuplicateLimit).ok());
  // Two consonants and one vowel give two words, in either order, hence the set. Row 3 then gets
  // the notice and row 4, still in the range, is emptied.
  EXPECT_EQ((std::set<std::string>{sheet.Text(1, 2), sheet.Text(2, 2)}), (std::set<std::string>{"pa", "ta"}));
  EXPECT_EQ(sheet.Text(3, 2), CouldNotGenerateText(1000));
  EXPECT_EQ(sheet.Text(4, 2), "");
}

TEST_F(GenerateColumnTest, FailuresComeBackToTheCaller) {
  OpenLexicon(1);
  {
    SCOPED_TRACE("no row to fill");
    const auto status = GenerateColumn(state, record, 1, 0, kDefaultDuplicateLimit);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.number, 9);
  }
  {
    SCOPED_TRACE("a damaged letter code");
    record.GENSYM[0][0] = "999";
    const auto status = GenerateColumn(state, record, 1, 3, kDefaultDuplicateLimit);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.number, 5);
  }
}

TEST_F(GenerateColumnTest, TheSameSeedGivesTheSameColumn) {
  Sheet& sheet = OpenLexicon(1);
  const auto column = [&](std::uint64_t seed) {
    // Old texts go in first so that a row the run skipped could not pass for a repeated word.
    for (int row = 1; row <= 30; ++row) sheet.SetText(row, 1, "old");
    state.random.Seed(seed);
    EXPECT_TRUE(GenerateColumn(state, record, 1, 30, kDefaultDuplicateLimit).ok());
    std::vector<std::string> words;
    for (int row = 1; row <= 30; ++row) words.push_back(sheet.Text(row, 1));
    return words;
  };
  const std::vector<std::string> first = column(99);
  EXPECT_EQ(std::count(first.begin(), first.end(), "old"), 0) << "every row rewritten";
  EXPECT_EQ(column(99), first);
  // Six words are possible, so 30 rows agreeing by chance is practically ruled out.
  EXPECT_NE(column(100), first) << "another seed, other words";
}

}  // namespace
}  // namespace lf
