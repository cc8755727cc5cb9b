/*
 * Tests the chart of phonetic symbols and the form that types them. The data tests walk IpaChart()
 * and check names, uniqueness and positions. The editing test asks Place what a click would change
 * in a text, with positions counted as byte offsets in UTF-8. The last test fills the row of
 * recent symbols through Click and takes it through the settings with Save and Load; that row
 * holds pointers to the chart's own symbols.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/ipa_chart.h"
#include "support/test_state.h"
#include "util/settings.h"

namespace lf {
namespace {

// A symbol that is not found fails the test but still gives back a valid reference, so the
// remaining cases run. The empty symbol is static because the reference outlives the call; as it
// lies outside the chart, no section will claim it.
const IpaSymbol& Symbol(const char* text) {
  const IpaSymbol* symbol = FindIpaSymbol(text);
  EXPECT_NE(symbol, nullptr) << text;
  static const IpaSymbol none;
  return symbol ? *symbol : none;
}

TEST(IpaChart, EverySymbolHasOneNameAndAPlaceInItsSection) {
  std::vector<std::string> titles;
  std::set<std::string> texts;
  for (const IpaSection& section : IpaChart()) {
    titles.push_back(section.title);
    for (const IpaSymbol& symbol : section.symbols) {
      SCOPED_TRACE(symbol.text);
      EXPECT_TRUE(texts.insert(symbol.text).second) << "listed twice";
      EXPECT_FALSE(symbol.name.empty());
      EXPECT_LT(symbol.row, static_cast<int>(section.rows.size()));
      // A section without column headings lays its symbols out in rows alone, so col has nothing
      // to be checked against.
      if (!section.columns.empty()) {
        EXPECT_LT(symbol.col, static_cast<int>(section.columns.size()));
      }
    }
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Pulmonic consonants", "Other consonants", "Vowels", "Diacritics",
                                              "Suprasegmentals and tie bars"}));
  EXPECT_EQ(IpaChart()[0].columns.size(), 11u);
  EXPECT_EQ(IpaChart()[0].rows.size(), 8u);
  EXPECT_GT(texts.size(), 150u);
}

TEST(IpaChart, SymbolsAreNamedAndPlacedAsTheAlphabetsChartHasThem) {
  const struct {
    const char* text;
    const char* name;
    const char* row;     // the heading of its row
    const char* column;  // of its column, "" in a section of rows
  } cases[] = {
      {"ʃ", "voiceless postalveolar fricative", "Fricative", "Postalveolar"},
      {"ʒ", "voiced postalveolar fricative", "Fricative", "Postalveolar"},
      {"ŋ", "voiced velar nasal", "Nasal", "Velar"},
      {"ɾ", "voiced alveolar tap", "Tap or flap", "Alveolar"},
      {"ɽ", "voiced retroflex flap", "Tap or flap", "Retroflex"},
      {"ɬ", "voiceless alveolar lateral fricative", "Lateral fricative", "Alveolar"},
      {"ʔ", "glottal stop", "Plosive", "Glottal"},
      {"ɡ", "voiced velar plosive", "Plosive", "Velar"},
      {"ǃ", "postalveolar click", "Clicks", ""},
      {"ɛ", "open-mid front unrounded vowel", "Open-mid", "Front"},
      {"ə", "mid central vowel", "Mid", "Central"},
      {"ʊ", "near-close near-back rounded vowel", "Near-close", "Back"},
      {"\u0303", "nasalized", "Syllabicity and colour", ""},
      {"ː", "long", "Stress and length", ""},
      {"\u0361", "tie bar above", "Tie bars", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const IpaSymbol& symbol = Symbol(c.text);
    EXPECT_EQ(symbol.name, c.name);
    for (const IpaSection& section : IpaChart()) {
      // Tells by address which section's array holds the symbol; its row and column are indexes
      // into the headings of that section and mean nothing in another.
      if (&symbol < section.symbols.data() || &symbol >= section.symbols.data() + section.symbols.size()) continue;
      EXPECT_EQ(section.rows[static_cast<std::size_t>(symbol.row)], c.row);
      EXPECT_EQ(section.columns.empty() ? "" : section.columns[static_cast<std::size_t>(symbol.col)], c.column);
    }
  }
  // In a cell the voiceless symbol comes before the voiced one; marks show on a dotted circle.
  EXPECT_LT(&Symbol("s"), &Symbol("z"));
  EXPECT_EQ(IpaButtonText(Symbol("\u0303")), "\u25CC\u0303");
  EXPECT_EQ(IpaButtonText(Symbol("ʃ")), "ʃ");
  EXPECT_FALSE(IsAttachingMark(Symbol("ʰ")));  // a letter of its own, typed where the cursor is
}

// Texts with the selection between [ and ] (a bare cursor as |), the symbol, and the text after the click with
// the cursor as |.
TEST(IpaChart, AClickPutsALetterAtTheCursorAndAMarkBehindTheLetterBeforeIt) {
  const struct {
    const char* name;
    const char* before;
    const char* symbol;
    const char* after;
  } cases[] = {
      {"a letter at the cursor", "t|a", "ʃ", "tʃ|a"},
      {"a letter at the end", "ta|", "ʃ", "taʃ|"},
      {"a letter in place of the selection", "t[ab]s", "ʃ", "tʃ|s"},
      {"a mark on the letter before the cursor", "lɛ|s", "\u0303", "lɛ\u0303|s"},
      {"a mark with the letter's own marks", "lɛ\u0303|s", "\u0329", "lɛ\u0303\u0329|s"},
      {"a mark behind a selection, which it leaves", "[ab]c", "\u0303", "ab\u0303|c"},
      {"a tie bar between two letters", "t|s", "\u0361", "t\u0361|s"},
      {"a mark with nothing before it", "|a", "\u0303", "\u0303|a"},
      {"a modifier letter at the cursor", "t|a", "ʰ", "tʰ|a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.before;
    std::size_t start, end;
    // A bare cursor is an empty selection, so start and end are equal.
    if (const std::size_t bar = text.find('|'); bar != std::string::npos) {
      text.erase(bar, 1);
      start = end = bar;
    } else {
      // The opening bracket goes first, so that the closing one is then found at its offset in the
      // bare text: t[ab]s becomes tabs with 1 and 3.
      start = text.find('[');
      text.erase(start, 1);
      end = text.find(']');
      text.erase(end, 1);
    }
    const IpaInsertion edit = IpaChartForm::Place(text, start, end, Symbol(c.symbol));
    std::string result = text.replace(edit.from, edit.to - edit.from, edit.text);
    // The caret counts in the edited text. In lɛ|s the letter ɛ takes two bytes and so does the
    // tilde: put in at 3, it leaves the caret at 5.
    result.insert(edit.caret, "|");
    EXPECT_EQ(result, c.after);
  }
  // A mark whose cursor stands inside a letter (between its base and its marks) goes behind the whole letter.
  const std::string nasal = "ɛ\u0303s";
  // ɛ takes bytes 0 and 1 and its tilde bytes 2 and 3, so offset 2 parts them and the new mark
  // goes in at 4.
  const IpaInsertion inside = IpaChartForm::Place(nasal, 2, 2, Symbol("\u0329"));
  EXPECT_EQ(inside.from, 4u);
  // A cursor past the end is at the end.
  EXPECT_EQ(IpaChartForm::Place("ab", 9, 9, Symbol("ʃ")).from, 2u);
}

std::vector<std::string> Recent(const IpaChartForm& form) {
  std::vector<std::string> texts;
  for (const IpaSymbol* symbol : form.recent) texts.push_back(symbol->text);
  return texts;
}

TEST(IpaChart, TheRecentRowKeepsTheLast16SymbolsLatestFirstAndSurvivesTheRun) {
  IpaChartForm form;
  const std::vector<IpaSymbol>& consonants = IpaChart()[0].symbols;
  // 17 different symbols for 16 places, so the oldest, consonants[0], drops off the end.
  for (std::size_t i = 0; i < 17; ++i) form.Click("", 0, 0, consonants[i]);
  ASSERT_EQ(form.recent.size(), 16u);
  EXPECT_EQ(form.recent.front(), &consonants[16]);
  EXPECT_EQ(form.recent.back(), &consonants[1]);  // the first one clicked has gone
  form.Click("", 0, 0, consonants[5]);  // clicked again: to the front, once
  EXPECT_EQ(form.recent.front(), &consonants[5]);
  EXPECT_EQ(form.recent.size(), 16u);
  // 16 different addresses in 16 places mean that the repeated click moved its symbol instead of
  // adding it again.
  EXPECT_EQ(std::set<const IpaSymbol*>(form.recent.begin(), form.recent.end()).size(), 16u);

  TestState t;
  form.Save(t.state);
  IpaChartForm again;
  again.Load(t.state);
  EXPECT_EQ(Recent(again), Recent(form));
  // What the settings hold beyond the chart's symbols, twice or past 16 is left out.
  WriteIni(t.state.folders.config, t.state.SettingsFile, kIpaChartSection, kIpaRecentKey,
           "ʃ xyz ʃ \u0303  ŋ p b t d ʈ ɖ c ɟ k ɡ q ɢ ʔ m ɱ n");
  // Loading replaces the row the form already held. In the stored text xyz, the second ʃ and the
  // extra blank give nothing, which leaves 19 symbols; m, ɱ and n come after the 16th and are cut.
  again.Load(t.state);
  EXPECT_EQ(Recent(again), (std::vector<std::string>{"ʃ", "\u0303", "ŋ", "p", "b", "t", "d", "ʈ", "ɖ", "c", "ɟ", "k",
                                                     "ɡ", "q", "ɢ", "ʔ"}));
}

}  // namespace
}  // namespace lf
