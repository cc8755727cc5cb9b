#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/pattern_definitions.h"
#include "util/text_util.h"
#include "util/random_source.h"

namespace lf {
namespace {

// A weight of -1 marks a line that had no weight of its own and got no share, because the list was
// refused.
struct ExpectedItem {
  std::string text;
  double weight;
};

// The items are compared even when an error is expected, so the tables also pin down what a
// refused list leaves behind. An empty error means a valid list.
struct ParseCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<ExpectedItem> items;
  std::string error;
};

// The count in the message is the number of lines without a weight, wherever they stand in the
// list.
const char* kEquals1 =
    "The sum of the assigned weights equals 100%, leaving 0% for the 1 label(s) without assigned weights.  "
    "You will need to reduce the weights.";
const char* kEquals2 =
    "The sum of the assigned weights equals 100%, leaving 0% for the 2 label(s) without assigned weights.  "
    "You will need to reduce the weights.";

// Lines without a weight share what is left equally: after "ka 30%" two lines get (100 - 30) / 2 =
// 35 each. The weight is the run of digits and points directly before the closing percent sign, so
// a blank there makes it 0. An error met while reading stops at its line: with 60 and 50 the
// second line crosses 100, and the third item stays empty with weight 0.
TEST(ParseWeightedList, LinesWeightsAndMessages) {
  // 400 nines are beyond the largest double, about 1.8 x 10^308, so reading the number overflows.
  const std::string manyDigits(400, '9');
  const std::vector<ParseCase> cases = {
      {"unweighted lines share the rest", {"ka 30%", "ta", "pa"}, {{"ka", 30}, {"ta", 35}, {"pa", 35}}, ""},
      {"no blank before the weight", {"ka30%"}, {{"ka", 30}}, ""},
      {"decimal weight", {"CVC 12.5%"}, {{"CVC", 12.5}}, ""},
      {"weight without item", {"50%"}, {{"", 50}}, ""},
      {"blank before percent empties the run", {"ka 30 %"}, {{"ka 30", 0}}, ""},
      {"a second point ends the number", {"x 1.2.3%"}, {{"x", 1.2}}, ""},
      {"a lone point weighs nothing", {"x .%", "y"}, {{"x", 0}, {"y", 100}}, ""},
      {"digits inside the item stay in it", {"k2a 10%", "b"}, {{"k2a", 10}, {"b", 90}}, ""},
      {"weighted lines only, total 100", {"a 60%", "b 40%"}, {{"a", 60}, {"b", 40}}, ""},
      {"weighted lines only, total below 100", {"a 30%", "b 30%"}, {{"a", 30}, {"b", 30}}, ""},
      {"explicit zero keeps zero", {"x 0%", "y"}, {{"x", 0}, {"y", 100}}, ""},
      {"empty list", {""}, {{"", 100}}, ""},
      {"equals 100 with one unweighted line", {"a 60%", "b 40%", "c"}, {{"a", 60}, {"b", 40}, {"c", -1}}, kEquals1},
      {"equals 100 counts every unweighted line", {"a", "b 50%", "c", "d 50%"},
       {{"a", -1}, {"b", 50}, {"c", -1}, {"d", 50}}, kEquals2},
      {"exceeding stops at the line that crosses 100", {"a 60%", "b 50%", "c 5%"}, {{"a", 60}, {"b", 50}, {"", 0}},
       "The sum of the assigned weights exceeds 100%.  You will need to reduce the weights."},
      {"an overflowing weight", {"a", "b " + manyDigits + "%", "c"}, {{"a", -1}, {"", 0}, {"", 0}},
       "The value in b " + manyDigits + " caused the error Overflow."},
      // Added in binary floating point, these weights would exceed 100 and fall short of it.
      {"decimal weights that make exactly 100", {"b 83.9%", "c 15.9%", "a 0.2%"},
       {{"b", 83.9}, {"c", 15.9}, {"a", 0.2}}, ""},
      {"decimal weights that leave exactly nothing", {"a 0.1%", "b 64.1%", "c 35.8%", "d"},
       {{"a", 0.1}, {"b", 64.1}, {"c", 35.8}, {"d", -1}}, kEquals1},
      {"the smallest excess counts", {"a 99.99999999999999999999%", "b 0.00000000000000000002%"},
       {{"a", 100}, {"b", 2e-20}}, "The sum of the assigned weights exceeds 100%.  You will need to reduce the weights."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WeightedList items;
    // A valid list has to clear the message, or an error from an earlier list would look like a
    // new one.
    std::string error = "stale";
    ParseWeightedList(c.lines, items, error);
    EXPECT_EQ(error, c.error);
    // There is one item for each line even after an error. The check has to end the test here,
    // because the loop below uses one index for both lists.
    ASSERT_EQ(items.size(), c.items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].Text, c.items[i].text) << "item " << i;
      EXPECT_DOUBLE_EQ(items[i].Weight, c.items[i].weight) << "item " << i;
    }
  }
}

