/*
 * Checks how UTF-8 text is cut into letters as a reader counts them, a base together with its
 * combining marks. Tables of text and expected pieces drive the splitter, and single calls cover
 * the helpers that tell marks from bases and decompose characters. A sweep over pairs of low
 * characters then compares utf8proc's composition with the unchanged text.
 */
#include <gtest/gtest.h>

#include <utf8proc.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "util/letters.h"
#include "util/text_util.h"

namespace lf {
namespace {

TEST(SplitLetters, ABaseWithTheMarksThatFollowIt) {
  const struct {
    const char* name;
    std::string text;
    std::string alone;
    std::vector<std::string> letters;
  } cases[] = {
      {"ASCII", "kat", "", {"k", "a", "t"}},
      {"a precomposed letter", "p\u00E3", "", {"p", "\u00E3"}},
      {"a letter Unicode has no precomposed form for", "p\u025B\u0303n", "", {"p", "\u025B\u0303", "n"}},
      {"two marks on one letter", "\u0254\u0301\u0303a", "", {"\u0254\u0301\u0303", "a"}},
      {"a mark at the start stands alone", "\u0303a", "", {"\u0303", "a"}},
      {"a symbol listed alone keeps its mark apart", "#\u0303a#", "#", {"#", "\u0303", "a", "#"}},
      {"the same symbol not listed takes the mark", "#\u0303a", "", {"#\u0303", "a"}},
      {"CR LF is one", "a\r\nb", "", {"a", "\r\n", "b"}},
      {"Hangul jamo make one syllable", "\u1100\u1161\u11A8", "", {"\u1100\u1161\u11A8"}},
      {"empty", "", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto letters = SplitLetters(c.text, c.alone);
    EXPECT_EQ(std::vector<std::string>(letters.begin(), letters.end()), c.letters);
  }
}

TEST(SplitLetters, FirstLettersNeverCutAMarkOff) {
  // The count is in letters, not code points: two letters here take four code points. A count past
  // the end gives the whole text.
  EXPECT_EQ(FirstLetters("\u025B\u0303\u0254\u0301x", 2), "\u025B\u0303\u0254\u0301");
  EXPECT_EQ(FirstLetters("\u025B\u0303", 1), "\u025B\u0303");
  EXPECT_EQ(FirstLetters("abc", 5), "abc");
  EXPECT_EQ(FirstLetters("abc", 0), "");
}

TEST(CombiningMarks, WhatAttachesToTheLetterBefore) {
  EXPECT_TRUE(IsMarksOnly("\u0303"));
  EXPECT_TRUE(IsMarksOnly("\u0303\u0301"));
  EXPECT_FALSE(IsMarksOnly("a\u0303"));
  EXPECT_FALSE(IsMarksOnly("\u0303a"));
  EXPECT_FALSE(IsMarksOnly(""));
  // What matters here is how the text begins, so an accent followed by x joins, while IsMarksOnly
  // refuses a mark with a letter after it.
  for (const char* joins : {"\u0303", "\u0301x", "\u1161", "\u09BE"}) EXPECT_TRUE(JoinsPrevious(joins)) << joins;
  for (const char* stands : {"a", "\u014B", "\u03B8", "\u00E3", "#", ""}) EXPECT_FALSE(JoinsPrevious(stands)) << stands;
  EXPECT_EQ(Decompose(U'\u00E3'), std::u32string(U"a\u0303"));
  EXPECT_EQ(Decompose(U'\u1E7C'), std::u32string(U"V\u0303"));
  EXPECT_EQ(Decompose(U'k'), std::u32string(U"k"));
  EXPECT_EQ(Nfd("\u00E3\u0301"), std::u32string(U"a\u0303\u0301"));
}

// Nfc returns a text of characters below U+0300 as it is; composition must agree for every pair of them.
TEST(CombiningMarks, CompositionLeavesEveryCharacterBelowTheDiacriticsAsItIs) {
  int changed = 0;
  for (char32_t a = 1; a < 0x300; ++a) {
    // Each seventh a meets all 767 values of b, the others 21 values spaced 37 apart, which keeps
    // the sweep short.
    for (char32_t b = 1; b < 0x300; b += (a % 7 == 0 ? 1 : 37)) {
      const std::string pair = FromCodePoints(std::u32string{a, b});
      // utf8proc reads up to a NUL, hence both loops start at 1. It returns memory from malloc, or
      // null on failure, which counts as a change.
      char* composed = reinterpret_cast<char*>(utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(pair.c_str())));
      if (composed == nullptr || pair != composed) ++changed;
      std::free(composed);
    }
  }
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(Nfc("a\u0303"), "\u00E3");
  EXPECT_EQ(Nfc("p\u00E3\u0283"), "p\u00E3\u0283");
}

}  // namespace
}  // namespace lf
