/*
 * Checks the words that generate and transform print for patterns, variables and rules given on
 * the command line. Where a draw could vary, the tests compare runs with equal and different seeds
 * or check the shape of the words; elsewhere variables with a single member make the output exact.
 * Bad input ends in two ways: status 1 when the operation itself fails on its data, and status 2
 * when a context rule list cannot be read. In the failing runs standard output must stay empty.
 */
#include <gmock/gmock.h>

#include <regex>
#include <set>

#include "cli_runner.h"
#include "engine/pattern_definitions.h"
#include "engine/word_generator.h"

namespace lf::cli_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class CliGenerate : public CliTest {};

TEST_F(CliGenerate, WordsFollowThePatternsAndTheSeedRepeatsThem) {
  const std::vector<std::string> args = {"generate", "--patterns", "CV|CVC 30%", "--var", "C:p|t|k 50%",
                                         "--var",    "V:a|i",      "--count",    "40",    "--seed", "7"};
  const CliResult first = Run(args);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  const auto words = Lines(first.out);
  ASSERT_EQ(words.size(), 40u);
  // CV gives two letters and CVC three, so the last consonant is optional. The letters are plain
  // ASCII, which lets size() below count letters although it counts bytes.
  const std::regex shape("[ptk][ai][ptk]?");
  std::set<std::size_t> lengths;
  for (const auto& word : words) {
    EXPECT_TRUE(std::regex_match(word, shape)) << word;
    lengths.insert(word.size());
  }
  EXPECT_EQ(lengths, (std::set<std::size_t>{2, 3})) << "both patterns are drawn";

  EXPECT_EQ(Run(args).out, first.out);
  // The seed's value must stay the last argument, because back() is what replaces it.
  auto otherSeed = args;
  otherSeed.back() = "8";
  EXPECT_NE(Run(otherSeed).out, first.out);
}