// Whatever the lines, a valid list's weights add up to 100 when some line had no weight, and to at most 100
// when every line had one.
TEST(ParseWeightedList, AValidListsWeightsAddUp) {
  RandomSource random(31);
  // The pieces are mostly digits, points and percent signs, so that random lines often end in
  // something that reads as a weight, or almost does.
  const char* pieces[] = {"ka", " ", "%", "1", "5", "0", ".", "25", "x"};
  int valid = 0;
  for (int round = 0; round < 5000; ++round) {
    std::vector<std::string> lines;
    // This makes 1 to 5 lines of 0 to 4 pieces each, so empty lines occur too.
    for (int i = static_cast<int>(random.Next() * 5) + 1; i > 0; --i) {
      std::string line;
      for (int j = static_cast<int>(random.Next() * 5); j > 0; --j) line += pieces[static_cast<int>(random.Next() * 9)];
      lines.push_back(line);
    }
    WeightedList items;
    std::string error;
    ParseWeightedList(lines, items, error);
    ASSERT_EQ(items.size(), lines.size());
    // A refused list may still hold -1 weights, and their sum would mean nothing.
    if (!error.empty()) continue;
    ++valid;
    double total = 0;
    bool unweighted = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      total += items[i].Weight;
      EXPECT_GE(items[i].Weight, 0);
      // A line has a weight exactly when its last character is a percent sign, even if no digits
      // stand before it.
      unweighted = unweighted || lines[i].empty() || lines[i].back() != '%';
    }
    if (unweighted) {
      // The shares are rounded doubles, for example three times 100 / 3, so the sum is compared
      // with a small margin.
      EXPECT_NEAR(total, 100, 1e-9);
    } else {
      EXPECT_LE(total, 100 + 1e-9);
    }
  }
  // Without this the test could pass with nearly all lists refused and nothing checked.
  EXPECT_GT(valid, 1000);
}

// Blank lines at the ends go with the outer trim, while one in the middle stays and becomes an
// item of its own. Empty text still gives one empty line, not an empty list.
TEST(PrepareList, TrimsTheTextAndEveryLine) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"\r\nCV\r\nCVC\r\n ", {"CV", "CVC"}},
      {"", {""}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"  a \r\n b  ", {"a", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PrepareList(c.text), c.lines);
  }
}

// A letter's place in the table is the number of its variable, so variables without a letter need
// a filler, the carriage return, to keep the later ones in place. Code 0 is A, 2 is C and 26 is [.
TEST(BuildLetterTable, LetterCodesBecomeLetters) {
  ColumnPropertyRecord record;
  const char* codes[] = {"2", "21", "-1", "26", "", "0"};
  for (int k = 0; k < 6; ++k) record.GENSYM[static_cast<std::size_t>(k)][0] = codes[k];
  LetterTable table;
  ASSERT_TRUE(BuildLetterTable(record, table));
  // An empty code (a record made from a template) has no letter, like "-1", instead of reading as A.
  EXPECT_EQ(table, U"CV\r[\rA");

  // A code that is out of range fails the whole table instead of skipping one variable.
  record.GENSYM[1][0] = "300";
  EXPECT_FALSE(BuildLetterTable(record, table));
}

// For lists that are meant to be valid. An ASSERT can't be used in a function that returns a
// value, so a bad list is reported and the test goes on.
WeightedList Parsed(const std::vector<std::string>& lines) {
  WeightedList items;
  std::string error;
  ParseWeightedList(lines, items, error);
  EXPECT_EQ(error, "");
  return items;
}

