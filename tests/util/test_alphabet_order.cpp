/*
 * Checks how words are ordered by an alphabet written as text, with blanks between its letters.
 * The first test sorts words by the keys of an AlphabetOrder; the second asks the same class for
 * its letters, its repeats and the letter a text begins with. Both rest on one reading of a text,
 * which takes the longest listed letter at each place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "util/alphabet_order.h"

namespace lf {
namespace {

std::vector<std::string> Sorted(const std::string& alphabet, std::vector<std::string> words) {
  const AlphabetOrder order(alphabet);
  // The sort must be stable: words that differ only in case compare equal unless both cases are
  // listed, and then keep the order given.
  std::stable_sort(words.begin(), words.end(),
                   [&](const std::string& a, const std::string& b) { return order.Key(a) < order.Key(b); });
  return words;
}

TEST(AlphabetOrder, TextsSortLetterByLetterInTheAlphabetsOrder) {
  const struct {
    const char* name;
    std::string alphabet;
    std::vector<std::string> words;
    std::vector<std::string> sorted;
  } cases[] = {
      {"a letter of two, the longest first", "a c ch d h", {"cha", "ca", "da", "ha", "ac"}, {"ac", "ca", "cha", "da", "ha"}},
      {"an order of the language's own", "t a k", {"ka", "at", "ta", "tak", "tat"}, {"ta", "tat", "tak", "at", "ka"}},
      {"IPA after its neighbour", "a n ŋ o", {"ŋa", "oa", "na", "an"}, {"an", "na", "ŋa", "oa"}},
      {"nasal vowels are letters of their own", "a ã e ɛ ɛ̃", {"ɛ̃", "e", "ã", "ɛ", "a"}, {"a", "ã", "e", "ɛ", "ɛ̃"}},
      {"a mark makes another letter", "p a", {"pã", "pa", "pap"}, {"pa", "pap", "pã"}},
      {"letters outside come last, in code point order", "k a", {"ʃa", "za", "ba", "ka", "a"}, {"ka", "a", "ba", "za", "ʃa"}},
      {"a shorter word first", "a b", {"aba", "ab", "a"}, {"a", "ab", "aba"}},
      {"cases sort together, ties keep their order", "a b", {"B", "a", "b", "A"}, {"a", "A", "B", "b"}},
      {"cases listed apart are letters apart", "a A b", {"A", "b", "a"}, {"a", "A", "b"}},
      {"a capital of a letter of two", "c ch d", {"Da", "Cha", "ca"}, {"ca", "Cha", "Da"}},
      {"blanks between letters may be many", "  b   a ", {"a", "b"}, {"b", "a"}},
  };
  // In the first case "cha" is read as ch, a and "ca" as c, a; c is listed before ch, so "ca"
  // comes first, although h as a letter of its own comes last.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Sorted(c.alphabet, c.words), c.sorted);
  }
}

TEST(AlphabetOrder, LettersRepeatsFirstLettersAndTheStoredForm) {
  // The second b and a take no new place, so the positions are a 0, b 1, ch 2 and c 3.
  const AlphabetOrder order("a b ch b a c");
  EXPECT_EQ(order.Letters(), (std::vector<std::string>{"a", "b", "ch", "c"}));
  EXPECT_EQ(order.Repeated(), (std::vector<std::string>{"b", "a"}));
  std::size_t length = 0;
  EXPECT_EQ(order.FirstLetter("chat", &length), 2);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(order.FirstLetter("cat", &length), 3);
  EXPECT_EQ(length, 1u);
  EXPECT_EQ(order.FirstLetter("Bat", &length), 1);
  // With no match the length is set to 0, replacing the 1 left by "Bat".
  EXPECT_EQ(order.FirstLetter("xat", &length), -1);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(order.FirstLetter(""), -1);
  EXPECT_TRUE(AlphabetOrder("  ").empty());
  // Stored composed, between single blanks.
  EXPECT_EQ(AlphabetOrder::Normalized("  a   e\u0303  ŋ "), "a \u1EBD ŋ");
}

}  // namespace
}  // namespace lf