TEST_F(CliGenerate, PatternsAreTrimmedAsTheColumnDialogStoresThem) {
  // A "|" or blanks at either end would otherwise add an empty pattern, and so empty words.
  for (const char* patterns : {"CV|", "|CV", " CV | "}) {
    SCOPED_TRACE(patterns);
    // With one member in each variable, every word drawn from CV is "pa", whatever the seed; an
    // empty pattern left in the list would show up as an empty line among the twelve.
    const CliResult result =
        Run({"generate", "--patterns", patterns, "--var", "C:p", "--var", "V:a", "--count", "12", "--seed", "2"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "pa\npa\npa\npa\npa\npa\npa\npa\npa\npa\npa\npa\n");
  }
}

TEST_F(CliGenerate, ASeedIsReadInDecimal) {
  const std::vector<std::string> args = {"generate", "--patterns", "CV|CVC", "--var", "C:p|t|k", "--var", "V:a|i",
                                         "--count",  "20",         "--seed",     "010"};
  auto decimal = args;
  decimal.back() = "10";
  // Read as octal, "010" would be 8. The words must equal those of seed 10 and differ from those
  // of seed 8, so the second comparison shows that the seed makes a difference here at all.
  auto octal = args;
  octal.back() = "8";
  const CliResult leadingZero = Run(args);
  ASSERT_EQ(leadingZero.status, 0) << leadingZero.err;
  EXPECT_EQ(leadingZero.out, Run(decimal).out);
  EXPECT_NE(leadingZero.out, Run(octal).out);
}

TEST_F(CliGenerate, VariablesAreNamedByTheirLetterInTheOrderGiven) {
  // Z is the first variable and Q the second; a capital that names no variable stands for itself.
  const CliResult result =
      Run({"generate", "--patterns", "ZQX", "--var", "Z:m", "--var", "Q:o", "--count", "2", "--seed", "1"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "moX\nmoX\n");
}

// U+0303 is the combining tilde and U+0301 the combining acute accent, typed after the letter they mark.
TEST_F(CliGenerate, MarksTypedAfterAVariableFollowItsMemberComposed) {
  // V gives "a" and the tilde after it joins that letter: a and U+0303 come out as the single
  // character U+00E3. No seed is needed, as nothing is left to chance.
  const CliResult tilde = Run({"generate", "--patterns", "CV\u0303", "--var", "C:p", "--var", "V:a", "--count", "1"});
  ASSERT_EQ(tilde.status, 0) << tilde.err;
  EXPECT_EQ(tilde.out, "p\u00E3\n");
  const CliResult acute = Run({"generate", "--patterns", "CV\u0301", "--var", "C:p", "--var", "V:a", "--count", "1"});
  ASSERT_EQ(acute.status, 0) << acute.err;
  EXPECT_EQ(acute.out, "p\u00E1\n");
}

TEST_F(CliGenerate, ExcludedDuplicatesMakeEveryWordDiffer) {
  // Three consonants and one vowel allow exactly 3 x 1 = 3 words, and three are asked for, so a
  // single repeat would leave one of them out of the set.
  const CliResult result = Run({"generate", "--patterns", "CV", "--var", "C:p|t|k", "--var", "V:a", "--count", "3",
                                "--exclude-duplicates", "--seed", "3"});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto words = Lines(result.out);
  EXPECT_EQ(std::set<std::string>(words.begin(), words.end()), (std::set<std::string>{"pa", "ta", "ka"}));
}

TEST_F(CliGenerate, InvalidWeightsAreToldInTheGenerateBoxAndExitWithOne) {
  // The weights add up to 70 + 40 = 110 percent, more than the whole.
  const CliResult result =
      Run({"generate", "--patterns", "CV 70%|CVC 40%", "--var", "C:p|t", "--var", "V:a", "--seed", "1"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err, StartsWith(std::string(kGenerateTitle) + ": For "));
  EXPECT_THAT(result.err, HasSubstr(kWeightsExceedMessage));
  EXPECT_THAT(result.err, HasSubstr(std::string("\n") + kGenerateCanceled + "\n"));
}

class CliTransform : public CliTest {};

TEST_F(CliTransform, RulesApplyToEachWordInOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> words;
    std::string expected;
  };
  // In "rules in order" the second rule works on the result of the first: pata, bata, mata. With
  // the marks "$0=/" the "$" is the word boundary and "=" the operator, so "#" becomes an ordinary
  // letter: pap# turns into bap# and then bapx.
  const std::vector<Case> cases = {
      {"one rule", {"--rules", "p>b"}, {"pata", "kipi"}, "bata\nkibi\n"},
      {"rules in order", {"--rules", "p>b|b>m"}, {"pata"}, "mata\n"},
      {"word boundary", {"--rules", "#p>#b"}, {"papa"}, "bapa\n"},
      {"marks of one's own", {"--rules", "$p=$b|#=x", "--symbols", "$0=/"}, {"pap#"}, "bapx\n"},
      {"a chance of nought", {"--rules", "p>0>b"}, {"pa"}, "pa\n"},
      {"unicode letters are one character each", {"--rules", "θ>ð"}, {"aθa"}, "aða\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"transform"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), c.words.begin(), c.words.end());
    const CliResult result = Run(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, c.expected);
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(CliTransform, ARuleOfAMarkAloneTakesItOffEveryLetter) {
  // ã has a precomposed form and ɛ̃ has none; typed decomposed, both lose the tilde.
  const CliResult result = Run({"transform", "--rules", "\u0303>", "a\u0303\u025B\u0303", "\u00E3"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "a\u025B\na\n");
}

TEST_F(CliTransform, WithoutWordsEachLineOfStandardInputIsAWord) {
  // The carriage return is no part of the word, the empty line gives an empty line in its place,
  // and the last line break does not begin another word.
  const CliResult result = Run({"transform", "--rules", "t>d"}, "pata\r\n\ntiti\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "pada\n\ndidi\n");
}

TEST_F(CliTransform, ARuleThatRemovesTheWordBoundaryFailsWithOne) {
  const CliResult result = Run({"transform", "--rules", "#>0", "pata", "kipi"});
  EXPECT_EQ(result.status, 1);
  // The failure at the first word stops the whole run, so nothing is printed for "kipi" either.
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err, StartsWith("Lexiforge: An error occurred while performing a column operation."));
  EXPECT_THAT(result.err, HasSubstr("\"pata\""));
}

TEST_F(CliTransform, ContextRulesTraceEachChangeAndAWrongListExitsWithTwo) {
  const CliResult traced =
      Run({"transform", "--trace", "--rules", "@context|S=p t k|Z=b d g|V=a i|S>Z/V_V|a>e/_#", "apata", "ki"});
  ASSERT_EQ(traced.status, 0) << traced.err;
  EXPECT_EQ(traced.out, "5\tabada\n6\tabade\nabade\nki\n");
  // Lines are counted as typed, an empty one above the rules included, in either notation.
  const CliResult below = Run({"transform", "--trace", "--rules", "|@context|V=a i|k>g/V_V", "aka"});
  EXPECT_EQ(below.out, "4\taga\naga\n");
  const CliResult plain = Run({"transform", "--trace", "--rules", "||k>g", "aka"});
  EXPECT_EQ(plain.out, "3\taga\naga\n");

  // S>Z pairs the members by position, p with b and t with d, which leaves k without a partner.
  const CliResult wrong = Run({"transform", "--rules", "@context|S=p t k|Z=b d|S>Z", "apata"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, "--rules: Line 4: The categories S and Z are paired but have 3 and 2 members.\n");
}

}  // namespace
}  // namespace lf::cli_test
