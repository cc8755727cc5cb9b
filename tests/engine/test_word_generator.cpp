/*
 * Checks word generation in two stages: ParseGenerateLists turns the texts for patterns and
 * variables into weighted lists or one error text, and DrawWords fills a vector from those lists.
 * MakeLanguage and Draw link the stages for the tests. A limit switches on the exclusion of
 * repeated words; when it runs out, the slot gets a message and the later slots stay empty. Seeded
 * generators let one test replay the draws against a plain search through the earlier words.
 */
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

// The words start out empty, so a slot still empty afterwards was either drawn empty or not
// reached. Passing no limit allows duplicates.
std::vector<std::string> Draw(const Language& language, std::size_t n, std::optional<int> limit,
                              RandomSource& random) {
  std::vector<std::string> words(n);
  DrawWords(words, language.patterns, language.letters, language.variables, limit, random);
  return words;
}

TEST(ParseGenerateLists, MessagesOfEveryInvalidListInOneText) {
  // The sums are 110 for the second and fourth lists and for the patterns, and exactly 100 with n
  // left over for the sixth. The messages follow the order of the variables, with the patterns
  // last.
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
  // The patterns and C reach exactly 100 and are valid; only V, also at 100, has a line without a
  // weight. Rounded sums could report an excess or miss the equality.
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
  // The first empty word counts as new although the unfilled slots are empty too, so only earlier
  // words may be compared. The second slot repeats it seven times and fails.
  EXPECT_EQ(Draw(language, 3, 7, random),
            (std::vector<std::string>{"", CouldNotGenerateText(7), ""}));
  EXPECT_EQ(CouldNotGenerateText(7), "***could not generate a word in 7 attempts that had not already been used");
}

TEST(DrawWords, AnEmptyPatternLineTakesItsShare) {
  // The blank line is a pattern of its own with weight 100/3, and the other two cannot give an
  // empty word.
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
    // Drops the message and the empty slot, then sorts because the order depends on the draws.
    words.resize(6);
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, (std::vector<std::string>{"ka", "ki", "pa", "pi", "ta", "ti"}));
  }
  const auto language = MakeLanguage("CV 60%\r\nCVC\r\nV", "CV\r\r\r\r", {"p\r\nt\r\nk\r\nm 40%", "a\r\ni 10%\r\nu"});
  for (const int limit : {1, 3, 1000}) {
    SCOPED_TRACE(limit);
    // Both sides start from the same seed, and rejected candidates use up draws too, so an extra
    // or missing attempt would put the two out of step.
    RandomSource hashed(21), compared(21);
    const auto words = Draw(language, 60, limit, hashed);

    std::vector<std::string> expected(60);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      std::string candidate;
      bool found = false;
      for (int attempt = 0; attempt < std::max(limit, 1) && !found; ++attempt) {
        candidate = ExpandPattern(PickWeighted(language.patterns, compared), language.letters, language.variables,
                                  compared);
        // The search stops before slot i, because the slots from there on are unfilled and hold no
        // earlier word.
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
  // One word is possible, so the second slot fails after 5 attempts. Running out shows in the
  // words and leaves error empty.
  GenerateWords(state.random, words, "C", U"C\r\r\r\r\r", {"p"}, 5, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(words, (std::vector<std::string>{"p", CouldNotGenerateText(5), ""}));
}

}  // namespace
}  // namespace lf
