/*
 * Checks sound change rules in the context notation, which "@context" on the first line switches
 * on: categories, environments after "/", exceptions after "//", chances, errors and the trace.
 * Tables of rules and words go through ExpectWords, which builds one SoundChangeRules for each
 * case and applies it word by word. The last test compares the transformer with ApplyAsWritten, a
 * plain second reading of the same notation, on lists and words made from a fixed seed, so that a
 * failure comes back on the next run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sound_changes.h"
#include "util/random_source.h"
#include "util/text_util.h"

namespace lf {
namespace {

// Rule lines are written with "|" between them, as on the command line.
std::vector<std::string> Lines(const std::string& rules) { return SplitList(rules, "|"); }

// A word that the rules must leave alone is listed with itself as the expected result.
struct ContextCase {
  const char* name;
  std::string rules;
  std::vector<std::pair<std::string, std::string>> words;  // word, expected
};

// ASSERT_EQ leaves this function at the first list with an error, so the cases after it are not
// run; a wrong word is reported and the rest go on.
void ExpectWords(const std::vector<ContextCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SoundChangeRules rules(Lines(c.rules), TransformSymbols{});
    ASSERT_EQ(rules.Error(), "");
    RandomSource random(1);
    for (const auto& [word, expected] : c.words) EXPECT_EQ(rules.Apply(word, random), expected) << word;
  }
}

// Paired categories go by position: with S=p t k and Z=b d g the second member t becomes the
// second member d, so "apatika" gives "abadiga". Members can be longer than one letter, and the
// longest is tried first: in "atsta" the source ts is followed by t, a member of C, and becomes s.
TEST(ContextRules, CategoriesEnvironmentsAndExceptions) {
  // A rule scans from left to right and goes on after each match: aa>b turns "aaa" into b and a
  // remaining a. Environments look at the word as the rule found it, so a>e/_a changes the first
  // two letters of "aaa" and gives "eea". A category line affects only later rules: V>o makes "ae"
  // into "oe", and with V=o the next rule makes that "ue".
  ExpectWords({
      {"lenition between vowels", "@context|V=aeiou|k>g/V_V", {{"akak", "agak"}, {"kaka", "kaga"}, {"kak", "kak"}}},
      {"members between blanks, the longest first", "@context|C=t ts p|ts>s/_C", {{"atsta", "asta"}, {"atsa", "atsa"}}},
      {"paired categories voice stops between vowels", "@context|V=a e i|S=p t k|Z=b d g|S>Z/V_V",
       {{"apatika", "abadiga"}, {"pat", "pat"}}},
      {"final devoicing with a pair", "@context|D=b d g|T=p t k|D>T/_#", {{"bad", "bat"}, {"dag", "dak"}, {"bada", "bada"}}},
      {"deletion at the start by an empty target", "@context|h>/#_", {{"hah", "ah"}}},
      {"deletion at the end by the null symbol", "@context|s>0/_#", {{"sas", "sa"}}},
      {"no operator deletes too", "@context|h/_#", {{"hah", "ha"}}},
      {"an exception", "@context|s>/_#//i_", {{"kas", "ka"}, {"kis", "kis"}}},
      {"exceptions without an environment apply everywhere else", "@context|a>e//_n", {{"akan", "ekan"}}},
      {"several environments", "@context|k>x/a_, _i", {{"aki", "axi"}, {"ki", "xi"}, {"uku", "uku"}, {"aku", "axu"}}},
      {"an optional part", "@context|C=p t k|n>m/_(a)p", {{"anp", "amp"}, {"anap", "amap"}, {"anat", "anat"}}},
      {"an optional consonant before", "@context|C=p t k|V=a i|i>e/V(C)_", {{"ati", "ate"}, {"ai", "ae"}, {"ti", "ti"}}},
      {"boundaries at both ends", "@context|a>o/#_#", {{"a", "o"}, {"aa", "aa"}}},
      {"a category redefined holds for the rules after it", "@context|V=a|V>o|V=o|V>u", {{"ae", "ue"}}},
      {"matches never overlap and read the word as it was", "@context|aa>b", {{"aaa", "ba"}}},
      {"the environment reads the word as it was before the rule", "@context|V=a|a>e/_a", {{"aaa", "eea"}}},
      {"a capital that names no category is a letter", "@context|K>k", {{"KaK", "kak"}}},
      {"blanks around the parts are ignored", "@context|V=a e|k > g / V _ V // _ e", {{"aka", "aga"}, {"ake", "ake"}}},
      {"the next rule sees the result", "@context|k>g|g>x", {{"kag", "xax"}}},
      {"empty lines and a phase marker change nothing", "@context||k>g|/|a>e", {{"ka", "ge"}}},
  });
}

TEST(ContextRules, IpaLettersWithMarks) {
  ExpectWords({
      {"a never matches the a of a nasal vowel", "@context|a>e", {{"p\u00E3pa", "p\u00E3pe"}}},
      {"nasal vowels in a category", "@context|N=\u00E3 \u025B\u0303 \u0254\u0303|n>/N_#", {{"p\u025B\u0303n", "p\u025B\u0303"}, {"pan", "pan"}}},
      {"a pair of nasal and plain vowels", "@context|N=\u00E3 \u025B\u0303|O=a \u025B|N>O/_#", {{"p\u025B\u0303", "p\u025B"}, {"p\u00E3", "pa"}}},
      {"a mark put in alone joins its letter", "@context|V=a e|n>\u0303/V_#", {{"pan", "p\u00E3"}}},
  });
}

TEST(ContextRules, ChanceIsDrawnOncePerWordAndRule) {
  const SoundChangeRules rules(Lines("@context|V=a|k>50%>g/V_V"), TransformSymbols{});
  ASSERT_EQ(rules.Error(), "");
  // One source for all 400 words; a new one with the same seed for each word would repeat the same
  // draw.
  RandomSource random(5);
  int changed = 0;
  for (int i = 0; i < 400; ++i) {
    const auto word = rules.Apply("akaka", random);
    ASSERT_TRUE(word == "agaga" || word == "akaka") << *word;  // both k change together or neither
    changed += word == "agaga";
  }
  // At 50% about 200 words change, with a standard deviation of 10, so these limits lie six
  // deviations away on either side.
  EXPECT_GT(changed, 140);
  EXPECT_LT(changed, 260);
  // A chance of 0 is a valid rule that changes nothing, not an error.
  const SoundChangeRules never(Lines("@context|k>0>g"), TransformSymbols{});
  EXPECT_EQ(never.Apply("kak", random), "kak");
}

TEST(ContextRules, ErrorsNameTheLineAndWhatIsWrong) {
  const struct {
    const char* rules;
    const char* error;
  } cases[] = {
      {"@context|k>T", ""},  // T names no category: a letter
      {"@context|T=p t|k>T", "Line 3: The category T in the target has no partner in the source."},
      {"@context|S=p t k|Z=b d|S>Z", "Line 4: The categories S and Z are paired but have 3 and 2 members."},
      {"@context|k>g/aa", "Line 2: The environment \"aa\" needs exactly one _ for the source."},
      {"@context|k>g/a_a_", "Line 2: The environment \"a_a_\" needs exactly one _ for the source."},
      {"@context|k>g/(a_", "Line 2: A parenthesis is not closed."},
      {"@context|k>g/a)_", "Line 2: A closing parenthesis has no opening one."},
      {"@context|k>g|@context", "Line 3: @context can stand only on the first line."},
      {"@context|k>g/a#_", "Line 2: The word boundary can stand only first before _ or last after it."},
      {"@context|#k>g", "Line 2: The word boundary # can stand only in an environment."},
      {"@context|V=|k>g", "Line 2: The category V has no members."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rules);
    const SoundChangeRules rules(Lines(c.rules), TransformSymbols{});
    EXPECT_EQ(rules.Error(), c.error);
    // An empty error text marks a list that must be accepted. The list with a second "@context"
    // shows why the word is checked too: its k>g is a good rule, and alone would make "gag".
    if (*c.error) {
      RandomSource random(1);
      EXPECT_EQ(rules.Apply("kak", random), "kak") << "a list with an error changes no word";
    }
  }
  const SoundChangeRules slash(Lines("@context|k>g"), TransformSymbols{.op = U'/'});
  EXPECT_EQ(slash.Error(), "Line 1: The operator / cannot be used with @context; choose another one.");
}

// Without "@context" first, every line means what it always meant, "/" and "_" included.
TEST(ContextRules, ListsWithoutTheSwitchAreReadAsAlways) {
  // In the old reading all that follows ">" is the new text, so each k of "kak" becomes "g/V_V". A
  // line without an operator deletes its own text from the word.
  ExpectWords({
      {"an environment is text in the old reading", "V=aeiou|k>g/V_V", {{"kak", "g/V_Vag/V_V"}}},
      {"@context on a later line deletes its own text", "k>g|@context", {{"ka@context", "ga"}}},
  });
}

// x>y finds nothing to change and must leave no step. The word in a step is the one after its
// rule: "aka", "aga", "aha".
TEST(ContextRules, TheTraceNamesEachRuleThatChangedTheWord) {
  for (const std::string rules : {"@context|V=a|k>g/V_V|x>y|g>h", "k>g|x>y|g>h"}) {
    SCOPED_TRACE(rules);
    const SoundChangeRules list(Lines(rules), TransformSymbols{});
    std::vector<std::pair<int, std::string>> steps;
    const SoundChangeRules::Trace trace = [&](int line, const std::string& word) { steps.emplace_back(line, word); };
    RandomSource random(1);
    const auto result = list.Apply("aka", random, &trace);
    const int offset = rules[0] == '@' ? 2 : 0;  // the switch and the category come first
    EXPECT_EQ(result, "aha");
    EXPECT_EQ(steps, (std::vector<std::pair<int, std::string>>{{1 + offset, "aga"}, {3 + offset, "aha"}}));
  }
}

// The notation read as written, for rules of one-letter members, one- or two-element sources and sides of at
// most two elements: every place of the word tried, no shortcut. The transformer skips rules and places a
// word cannot match; on any such list it must give what this gives.
struct WrittenRule {
  // A category C=ptk is held as "*ptk", so its member number i stands at index i + 1.
  std::vector<std::string> source, target;  // each element a letter, or "*" and a category's members
  std::vector<std::string> left, right;     // "#" for the word's edge
  std::vector<std::string> exceptLeft, exceptRight;
  // Needed because two empty exception sides mean an exception that holds everywhere, not that
  // there is none.
  bool hasException = false;
};

// Each rule needs at least one source element: an empty source would match without moving on, and
// the scan would not end.
std::string ApplyAsWritten(std::string word, const std::vector<WrittenRule>& rules) {
  // The star only marks a category and "#" only an edge, so neither may match a letter of the
  // word.
  const auto is = [](const std::string& element, char c) {
    return element != "#" && c != '*' && element.find(c) != std::string::npos;
  };
  // The match covers begin up to, but not including, end. The left side is checked backwards from
  // begin, its last element first, and the right side forwards from end.
  const auto sideHolds = [&](const std::vector<std::string>& left, const std::vector<std::string>& right,
                             const std::string& w, std::size_t begin, std::size_t end) {
    std::size_t at = begin;
    for (std::size_t k = left.size(); k-- > 0;) {
      // An edge uses up no letter; it only asks that the walk has reached the start of the word.
      if (left[k] == "#") {
        if (at != 0) return false;
      } else if (at == 0 || !is(left[k], w[at - 1])) {
        return false;
      } else {
        --at;
      }
    }
    at = end;
    for (const auto& element : right) {
      if (element == "#") {
        if (at != w.size()) return false;
      } else if (at >= w.size() || !is(element, w[at])) {
        return false;
      } else {
        ++at;
      }
    }
    return true;
  };
  for (const auto& rule : rules) {
    // The result is gathered apart from the word, so that the sides still see the letters as they
    // were before this rule.
    std::string out;
    std::size_t at = 0;
    while (at < word.size()) {
      std::size_t end = at;
      std::vector<std::size_t> chosen;
      bool matched = true;
      for (const auto& element : rule.source) {
        if (end >= word.size() || !is(element, word[end])) {
          matched = false;
          break;
        }
        // Keeps which member was found: t in "*ptk" is at index 2, so 1 is stored, and the target
        // takes its own member 1.
        if (element[0] == '*') chosen.push_back(element.find(word[end]) - 1);
        ++end;
      }
      if (matched && sideHolds(rule.left, rule.right, word, at, end) &&
          !(rule.hasException && sideHolds(rule.exceptLeft, rule.exceptRight, word, at, end))) {
        std::size_t category = 0;
        // The first category of the target takes the choice of the first category in the source,
        // and so on; a target with more categories than its source would read past chosen.
        for (const auto& element : rule.target)
          out += element[0] == '*' ? element[1 + chosen[category++]] : element[0];
        at = end;
      } else {
        out += word[at++];
      }
    }
    word = out;
  }
  return word;
}

// Each list is built twice from the same draws, as text for the transformer and as WrittenRule for
// ApplyAsWritten. One more or one fewer draw anywhere changes everything after it.
TEST(ContextRules, GiveWhatTheRulesAsWrittenGiveOnRandomListsAndWords) {
  std::uint64_t seed = 7;
  const auto next = [&](std::size_t n) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    // The upper bits are used because the low bits of such a generator repeat after short periods.
    return static_cast<std::size_t>((seed >> 33) % n);
  };
  const std::string letters = "ptkaeio";
  for (int list = 0; list < 400; ++list) {
    // Two categories of letters, C and V, taken at random; a plain letter is its own element.
    std::string c, v;
    for (const char l : std::string("ptk")) if (next(3) != 0) c += l;
    for (const char l : std::string("aeio")) if (next(3) != 0) v += l;
    // A category without members is an error, so at least one letter is put in.
    if (c.empty()) c = "p";
    if (v.empty()) v = "a";
    std::vector<std::string> lines = {"@context", "C=" + c, "V=" + v};
    std::vector<WrittenRule> written;
    // Adds the element to the rule's text and returns its WrittenRule form, so the two cannot
    // drift apart. Half of the draws give a plain letter, the rest one of the two categories.
    const auto element = [&](std::string& text) {
      switch (next(4)) {
        case 0: text += 'C'; return "*" + c;
        case 1: text += 'V'; return "*" + v;
        default: {
          const char l = letters[next(letters.size())];
          text += l;
          return std::string(1, l);
        }
      }
    };
    // Gives up to two elements, with "#" only at the outer end, the one place where the notation
    // allows it.
    const auto side = [&](std::string& text, std::vector<std::string>& out, bool left) {
      const std::size_t count = next(3);
      if (left && next(4) == 0) { text += '#'; out.push_back("#"); }
      for (std::size_t k = 0; k < count; ++k) out.push_back(element(text));
      if (!left && next(4) == 0) { text += '#'; out.push_back("#"); }
    };
    for (int r = 0; r < 8; ++r) {
      WrittenRule rule;
      std::string text;
      const std::size_t sourceSize = 1 + next(2);
      for (std::size_t k = 0; k < sourceSize; ++k) rule.source.push_back(element(text));
      text += '>';
      // The target: letters, and the first source category itself (paired with itself) when there is one.
      const bool sourceHasCategory = text.find_first_of("CV") != std::string::npos;
      const std::size_t targetSize = next(3);
      for (std::size_t k = 0; k < targetSize; ++k) {
        // At most one category, at the front and paired with itself, so the partner exists and
        // both have the same number of members.
        if (sourceHasCategory && k == 0 && next(2) == 0) {
          const char name = text[text.find_first_of("CV")];
          text += name;
          rule.target.push_back("*" + (name == 'C' ? c : v));
        } else {
          const char l = letters[next(letters.size())];
          text += l;
          rule.target.push_back(std::string(1, l));
        }
      }
      // Written even when both sides come out empty: "/_" then holds at every place.
      text += '/';
      side(text, rule.left, true);
      text += '_';
      side(text, rule.right, false);
      if (next(3) == 0) {
        rule.hasException = true;
        text += "//";
        side(text, rule.exceptLeft, true);
        text += '_';
        side(text, rule.exceptRight, false);
      }
      lines.push_back(text);
      written.push_back(rule);
    }
    const SoundChangeRules rules(lines, TransformSymbols{});
    ASSERT_EQ(rules.Error(), "") << lines.back();
    for (int w = 0; w < 10; ++w) {
      std::string word;
      for (std::size_t k = 0, length = 1 + next(8); k < length; ++k) word += letters[next(letters.size())];
      RandomSource random(1);
      // The whole list goes into the failure message, since the word alone would not show which
      // rules gave it.
      std::string shown;
      for (const auto& line : lines) shown += line + " | ";
      ASSERT_EQ(rules.Apply(word, random), ApplyAsWritten(word, written)) << "word " << word << ", rules " << shown;
    }
  }
}

}  // namespace
}  // namespace lf
