/*
 * Runs the text helpers and the random source over fixed inputs and compares the results with
 * literals or, for the generator, with the standard library's engine. Most tests walk a local
 * table of cases and put the input in the failure trace, so a failing row can be told from its
 * neighbours. The tests share no state, and a new case is usually one more table row. Inside the
 * random tests order does matter, because each draw moves the source on.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "util/random_source.h"
#include "util/text_util.h"

namespace lf {
namespace {

using Pieces = std::vector<std::string>;

// The list is never empty, though its pieces may be. Each separator found adds one piece, so the
// three "::" in "a::b::::c" give four pieces, the third empty, and empty text gives one empty
// piece.
TEST(SplitList, PiecesTrimmedOfBlanksAndNeverEmpty) {
  struct Case {
    const char* name;
    std::string text, separator;
    Pieces expected;
  } cases[] = {
      {"two pieces", "a > b", ">", {"a", "b"}},
      {"separator at the end", "a>", ">", {"a", ""}},
      {"empty text", "", ">", {""}},
      {"line ending", "x\r\n", "\r\n", {"x", ""}},
      {"lines", "CV\r\nCVC\r\n V ", "\r\n", {"CV", "CVC", "V"}},
      {"only blanks are trimmed", "\ta\t,b", ",", {"\ta\t", "b"}},
      {"separator of several characters", "a::b::::c", "::", {"a", "b", "", "c"}},
      {"code points kept whole", " ʃa , θe ", ",", {"ʃa", "θe"}},
      {"empty separator gives the whole text", " a,b ", "", {"a,b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitList(c.text, c.separator), c.expected);
  }
}

// The search goes on behind the text just put in. That is why "a" to "aa" ends at six letters, and
// why "aaa" with "aa" to "a" gives "aa": the inserted "a" does not pair up with the one left over.
TEST(ReplaceAndRemove, LeftToRightWithoutSearchingInsertedText) {
  struct Case {
    std::string text, find, replacement, expected;
  } cases[] = {
      {"aaa", "a", "aa", "aaaaaa"},
      {"aaaa", "aa", "b", "bb"},
      {"abab", "ab", "ba", "baba"},
      {"aaa", "aa", "a", "aa"},
      {"kʃaʃ", "ʃ", "s", "ksas"},
      {"none", "x", "y", "none"},
      {"", "x", "y", ""},
      {"find empty", "", "y", "find empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.find);
    EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement), c.expected);
  }
  EXPECT_EQ(RemoveAll("#k0a0#", "0"), "#ka#");
  EXPECT_EQ(RemoveAll("abc", ""), "abc");
}

// Control characters go only from the ends, so the line break between "CV" and "CVC" stays. The
// no-break space literals are split before "a" because a hex escape swallows every hex digit that
// follows it.
TEST(TrimText, ControlCharactersAndBlanksAtBothEnds) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"\r\nCV\r\nCVC\r\n ", "CV\r\nCVC"},
      {" \t\x01\x1f", ""},
      {"", ""},
      {"  a b  ", "a b"},
      {"\xC2\xA0" "a", "\xC2\xA0" "a"},  // a no-break space is a character, not a blank
      {std::string(9000, 'x'), std::string(9000, 'x')},
  };
  for (const auto& c : cases) {
    // Cut to 20 bytes so that a failure does not print all 9000 characters of the last case.
    SCOPED_TRACE(c.text.substr(0, 20));
    EXPECT_EQ(TrimText(c.text), c.expected);
  }
}

TEST(SplitAt, FirstSeparatorNothingTrimmed) {
  struct Case {
    std::string text, separator, head, tail;
  } cases[] = {
      {"a = b = c", "=", "a ", " b = c"},
      {"abc", "=", "abc", ""},
      {"=x", "=", "", "x"},
      {"", "=", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Both outputs start with a value no case expects, so a result that is left unset shows up, as
    // the empty tail of "abc" would.
    std::string head = "old", tail = "old";
    SplitAt(c.text, c.separator, head, tail);
    EXPECT_EQ(head, c.head);
    EXPECT_EQ(tail, c.tail);
  }
}

// Each code point changes without regard to its neighbours: the last letter of "ΘΕΟΣ" becomes σ,
// not the word-final ς. Capitalize also lowers what follows the first character, and does not look
// past a digit for a letter.
TEST(LetterCase, ByCodePoint) {
  struct Case {
    std::string text, capitalized, upper, lower;
  } cases[] = {
      {"hELLO", "Hello", "HELLO", "hello"},
      {"ʃa", "Ʃa", "ƩA", "ʃa"},
      {"élan", "Élan", "ÉLAN", "élan"},
      {"θΕΟΣ", "Θεοσ", "ΘΕΟΣ", "θεοσ"},
      {"", "", "", ""},
      {"1abc", "1abc", "1ABC", "1abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Capitalize(c.text), c.capitalized);
    EXPECT_EQ(ToUpper(c.text), c.upper);
    EXPECT_EQ(ToLower(c.text), c.lower);
  }
}

TEST(LetterCase, CapitalizeMakesTheFirstLetterACapitalWithItsMarks) {
  // U+01F0 has no precomposed capital: J with a combining caron.
  EXPECT_EQ(Capitalize("\u01F0AN"), "J\u030Can");
  EXPECT_EQ(Capitalize("\u025B\u0303\u0254"), "\u0190\u0303\u0254");
  EXPECT_EQ(Capitalize("\u00E3O"), "\u00C3o");
  // A mark with no letter before it holds the first place, so the a behind it stays small.
  EXPECT_EQ(Capitalize("\u0303a"), "\u0303a");
}

// "[" and "{" differ by the same single bit as a capital and its small letter, so a comparison
// that merely masks that bit would wrongly call them equal.
TEST(LetterCase, AsciiWordsCompareWithoutCaseAndOtherBytesAsTheyAre) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {{"TRUE", "true", true}, {"#N/A", "#n/a", true}, {"Name_1.x", "NAME_1.X", true},
               {"TRUE", "TRUE ", false}, {"É", "é", false}, {"[", "{", false}, {"", "", true}};
  for (const auto& c : cases) EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(RandomInt, CoversOneToNEvenly) {
  RandomSource random(7);
  std::map<int, int> seen;
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) seen[RandomInt(random, 6)]++;
  // Six different values, the lowest 1 and the highest 6, can only be 1 to 6.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen.begin()->first, 1);
  EXPECT_EQ(seen.rbegin()->first, 6);
  // Each value is expected 10000 times and may be off by 1000. The seed is fixed, so the counts
  // are the same on every run.
  for (const auto& [value, count] : seen) EXPECT_NEAR(count, draws / 6, draws / 60) << value;
  EXPECT_EQ(RandomInt(random, 1), 1);
  EXPECT_EQ(RandomInt(random, 0), 0);
}

// Seeds saved in old lexicons' command lines and tests mean the words they meant: the source gives the
// 64-bit Mersenne Twister's numbers, whole state after whole state, and again after a new seed mid-state.
TEST(RandomSource, GivesTheMersenneTwistersNumbers) {
  // The engine's state is 312 words, so 1000 draws are three whole states and 64 numbers more, and
  // the new seed arrives mid-state. For the largest seed, seed + 1 wraps to 0.
  for (const std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{5489}, ~std::uint64_t{0}}) {
    RandomSource random(seed);
    std::mt19937_64 reference(seed);
    for (int i = 0; i < 1000; ++i) {
      const auto expected = reference() >> 11;
      ASSERT_EQ(random.Bits(), expected) << "seed " << seed << ", number " << i;
    }
    random.Seed(seed + 1);
    reference.seed(seed + 1);
    // The top 53 bits, as many as a double holds exactly, are scaled by 2 to the power -53, so the
    // result is at least 0 and below 1.
    for (int i = 0; i < 700; ++i) ASSERT_EQ(random.Next(), static_cast<double>(reference() >> 11) * 0x1.0p-53) << i;
  }
}

// Plain byte order would put "Zeta" before "alpine"; ʃ still follows every ASCII letter.
TEST(SortStrings, AscendingIgnoringCase) {
  std::vector<std::string> list = {"words.lex", "Alpha", "beta", "ʃa", "Zeta", "alpine"};
  SortStrings(list);
  EXPECT_EQ(list, (std::vector<std::string>{"Alpha", "alpine", "beta", "words.lex", "Zeta", "ʃa"}));
  std::vector<std::string> empty;
  SortStrings(empty);
  EXPECT_TRUE(empty.empty());
}

// Reading stops at the first character that cannot continue the number: "7e" has no exponent
// digits and gives 7, "0x10" stops after its 0. A zero stays zero whatever its exponent, as
// "-0.00e500" shows.
TEST(LeadingNumber, NumberAtTheStart) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  struct Case {
    std::string text;
    double expected;
  } cases[] = {
      {"2", 2}, {" 12 apples", 12}, {"-3", -3}, {"+4.5x", 4.5}, {".5", 0.5}, {"1e3", 1000}, {"7e", 7},
      {"abc", 0}, {"", 0}, {"-", 0}, {"inf", 0}, {"0x10", 0}, {"3,5", 3},
      // Beyond a double's range is out of range for every caller, not nothing; too small to hold is 0.
      {"1e400", kInfinity}, {"-1e400 ", -kInfinity}, {"0.0001e999999999999999999999", kInfinity},
      {std::string(400, '9'), kInfinity}, {"1e-400", 0}, {"-0.00e500", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeadingNumber(c.text), c.expected);
  }
}

TEST(CodePoints, DecodeEncodeCountAndNormalize) {
  EXPECT_EQ(ToCodePoints("ʃa"), std::u32string(U"ʃa"));
  EXPECT_EQ(FromCodePoints(U"θʃ"), "θʃ");
  EXPECT_EQ(CodePointCount("ʃa"), 2u);
  EXPECT_EQ(CodePointCount(""), 0u);
  // "e" followed by a combining acute accent is one letter once composed.
  EXPECT_EQ(Nfc("e\xCC\x81"), "\xC3\xA9");
  EXPECT_EQ(CodePointCount(Nfc("e\xCC\x81")), 1u);
  EXPECT_EQ(Nfc("plain"), "plain");
  EXPECT_TRUE(IsValidUtf8("ʃa"));
  // E9 announces a sequence of three bytes and C3 one of two; here the text ends before the rest.
  EXPECT_FALSE(IsValidUtf8("caf\xE9"));
  EXPECT_FALSE(IsValidUtf8("\xC3"));
}

// Text that is valid UTF-8 passes through unchanged; other text is read as Windows-1252, one
// character to a byte.
TEST(CodePoints, StoredTextsOfTheOldCodePage) {
  EXPECT_EQ(StoredTextToUtf8("caf\xE9"), "café");
  EXPECT_EQ(StoredTextToUtf8("\x80 \x9C"), "€ œ");
  EXPECT_EQ(StoredTextToUtf8("ʃa"), "ʃa");
  // A byte that starts no sequence counts as one character, not as a broken one.
  EXPECT_EQ(CodePointCount("caf\xE9"), 4u);
  EXPECT_EQ(Nfc("caf\xE9"), "café");

  // Starts at -1 so that the 0 expected below must have been written by the call.
  int lost = -1;
  EXPECT_EQ(Utf8ToWindows1252("café €", &lost), "caf\xE9 \x80");
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(Utf8ToWindows1252("ʃaθ", &lost), "?a?");
  EXPECT_EQ(lost, 2);
  // Every byte survives the way there and back.
  std::string all;
  // The counter is an int because an unsigned char could not reach 256. The string is not valid
  // UTF-8, since 80 follows 7F without a lead byte, so it takes the code page route, including the
  // bytes to which Windows-1252 gives no character.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToWindows1252(StoredTextToUtf8(all), &lost), all);
  EXPECT_EQ(lost, 0);
}

}  // namespace
}  // namespace lf
