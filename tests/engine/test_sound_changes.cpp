/*
 * Checks the engine that rewrites words by ordered source>target rules, through
 * ApplyTransformations and through a prepared SoundChangeRules. Tables of rules, word and expected
 * result pass through Apply and pin down rule forms and marked letters. Chance rules are judged by
 * the share of words they change and by equal seeds giving equal output. The last two tests build
 * random rules: one looks only at which symbols a result holds, the other compares results with a
 * plain second implementation, which works only while both sides take the same random draws in the
 * same order.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/sound_changes.h"
#include "util/random_source.h"
#include "util/text_util.h"
#include "engine_test_support.h"
#include "platform/sheet/ss_api.h"

namespace lf {
namespace {

using testing::EngineTest;

// Fixes the symbols for the tables: 0 is the null, # the word boundary, > separates the parts of a
// rule and / marks a phase. The result has no value when a word ends up without a boundary.
std::optional<std::string> Apply(const std::string& rules, const std::string& word, RandomSource& random) {
  return ApplyTransformations(word, SplitList(rules, "\r\n"), U'0', U'#', U'>', U'/', random);
}

struct RuleCase {
  const char* name;
  std::string rules;  // lines separated by CR LF
  std::string word;
  std::string expected;
};

// One generator serves all rows, so a row needs a result that no draw can change, such as a chance
// of 0 or 100. The ASSERT leaves the helper, so rows after a missing result are not run.
void ExpectResults(const std::vector<RuleCase>& cases) {
  RandomSource random(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = Apply(c.rules, c.word, random);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.expected);
  }
}

TEST(ApplyTransformations, RuleForms) {
  // Rules work on the word with its boundaries. aa>b pads its target to b0 and writes it at both
  // overlapping places of #baaa#, giving #bbb0# and then bbb. #h> turns #hat# into at#, where
  // nothing follows the one boundary left; a#> turns #ba# into #b, which still gives b.
  const std::vector<RuleCase> cases = {
      {"rules run in order", "k>g\r\na>e", "kat", "get"},
      {"a boundary anchors the rule", "#k>#g", "kak", "gak"},
      {"a boundary at the end", "k#>g#", "kak", "kag"},
      {"overlapping occurrences are all overwritten", "aa>b", "baaa", "bbb"},
      {"a shorter target is padded with nulls", "ab>c", "abab", "cc"},
      {"inserted text is not searched again", "a>aa", "aa", "aaaa"},
      {"a longer target everywhere", "n>nd", "nanan", "ndandand"},
      {"a source alone deletes", "h", "hah", "a"},
      {"an empty target deletes", "h>", "hah", "a"},
      {"the null target deletes", "a>0", "banana", "bnn"},
      {"deleting the boundary with it", "#h>", "hat", ""},
      {"writing the boundary back", "#h>#", "hat", "at"},
      {"a chance of 0 never applies", "k>0>g", "kak", "kak"},
      {"a chance of 0% never applies", "k>0%>g", "kak", "kak"},
      {"a chance of 100% always applies", "k>100%>g", "kak", "gag"},
      {"a chance of 100 always applies", "k>100>g", "kak", "gag"},
      {"four parts: no chance, the second part is the target", "k>g>x>y", "kak", "gag"},
      {"five parts: the chance-looking part is ignored", "k>g>0>y>z", "kak", "gag"},
      {"a phase marker changes nothing", "k>g\r\n/\r\na>e", "kat", "get"},
      {"a phase marker with more on its line", "k>g\r\n/>x\r\na>e", "kat", "get"},
      {"empty lines and empty sources are ignored", "\r\n>x\r\n >x> y\r\nk>g", "kak", "gag"},
      {"parts are trimmed", "  k  >  g  ", "kak", "gag"},
      {"matching is case-sensitive", "k>g", "Kak", "Kag"},
      {"nulls in the word are removed at the end", "", "a0b", "ab"},
      {"blanks around the result are trimmed", "", " ka ", "ka"},
      {"only the text up to the second boundary counts", "a>#", "kab", "k"},
      {"one boundary left at the end gives nothing", "#k>", "ka", ""},
      {"only one boundary left at the start", "a#>", "ba", "b"},
      {"code points: a double letter", "aa>ŋ", "baaa", "bŋŋ"},
      {"code points: a single letter", "ʃ>s", "ʃaʃ", "sas"},
      {"code points: a longer target", "ŋ>ng", "aŋa", "anga"},
      {"code points: deleting", "ə", "əbə", "b"},
      {"code points: padding", "ts>ʦ", "tsats", "ʦaʦ"},
  };
  ExpectResults(cases);
}

// One letter is a base with the marks that follow it, whether or not Unicode composes them into one
// character: U+0303 is the combining tilde, so a\u0303 is ã and \u025B\u0303 is ɛ̃.
TEST(ApplyTransformations, LettersWithMarks) {
  // A source of marks alone acts inside letters: tilde>n takes the tilde off ã and puts n after
  // the a. A source with a base must match the whole letter, so a>e leaves ã alone. Later rules
  // see composed letters: once n#>tilde# has made pan into pã, ã>o matches.
  const std::vector<RuleCase> cases = {
      {"a marked letter is another letter, composed or not", "a>e\r\n\u025B>e", "p\u00E3\u025B\u0303a\u025B",
       "p\u00E3\u025B\u0303ee"},
      {"a marked letter as a source", "\u025B\u0303>\u025B\r\n\u00E3>a", "p\u00E3\u025B\u0303", "pa\u025B"},
      {"padding and overwriting count letters", "aa>\u025B\u0303", "baaa", "b\u025B\u0303\u025B\u0303"},
      {"decomposed text is the same letter", "\u00E3>o", "pa\u0303", "po"},
      {"marks alone with an empty target drop them from every letter", "\u0303>", "p\u00E3\u025B\u0303",
       "pa\u025B"},
      {"marks alone with no operator", "\u0303", "p\u00E3\u025B\u0303", "pa\u025B"},
      {"marks alone with the null target", "\u0303>0", "p\u00E3\u025B\u0303", "pa\u025B"},
      {"only the named mark goes", "\u0303>", "\u00E3\u0301\u0254\u0301", "\u00E1\u0254\u0301"},
      {"marks replace marks on the same letter", "\u0301>\u0300", "\u0254\u0301\u00E1", "\u0254\u0300\u00E0"},
      {"target letters follow the changed letter", "\u0303>n", "p\u00E3\u025B\u0303", "pan\u025Bn"},
      {"a letter without the marks is left alone", "\u0303>", "pan", "pan"},
      {"a chance of 0 never applies to marks", "\u0303>0>", "p\u00E3", "p\u00E3"},
      {"a mark written alone joins the letter before it", "n#>\u0303#\r\n\u00E3>o", "pan", "po"},
      {"a rule that leaves a mark after a letter composes it", "n>\u0301", "an", "\u00E1"},
  };
  ExpectResults(cases);
}

TEST(ApplyTransformations, OtherSymbols) {
  RandomSource random(1);
  const auto result =
      ApplyTransformations("kaka", SplitList("$k=$g\r\n|\r\na=-", "\r\n"), U'-', U'$', U'=', U'|', random);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, "gk");
}

// A missing boundary gives no result, which is different from an empty word: #> deletes both ends
// of #ka#, and #ka#>x overwrites them along with the letters.
TEST(ApplyTransformations, NoBoundaryLeftFails) {
  RandomSource random(1);
  EXPECT_FALSE(Apply("#>", "ka", random).has_value());
  EXPECT_FALSE(Apply("#ka#>x", "ka", random).has_value());
}

// Share of words a chance rule changes over many words. Five standard deviations of n words is the tolerance.
double ChangedShare(const std::string& rule, int words, RandomSource& random) {
  int changed = 0;
  for (int i = 0; i < words; ++i) {
    const auto result = Apply(rule, "kaka", random);
    EXPECT_TRUE(result.has_value());
    // Every k of a word changes, or none: the draw is made once per word and rule.
    EXPECT_TRUE(*result == "kaka" || *result == "gaga") << *result;
    if (*result == "gaga") ++changed;
  }
  return static_cast<double>(changed) / words;
}

TEST(ApplyTransformations, ChanceRules) {
  const struct {
    const char* rule;
    double share;
  } cases[] = {
      {"k>50%>g", 0.50}, {"k>25>g", 0.25},
      {"k>1%>g", 0.01},      // a draw equal to the percentage applies: exactly 1 in 100
      {"k>99%>g", 0.99},
      {"k>often>g", 0.50},   // not a number: 50
      {"k>>g", 0.50},        // empty: 50
      {"k>07%>g", 0.07},     // a leading 0 before other digits is still that number
      {"k>12.5%>g", 0.12},   // draws are whole numbers: 1 to 12 apply
      {"k>0.5>g", 0.0},      // begins with 0 and reads below 1: never
  };
  RandomSource random(17);
  const int words = 20000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    // For a share of 0.5 this is 5 x 0.0035, about 0.018. A share of 0 has no spread, so the floor
    // of 1e-9 applies, and one changed word in 20000 already fails.
    const double tolerance = std::max(5 * std::sqrt(c.share * (1 - c.share) / words), 1e-9);
    EXPECT_NEAR(ChangedShare(c.rule, words, random), c.share, tolerance);
  }
}

TEST(ApplyTransformations, TheSameSeedGivesTheSameWords) {
  auto run = [](std::uint64_t seed) {
    RandomSource random(seed);
    std::string results;
    for (int i = 0; i < 64; ++i) results += *Apply("k>50%>g\r\na>30%>e", "kaka", random) + ",";
    return results;
  };
  EXPECT_EQ(run(8), run(8));
  EXPECT_NE(run(8), run(9));
}

// Rules and words made of a few letters and the symbols themselves: whatever the rules, the run ends, and a
// result never holds a null or a boundary symbol.
TEST(ApplyTransformations, ArbitraryRulesEndWithoutSymbolsInTheResult) {
  RandomSource random(23);
  const std::u32string alphabet = U"ak#0>/% ŋ";
  // RandomInt counts from 1, so subtracting 1 allows empty pieces and gives indexes 0 to 8. The 9
  // must follow the alphabet's length, counted in code points because ŋ takes two bytes.
  auto piece = [&](int maxLength) {
    std::u32string text;
    const int length = RandomInt(random, maxLength + 1) - 1;
    for (int i = 0; i < length; ++i) text += alphabet[static_cast<std::size_t>(RandomInt(random, 9) - 1)];
    return FromCodePoints(text);
  };
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> rules;
    for (int i = RandomInt(random, 6); i > 0; --i) rules.push_back(piece(7));
    const std::string word = piece(8);
    const auto result = ApplyTransformations(word, rules, U'0', U'#', U'>', U'/', random);
    if (!result) continue;
    SCOPED_TRACE(word);
    EXPECT_EQ(result->find_first_of("0#"), std::string::npos) << *result;
  }
}

// The rules as written down, one byte a letter and no shortcut: the word searched and rewritten rule after
// rule, every rule searched. The transformer skips rules whose letters a word lacks; on any rule list it
// must give what this gives.
std::optional<std::string> ApplyStraightforwardly(const std::string& word, const std::vector<std::string>& lines,
                                                  RandomSource& random) {
  std::string current = "#" + word + "#";
  for (const auto& line : lines) {
    const std::vector<std::string> parts = SplitList(line, ">");
    if (parts[0] == "/") {
      current = RemoveAll(current, "0");
      continue;
    }
    std::string target = parts.size() == 1 ? "0" : parts[1];
    bool applies = true;
    if (parts.size() == 3) {
      std::string chance = parts[1];
      if (!chance.empty() && chance.back() == '%') chance.pop_back();
      double percent = LeadingNumber(chance);
      // A zero reading may mean 0 or no number at all, and the first character decides: an empty
      // chance becomes 50, while 0 stays 0.
      if (percent == 0 && chance.rfind('0', 0) != 0) percent = 50;
      // The draw comes before the test for an empty source, so a rule that changes nothing still
      // uses up a number. Skipping it would shift the later draws against the other
      // implementation.
      applies = RandomInt(random, 100) <= percent;
      target = parts[2];
    }
    const std::string& source = parts[0];
    if (source.empty() || !applies) continue;
    if (target.size() < source.size()) target.resize(source.size(), '0');
    std::string working = current;
    if (target.size() == source.size()) {
      // Matches are sought in the untouched current while working is written, so one replacement
      // cannot hide an overlapping match. Equal lengths keep positions the same in both.
      for (auto pos = current.find(source); pos != std::string::npos; pos = current.find(source, pos + 1))
        working.replace(pos, source.size(), target);
    } else {
      // A longer target shifts the text, so the search follows working and resumes after the
      // inserted part. Resuming at pos + 1 would let a>aa match its own output without end.
      for (auto pos = working.find(source); pos != std::string::npos; pos = working.find(source, pos + target.size()))
        working.replace(pos, source.size(), target);
    }
    // Nulls go after each rule that ran, so the next source can match letters a deletion has
    // brought together.
    current = RemoveAll(working, "0");
  }
  current = RemoveAll(current, "0");
  const auto first = current.find('#');
  if (first == std::string::npos) return std::nullopt;
  const auto second = current.find('#', first + 1);
  // With one boundary left, second is npos and substr takes the rest: at# gives an empty text, #b
  // gives b.
  return std::string(TrimBlanks(current.substr(first + 1, second == std::string::npos ? second : second - first - 1)));
}

TEST(SoundChangeRules, GiveWhatTheRulesAsWrittenGiveOnRandomListsAndWords) {
  // Kept apart from the RandomSource objects, so building rules and words uses up no chance draws.
  std::uint64_t seed = 2027;
  const auto next = [&](std::size_t n) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::size_t>((seed >> 33) % n);
  };
  const auto text = [&](const char* letters, std::size_t most) {
    std::string piece;
    const std::size_t length = next(most + 1);
    for (std::size_t i = 0; i < length; ++i) piece += letters[next(std::char_traits<char>::length(letters))];
    return piece;
  };
  for (int list = 0; list < 300; ++list) {
    std::vector<std::string> lines;
    const std::size_t count = 1 + next(12);
    for (std::size_t i = 0; i < count; ++i) {
      const std::string source = text("ptkaei#0 ", 3);
      switch (next(8)) {
        case 0: lines.push_back("/"); break;
        case 1: lines.push_back(source); break;
        case 2: lines.push_back(source + ">" + std::to_string(next(101)) + "%>" + text("ptkaei#0", 3)); break;
        default: lines.push_back(source + ">" + text("ptkaei#0", 4)); break;
      }
    }
    const SoundChangeRules rules(lines, TransformSymbols{});
    for (int w = 0; w < 20; ++w) {
      const std::string word = text("ptkaeiou0", 7);
      // Equal seeds make the chances agree as long as both sides draw equally often, so a skipped
      // chance rule must still draw. The seeds differ for each pair because w stays below 100.
      RandomSource mine(static_cast<std::uint64_t>(list * 100 + w));
      RandomSource written(static_cast<std::uint64_t>(list * 100 + w));
      const auto expected = ApplyStraightforwardly(word, lines, written);
      std::string shown;
      for (const auto& line : lines) shown += line + " | ";
      ASSERT_EQ(rules.Apply(word, mine), expected) << "word " << word << ", rules " << shown;
    }
  }
}

}  // namespace
}  // namespace lf