// A draw u lands where the running sum of the weights first reaches r = (1 - u) x 100.
TEST(PickWeighted, TheDrawLandsOnTheFirstItemThatReachesIt) {
  const double justBelow1 = std::nextafter(1.0, 0.0);  // r is as small as it gets
  // With weights 25 and 25 the sums are 25 and 50. A draw of 0.75 gives r = 25, which the first
  // item just reaches; the next smaller draw gives slightly more than 25 and goes to "b". A draw
  // of 0.25 gives r = 75, which no sum reaches, so the last item takes it.
  const struct {
    const char* name;
    std::vector<std::string> lines;
    double u;
    const char* expected;
  } cases[] = {
      {"smallest r", {"a 25%", "b 25%"}, justBelow1, "a"},
      {"r on the first sum", {"a 25%", "b 25%"}, 0.75, "a"},
      {"r just past it", {"a 25%", "b 25%"}, std::nextafter(0.75, 0.0), "b"},
      {"r on the second sum", {"a 25%", "b 25%"}, 0.5, "b"},
      {"the last item takes the shortfall", {"a 25%", "b 25%"}, 0.25, "b"},
      {"r = 100", {"a 25%", "b 25%"}, 0, "b"},
      {"weight 0 is only the last fallback", {"never 0%", "always 100%"}, justBelow1, "always"},
      // The exact sum 0.3 + 32.3 + 17.4 is 50; in binary floating point it falls short of it.
      {"exact sums decide", {"a 0.3%", "b 32.3%", "c 17.4%", "d"}, 0.5, "c"},
      {"just past an exact sum", {"a 0.3%", "b 32.3%", "c 17.4%", "d"}, std::nextafter(0.5, 0.0), "d"},
      // A third is 3002399751580330.67 of the 2^53 steps of a draw.
      {"a share of a third", {"a", "b", "c"}, 1 - std::ldexp(3002399751580330.0, -53), "a"},
      {"just past a third", {"a", "b", "c"}, 1 - std::ldexp(3002399751580331.0, -53), "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The draw is passed in as a number, so each edge can be hit exactly.
    EXPECT_EQ(PickWeightedAt(Parsed(c.lines), c.u), c.expected);
  }
}

// Counts over many draws. With n draws a share p has a standard deviation of sqrt(p(1-p)/n); the tolerance
// is five of them, so a correct draw fails about once in two million runs and a wrong weighting never passes.
void ExpectShares(const WeightedList& items, const std::map<std::string, double>& shares, int draws) {
  // The fixed seed gives the same counts on each run, so a failure can be repeated.
  RandomSource random(7);
  std::map<std::string, int> counts;
  for (int i = 0; i < draws; ++i) ++counts[PickWeighted(items, random)];
  for (const auto& [text, share] : shares) {
    // For a share of 0.75 and 40000 draws this is 5 x sqrt(0.1875 / 40000), about 0.011.
    const double tolerance = 5 * std::sqrt(share * (1 - share) / draws);
    // An item that was not drawn is missing from the map and reads as 0 here, which then fails the
    // comparison.
    EXPECT_NEAR(static_cast<double>(counts[text]) / draws, share, tolerance) << text;
  }
}

TEST(PickWeighted, ChancesFollowTheWeights) {
  {
    SCOPED_TRACE("75 / 25");
    WeightedList items;
    std::string error;
    ParseWeightedList({"a 75%", "b"}, items, error);
    ASSERT_EQ(error, "");
    ExpectShares(items, {{"a", 0.75}, {"b", 0.25}}, 40000);
  }
  {
    SCOPED_TRACE("the last item takes the shortfall");
    // "b" has 30 of its own and takes the 40 that nobody claims, hence 0.70.
    ExpectShares(Parsed({"a 30%", "b 30%"}), {{"a", 0.30}, {"b", 0.70}}, 40000);
  }
}

// C is variable 0 and V is variable 1; the carriage returns mark variables without a letter. The
// lists start out empty, so a test sets those its pattern uses before it expands.
class ExpandPatternTest : public ::testing::Test {
 protected:
  void SetVariable(int k, std::vector<std::string> lines) {
    std::string error;
    ParseWeightedList(lines, variables[static_cast<std::size_t>(k)], error);
    ASSERT_EQ(error, "");
  }
  std::string Expand(std::string_view pattern) { return ExpandPattern(pattern, letters, variables, random); }

  LetterTable letters = U"CV\r\r\r\r";
  VariableLists variables;
  RandomSource random{11};
};

// Lists of one item make the draw certain, so the words can be compared exactly. A carriage return
// in the pattern is copied like other text, although the same character fills the empty places of
// the table.
TEST_F(ExpandPatternTest, VariablesDrawOthersStandForThemselves) {
  SetVariable(0, {"p"});
  SetVariable(1, {"a"});
  const struct {
    const char* pattern;
    const char* word;
  } cases[] = {
      {"CVCa", "papa"}, {"XCV", "Xpa"},     {"cv", "cv"},   {"C-V 1", "p-a 1"},
      {"ŋCʃV", "ŋpʃa"},  {"[C\r", "[p\r"},   {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Expand(c.pattern), c.word);
  }
}

// Patterns are stored in NFC, where V followed by a combining tilde (U+0303) becomes the letter Ṽ.
TEST_F(ExpandPatternTest, ACapitalWithMarksIsStillItsVariable) {
  // The third variable gets a letter because its only item is a bare mark, which has to join the
  // letter drawn before it.
  letters = U"CVT\r\r\r";
  SetVariable(0, {"p"});
  SetVariable(1, {"a"});
  SetVariable(2, {"\u0301"});  // a tone: the acute accent alone
  const struct {
    const char* name;
    std::string pattern;
    std::string word;
  } cases[] = {
      {"a precomposed capital draws its member, the marks follow", Nfc("CV\u0303"), "p\u00E3"},
      {"a capital and a mark without a precomposed form", Nfc("CV\u0301C"), "p\u00E1p"},
      {"a drawn mark composes with the letter before it", "CVT", "p\u00E1"},
      {"a capital with marks that names no variable stays", Nfc("E\u0303C"), "\u1EBCp"},
      {"a literal marked letter", "C\u025B\u0303", "p\u025B\u0303"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Expand(c.pattern), c.word);
  }
  SetVariable(1, {"\u025B"});
  EXPECT_EQ(Expand(Nfc("CV\u0303")), "p\u025B\u0303");
}

TEST_F(ExpandPatternTest, TheLowerVariableWinsAndAnEmptyListGivesNothing) {
  // C names both variable 0 and variable 1, and the list of variable 1 is not used. V has one
  // item, the empty text, which adds nothing to the word.
  letters = U"CCV\r\r\r";
  SetVariable(0, {"p"});
  SetVariable(1, {"t"});
  SetVariable(2, {""});
  EXPECT_EQ(Expand("CVC"), "pp");
}

TEST_F(ExpandPatternTest, EveryOccurrenceDrawsAnew) {
  SetVariable(0, {"p", "t"});
  std::map<std::string, int> seen;
  for (int i = 0; i < 400; ++i) ++seen[Expand("CC")];
  // One draw shared by both letters would give only "pp" and "tt". With separate draws the four
  // words come about 100 times each in 400 rounds, well above the limit of 50.
  EXPECT_EQ(seen.size(), 4u);
  for (const char* word : {"pp", "pt", "tp", "tt"}) EXPECT_GT(seen[word], 50) << word;
}

TEST_F(ExpandPatternTest, TheSameSeedGivesTheSameWords) {
  SetVariable(0, {"p", "t", "k"});
  SetVariable(1, {"a 50%", "i", "u"});
  auto run = [&](std::uint64_t seed) {
    // Seeding again puts the source back to its start; otherwise the second run would go on where
    // the first stopped.
    random.Seed(seed);
    std::vector<std::string> words;
    for (int i = 0; i < 50; ++i) words.push_back(Expand("CVCV"));
    return words;
  };
  EXPECT_EQ(run(3), run(3));
  EXPECT_NE(run(3), run(4));
}

// The draw table gives each item exactly the share the linear walk gives it: the r from 1 to 2^53 that land
// on item i are those above the reach of the items before it, up to its own reach (the last item also
// takes what no item reaches). The edges of every share are drawn, so a guide that skips an item or sends a
// draw to its neighbour fails here.
TEST(WeightedDraw, EachItemTakesExactlyItsShareOfTheDraws) {
  constexpr std::uint64_t kSteps = std::uint64_t{1} << 53;
  const auto bitsOf = [&](std::uint64_t r) { return kSteps - r; };
  std::vector<std::string> many;
  for (int i = 0; i < 1000; ++i) many.push_back("m" + std::to_string(i) + (i % 7 == 0 ? " 0.013%" : ""));
  const struct {
    const char* name;
    std::vector<std::string> lines;
  } cases[] = {
      {"awkward decimals to 100", {"a 83.9%", "b 15.9%", "c 0.2%"}},
      {"a shortfall for the last", {"a 30%", "b 30%"}},
      {"thirds", {"a", "b", "c"}},
      {"zero weights among others", {"z 0%", "a 50%", "y 0%", "b", "x 0%"}},
      {"one item", {"only"}},
      {"a thousand items, some tiny", many},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WeightedList items = Parsed(c.lines);
    const WeightedDraw draw(items);
    std::uint64_t below = 0;  // the reach of the items before
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::uint64_t top = i + 1 == items.size() ? kSteps : items[i].Reach;
      if (top == below) continue;  // an item without a share is never drawn
      // Every r in (below, top] lands on i; the next r lands past it.
      EXPECT_EQ(draw.IndexAt(bitsOf(below + 1)), i) << "first r of item " << i;
      EXPECT_EQ(draw.IndexAt(bitsOf(top)), i) << "last r of item " << i;
      EXPECT_EQ(draw.IndexAt(bitsOf((below + top) / 2 + 1)), i) << "middle of item " << i;
      if (top < kSteps) {
        EXPECT_GT(draw.IndexAt(bitsOf(top + 1)), i) << "past item " << i;
      }
      // The reach against the running sum of the weights as parsed.
      double exactReach = 0;
      for (std::size_t j = 0; j <= i; ++j) exactReach += items[j].Weight;
      if (i + 1 < items.size()) {
        EXPECT_NEAR(std::ldexp(static_cast<double>(top), -53) * 100, exactReach, 1e-9);
      }
      below = top;
    }
  }
}

