#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/word_generator.h"
#include "util/random_source.h"
#include "util/text_util.h"
#include "engine_test_support.h"
#include "platform/sheet/ss_api.h"

namespace lf {
namespace {

using testing::EngineTest;

const char* kExceeds = "The sum of the assigned weights exceeds 100%.  You will need to reduce the weights.";

struct Language {
  WeightedList patterns;
  LetterTable letters;
  VariableLists variables;
};

Language MakeLanguage(const std::string& patternText, const std::string& letters, const MemberTexts& members) {
  Language language;
  language.letters = ToCodePoints(letters);
  EXPECT_EQ(ParseGenerateLists(patternText, language.letters, members, language.patterns, language.variables), "");
  return language;
}

std::vector<std::string> Draw(const Language& language, std::size_t n, std::optional<int> limit,
                              RandomSource& random) {
  std::vector<std::string> words(n);
  DrawWords(words, language.patterns, language.letters, language.variables, limit, random);
  return words;
}

TEST(ParseGenerateLists, MessagesOfEveryInvalidListInOneText) {
  MemberTexts members = {"p\r\nt", "a 60%\r\nb 50%", "", "x 70%\r\ny 40%", "", "k 30%\r\nm 70%\r\nn"};
  WeightedList patterns;
  VariableLists variables;
  // Variable 3 has no letter: it is validated all the same and named by a carriage return.
  const std::string text = ParseGenerateLists("CV 80%\r\nCVC 30%", U"CV\r\rLN", members, patterns, variables);
  EXPECT_EQ(text, std::string("For V: ") + kExceeds + "\r\n" + "For \r: " + kExceeds + "\r\n" +
                      "For N: The sum of the assigned weights equals 100%, leaving 0% for the 1 label(s) without "
                      "assigned weights.  You will need to reduce the weights.\r\n" +
                      "For the patterns: " + kExceeds + "\r\n");
}

TEST(ParseGenerateLists, PatternsAndVariablesAddTheirWeightsExactly) {
  MemberTexts members = {"p 83.9%\r\nt 15.9%\r\nk 0.2%", "a 0.1%\r\ni 64.1%\r\nu 35.8%\r\no"};
  WeightedList patterns;
  VariableLists variables;
  const std::string text = ParseGenerateLists("CV 83.9%\r\nCVC 15.9%\r\nV 0.2%", U"CV\r\r\r\r", members, patterns,
                                              variables);
  EXPECT_EQ(text, "For V: The sum of the assigned weights equals 100%, leaving 0% for the 1 label(s) without "
                  "assigned weights.  You will need to reduce the weights.\r\n");
}

TEST(DrawWords, WithoutExclusionDuplicatesAreAllowed) {
  const auto language = MakeLanguage("CV", "CV\r\r\r\r", {"p\r\nt", "a"});
  RandomSource random(5);
  const auto words = Draw(language, 200, std::nullopt, random);
  std::set<std::string> distinct(words.begin(), words.end());
  EXPECT_EQ(distinct, (std::set<std::string>{"pa", "ta"}));
}

TEST(DrawWords, ExclusionStopsWithTheMessageWhenNoNewWordIsLeft) {
  const auto language = MakeLanguage("CV", "CV\r\r\r\r", {"p\r\nt", "a"});
  RandomSource random(5);
  const auto words = Draw(language, 4, 1000, random);
  EXPECT_EQ(std::set<std::string>(words.begin(), words.begin() + 2), (std::set<std::string>{"pa", "ta"}));
  EXPECT_EQ(words[2], "***could not generate a word in 1000 attempts that had not already been used");
  EXPECT_EQ(words[3], "");
}

TEST(DrawWords, EmptyPatterns) {
  const auto language = MakeLanguage("", "\r\r\r\r\r\r", {});
  RandomSource random(5);
  EXPECT_EQ(Draw(language, 3, std::nullopt, random), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(Draw(language, 3, 7, random),
            (std::vector<std::string>{"", CouldNotGenerateText(7), ""}));
  EXPECT_EQ(CouldNotGenerateText(7), "***could not generate a word in 7 attempts that had not already been used");
}

TEST(DrawWords, AnEmptyPatternLineTakesItsShare) {
  const auto language = MakeLanguage("CV\r\n\r\nV", "CV\r\r\r\r", {"p", "a"});
  RandomSource random(9);
  const auto words = Draw(language, 3000, std::nullopt, random);
  const auto empty = std::count(words.begin(), words.end(), "");
  // A third each; five standard deviations of 3000 draws is about 0.043.
  EXPECT_NEAR(static_cast<double>(empty) / 3000, 1.0 / 3, 0.045);
}

// The words with exclusion must be exactly those of comparing each candidate with every earlier word.
TEST(DrawWords, ExclusionGivesTheWordsOfComparingWithEveryEarlierWord) {
  {
    SCOPED_TRACE("six words to make");
    const auto six = MakeLanguage("CV", "CV\r\r\r\r", {"p\r\nt\r\nk", "a\r\ni"});
    RandomSource random(21);
    auto words = Draw(six, 8, 1000, random);
    EXPECT_EQ(words[6], "***could not generate a word in 1000 attempts that had not already been used");
    EXPECT_EQ(words[7], "");
    words.resize(6);
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, (std::vector<std::string>{"ka", "ki", "pa", "pi", "ta", "ti"}));
  }
  const auto language = MakeLanguage("CV 60%\r\nCVC\r\nV", "CV\r\r\r\r", {"p\r\nt\r\nk\r\nm 40%", "a\r\ni 10%\r\nu"});
  for (const int limit : {1, 3, 1000}) {
    SCOPED_TRACE(limit);
    RandomSource hashed(21), compared(21);
    const auto words = Draw(language, 60, limit, hashed);

    std::vector<std::string> expected(60);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      std::string candidate;
      bool found = false;
      for (int attempt = 0; attempt < std::max(limit, 1) && !found; ++attempt) {
        candidate = ExpandPattern(PickWeighted(language.patterns, compared), language.letters, language.variables,
                                  compared);
        found = std::find(expected.begin(), expected.begin() + static_cast<long>(i), candidate) ==
                expected.begin() + static_cast<long>(i);
      }
      if (!found) {
        expected[i] = CouldNotGenerateText(limit);
        break;
      }
      expected[i] = candidate;
    }
    EXPECT_EQ(words, expected);
  }
}

TEST_F(EngineTest, TheLimitBoundsTheAttempts) {
  std::vector<std::string> words(3);
  std::string error;
  GenerateWords(state, words, "C", U"C\r\r\r\r\r", {"p"}, 5, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(words, (std::vector<std::string>{"p", CouldNotGenerateText(5), ""}));
}

class GenerateColumnTest : public EngineTest {
 protected:
  GenerateColumnTest() {
    record.GENPATTERNS = "CV";
    record.GENSYM[0] = {"2", "consonants", "p\r\nt\r\nk"};
    record.GENSYM[1] = {"21", "vowels", "a\r\ni"};
    for (int k = 2; k < 6; ++k) record.GENSYM[static_cast<std::size_t>(k)][0] = "-1";
  }
  ColumnPropertyRecord record;
};

TEST_F(GenerateColumnTest, WritesTheWordsFromTheFirstRowDown) {
  Sheet& sheet = OpenLexicon(3);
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
  EXPECT_EQ(view.changed, (std::vector<CellRange>{CellRange{1, 3, SSMaxRow(), 3}}));
  EXPECT_NE(sheet.Text(SSMaxRow(), 3), "");
  sheet.RemoveListener(&view);
}

TEST_F(GenerateColumnTest, AWordThatLooksLikeANumberStaysText) {
  Sheet& sheet = OpenLexicon(1);
  record.GENPATTERNS = "007";
  ASSERT_TRUE(GenerateColumn(state, record, 1, 2, kDefaultDuplicateLimit).ok());
  EXPECT_EQ(sheet.Text(1, 1), "007");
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
  for (int row = 1; row <= 20; ++row) EXPECT_EQ(sheet.Text(row, 1), "pa") << row;
}

TEST_F(GenerateColumnTest, DuplicatesExcludedInTheSheet) {
  Sheet& sheet = OpenLexicon(2);
  record.ExcludeDuplicates = 1;
  record.GENSYM[0][2] = "p\r\nt";
  record.GENSYM[1][2] = "a";
  sheet.SetText(4, 2, "stale");
  ASSERT_TRUE(GenerateColumn(state, record, 1, 4, kDefaultDuplicateLimit).ok());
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
  EXPECT_NE(column(100), first) << "another seed, other words";
}

}  // namespace
}  // namespace lf