// A word drawn from the prepared lists is the word the straightforward expansion of a drawn pattern gives,
// number for number, for patterns of every kind: marks after capitals, literal marks, empty members and
// patterns, members that begin with a mark, capitals that name no variable.
TEST(WordDrawer, DrawsTheWordsOfTheStraightforwardExpansion) {
  const LetterTable letters = U"CVTN\r[";
  VariableLists variables;
  std::string error;
  ParseWeightedList({"p 40%", "t", "k\u02B0", "ŋ"}, variables[0], error);
  ParseWeightedList({"a", "e 10%", "\u025B", "o\u0303"}, variables[1], error);
  ParseWeightedList({"\u0301", "\u0300", ""}, variables[2], error);
  ParseWeightedList({""}, variables[3], error);
  ParseWeightedList({"unused"}, variables[4], error);
  ParseWeightedList({"x"}, variables[5], error);
  ASSERT_EQ(error, "");
  const std::vector<std::string> patternLines = {
      "CV 20%", Nfc("CV\u0303C"), "CVT", "\u0303CV", "a\u0303VN", "XC[V", "", "C\u025B\u0303TV 5%", Nfc("E\u0303CV"),
  };
  const WeightedList patterns = Parsed(patternLines);
  const WordDrawer drawer(patterns, letters, variables);
  RandomSource straight(99);
  RandomSource prepared(99);
  std::string word;
  std::map<std::string, int> seen;
  for (int i = 0; i < 5000; ++i) {
    const std::string expected = ExpandPattern(PickWeighted(patterns, straight), letters, variables, straight);
    drawer.Draw(word, prepared);
    ASSERT_EQ(word, expected) << "word " << i;
    ++seen[word];
  }
  EXPECT_GT(seen.size(), 50u);
}

}  // namespace
}  // namespace lf
