/*
 * Builds the chart of phonetic symbols from tables and turns a click on a symbol into a text edit.
 * The section builders run once, on the first call of IpaChart, and everything else works on that
 * one chart: FindIpaSymbol searches it, and the form's recent row holds pointers into it. Click
 * updates the recent row and has Place work out the edit, which the caller must apply to the text.
 * Save writes the recent symbols as texts, and Load finds them in the chart again.
 */
#include "shell/ipa_chart.h"

#include <algorithm>
#include <array>

#include "document/program_state.h"
#include "util/letters.h"
#include "util/settings.h"
#include "util/text_util.h"

namespace lf {

namespace {

// The pulmonic consonants: a row per manner, a cell per place, its voiceless symbol before its voiced one
// (a cell with one symbol names which).
const std::array<const char*, 11> kPlaces = {"bilabial", "labiodental", "dental",  "alveolar",   "postalveolar", "retroflex",
                                             "palatal",  "velar",       "uvular",  "pharyngeal", "glottal"};
// Both arrays are indexed like kPlaces, so index 3 is the alveolar cell, t and d for the plosives.
// A cell without a symbol is "" or, in a row given as {}, a null pointer.
struct MannerRow {
  const char* manner;  // as the rows' heading says it
  const char* noun;    // as a symbol's name says it
  std::array<const char*, 11> voiceless, voiced;
};
const MannerRow kManners[] = {
    {"Plosive", "plosive",
     {"p", "", "", "t", "", "ʈ", "c", "k", "q", "", "ʔ"}, {"b", "", "", "d", "", "ɖ", "ɟ", "ɡ", "ɢ", "", ""}},
    {"Nasal", "nasal", {}, {"m", "ɱ", "", "n", "", "ɳ", "ɲ", "ŋ", "ɴ", "", ""}},
    {"Trill", "trill", {}, {"ʙ", "", "", "r", "", "", "", "", "ʀ", "", ""}},
    {"Tap or flap", "flap", {}, {"", "ⱱ", "", "ɾ", "", "ɽ", "", "", "", "", ""}},
    {"Fricative", "fricative",
     {"ɸ", "f", "θ", "s", "ʃ", "ʂ", "ç", "x", "χ", "ħ", "h"}, {"β", "v", "ð", "z", "ʒ", "ʐ", "ʝ", "ɣ", "ʁ", "ʕ", "ɦ"}},
    {"Lateral fricative", "lateral fricative", {"", "", "", "ɬ", "", "", "", "", "", "", ""},
     {"", "", "", "ɮ", "", "", "", "", "", "", ""}},
    {"Approximant", "approximant", {}, {"", "ʋ", "", "ɹ", "", "ɻ", "j", "ɰ", "", "", ""}},
    {"Lateral approximant", "lateral approximant", {}, {"", "", "", "l", "", "ɭ", "ʎ", "ʟ", "", "", ""}},
};

// Names are put together from voicing, place and manner: the first cell of the first row gives
// "voiceless bilabial plosive" for p on side 0 and "voiced bilabial plosive" for b on side 1.
IpaSection PulmonicConsonants() {
  IpaSection section{"Pulmonic consonants", {}, {}, {}};
  for (const char* place : kPlaces) {
    std::string heading = place;
    // This arithmetic needs a first letter from a to z, as every entry of kPlaces has. Only the
    // copy is capitalized, because the symbols' names use the small form.
    heading[0] = static_cast<char>(heading[0] - 'a' + 'A');
    section.columns.push_back(heading);
  }
  // Counts along with the headings pushed to section.rows, so that a symbol's row is the index of
  // its heading.
  int row = 0;
  for (const MannerRow& manner : kManners) {
    section.rows.emplace_back(manner.manner);
    for (int col = 0; col < static_cast<int>(kPlaces.size()); ++col) {
      const auto k = static_cast<std::size_t>(col);
      // The alveolar one of the row is a tap; the others flap.
      const std::string noun = std::string(manner.noun) == "flap" && col == 3 ? "tap" : manner.noun;
      const std::string place = kPlaces[k];
      // The pointer is tested before it is read, since rows given as {} hold null pointers.
      if (manner.voiceless[k] && *manner.voiceless[k])
        section.symbols.push_back({manner.voiceless[k], "voiceless " + place + " " + noun, row, col});
      if (manner.voiced[k] && *manner.voiced[k])
        section.symbols.push_back({manner.voiced[k], "voiced " + place + " " + noun, row, col, 1});
    }
    ++row;
  }
  // A glottal stop is no more voiceless than voiced.
  for (IpaSymbol& symbol : section.symbols)
    if (symbol.text == "ʔ") symbol.name = "glottal stop";
  return section;
}

// A section of rows by kind, each row its symbols with their names.
struct KindRow {
  const char* kind;
  // Text first, then name; the position in the list becomes the column.
  std::vector<std::pair<const char*, const char*>> symbols;
};
// Columns get no headings and side stays 0. Numbering starts at 0 again in each row, so the second
// click symbol stands at row 0, column 1.
IpaSection Rows(const char* title, const std::vector<KindRow>& kinds) {
  IpaSection section{title, {}, {}, {}};
  int row = 0;
  for (const KindRow& kind : kinds) {
    section.rows.emplace_back(kind.kind);
    int col = 0;
    for (const auto& [text, name] : kind.symbols) section.symbols.push_back({text, name, row, col++});
    ++row;
  }
  return section;
}

// An ejective such as pʼ is one symbol of two characters, which a click inserts together. No text
// here or in the other sections may contain a blank, because the settings list is split at blanks.
IpaSection OtherConsonants() {
  return Rows("Other consonants",
              {{"Clicks",
                {{"ʘ", "bilabial click"}, {"ǀ", "dental click"}, {"ǃ", "postalveolar click"},
                 {"ǂ", "palatoalveolar click"}, {"ǁ", "alveolar lateral click"}}},
               {"Voiced implosives",
                {{"ɓ", "voiced bilabial implosive"}, {"ɗ", "voiced alveolar implosive"}, {"ʄ", "voiced palatal implosive"},
                 {"ɠ", "voiced velar implosive"}, {"ʛ", "voiced uvular implosive"}}},
               {"Ejectives",
                {{"ʼ", "ejective"}, {"pʼ", "bilabial ejective"}, {"tʼ", "alveolar ejective"}, {"kʼ", "velar ejective"},
                 {"sʼ", "alveolar fricative ejective"}}},
               {"Other symbols",
                {{"ʍ", "voiceless labial-velar fricative"}, {"w", "voiced labial-velar approximant"},
                 {"ɥ", "voiced labial-palatal approximant"}, {"ʜ", "voiceless epiglottal fricative"},
                 {"ʢ", "voiced epiglottal fricative"}, {"ʡ", "epiglottal plosive"},
                 {"ɕ", "voiceless alveolo-palatal fricative"}, {"ʑ", "voiced alveolo-palatal fricative"},
                 {"ɺ", "voiced alveolar lateral flap"}, {"ɧ", "simultaneous voiceless postalveolar and velar fricative"}}}});
}

// The row and col numbers below are indexes into these two heading lists, so a heading added or
// moved means renumbering the vowels. Near-front and near-back vowels share the Front and Back
// columns.
IpaSection Vowels() {
  IpaSection section{"Vowels",
                     {"Close", "Near-close", "Close-mid", "Mid", "Open-mid", "Near-open", "Open"},
                     {"Front", "Central", "Back"},
                     {}};
  const struct {
    const char* text;
    const char* name;
    int row, col;
  } vowels[] = {
      {"i", "close front unrounded vowel", 0, 0},      {"y", "close front rounded vowel", 0, 0},
      {"ɨ", "close central unrounded vowel", 0, 1},    {"ʉ", "close central rounded vowel", 0, 1},
      {"ɯ", "close back unrounded vowel", 0, 2},       {"u", "close back rounded vowel", 0, 2},
      {"ɪ", "near-close near-front unrounded vowel", 1, 0}, {"ʏ", "near-close near-front rounded vowel", 1, 0},
      {"ʊ", "near-close near-back rounded vowel", 1, 2},
      {"e", "close-mid front unrounded vowel", 2, 0},  {"ø", "close-mid front rounded vowel", 2, 0},
      {"ɘ", "close-mid central unrounded vowel", 2, 1}, {"ɵ", "close-mid central rounded vowel", 2, 1},
      {"ɤ", "close-mid back unrounded vowel", 2, 2},   {"o", "close-mid back rounded vowel", 2, 2},
      {"ə", "mid central vowel", 3, 1},
      {"ɛ", "open-mid front unrounded vowel", 4, 0},   {"œ", "open-mid front rounded vowel", 4, 0},
      {"ɜ", "open-mid central unrounded vowel", 4, 1}, {"ɞ", "open-mid central rounded vowel", 4, 1},
      {"ʌ", "open-mid back unrounded vowel", 4, 2},    {"ɔ", "open-mid back rounded vowel", 4, 2},
      {"æ", "near-open front unrounded vowel", 5, 0},  {"ɐ", "near-open central vowel", 5, 1},
      {"a", "open front unrounded vowel", 6, 0},       {"ɶ", "open front rounded vowel", 6, 0},
      {"ɑ", "open back unrounded vowel", 6, 2},        {"ɒ", "open back rounded vowel", 6, 2},
  };
  for (const auto& vowel : vowels) {
    // The blank before "rounded" matters, since "unrounded" contains the word too. The mid central
    // vowel names neither and gets side 0, while ʊ, alone in its cell, still gets side 1.
    const bool rounded = std::string_view(vowel.name).find(" rounded") != std::string_view::npos;
    section.symbols.push_back({vowel.text, vowel.name, vowel.row, vowel.col, rounded ? 1 : 0});
  }
  return section;
}

// The combining marks are written as escapes because, typed plainly, each would be drawn on the
// quote before it. The raised letters and the rhoticity hook are characters that stand by
// themselves.
IpaSection Diacritics() {
  return Rows("Diacritics",
              {{"Phonation",
                {{"\u0325", "voiceless"}, {"\u032C", "voiced"}, {"ʰ", "aspirated"}, {"\u0324", "breathy voiced"},
                 {"\u0330", "creaky voiced"}}},
               {"Rounding and place",
                {{"\u0339", "more rounded"}, {"\u031C", "less rounded"}, {"\u031F", "advanced"}, {"\u0320", "retracted"},
                 {"\u0308", "centralized"}, {"\u033D", "mid-centralized"}, {"\u031D", "raised"}, {"\u031E", "lowered"},
                 {"\u0318", "advanced tongue root"}, {"\u0319", "retracted tongue root"}}},
               {"Syllabicity and colour",
                {{"\u0329", "syllabic"}, {"\u032F", "non-syllabic"}, {"˞", "rhoticity"}, {"\u0303", "nasalized"}}},
               {"Articulation",
                {{"\u033C", "linguolabial"}, {"\u032A", "dental"}, {"\u033A", "apical"}, {"\u033B", "laminal"},
                 {"ʷ", "labialized"}, {"ʲ", "palatalized"}, {"ˠ", "velarized"}, {"ˤ", "pharyngealized"},
                 {"\u0334", "velarized or pharyngealized"}}},
               {"Release", {{"ⁿ", "nasal release"}, {"ˡ", "lateral release"}, {"\u031A", "no audible release"}}}});
}

// The bar and the full stop are the plain keyboard characters. The dental click looks like the bar
// but is another character, so a search by text keeps the two apart.
IpaSection Suprasegmentals() {
  return Rows("Suprasegmentals and tie bars",
              {{"Stress and length",
                {{"ˈ", "primary stress"}, {"ˌ", "secondary stress"}, {"ː", "long"}, {"ˑ", "half-long"},
                 {"\u0306", "extra-short"}}},
               {"Breaks",
                {{"|", "minor (foot) group"}, {"‖", "major (intonation) group"}, {".", "syllable break"},
                 {"‿", "linking (absence of a break)"}}},
               {"Tone letters",
                {{"˥", "extra high tone"}, {"˦", "high tone"}, {"˧", "mid tone"}, {"˨", "low tone"}, {"˩", "extra low tone"},
                 {"ꜛ", "upstep"}, {"ꜜ", "downstep"}}},
               {"Tone marks",
                {{"\u030B", "extra high tone mark"}, {"\u0301", "high tone mark"}, {"\u0304", "mid tone mark"},
                 {"\u0300", "low tone mark"}, {"\u030F", "extra low tone mark"}, {"\u030C", "rising tone mark"},
                 {"\u0302", "falling tone mark"}}},
               {"Tie bars", {{"\u0361", "tie bar above"}, {"\u035C", "tie bar below"}}}});
}

}  // namespace

// The vector is constant and lives until the program ends, so pointers to its symbols stay valid;
// the recent row depends on that.
const std::vector<IpaSection>& IpaChart() {
  static const std::vector<IpaSection> chart = {PulmonicConsonants(), OtherConsonants(), Vowels(), Diacritics(),
                                                Suprasegmentals()};
  return chart;
}

// The comparison is byte for byte with no normalizing, and the first match in section order wins.
const IpaSymbol* FindIpaSymbol(std::string_view text) {
  for (const IpaSection& section : IpaChart())
    for (const IpaSymbol& symbol : section.symbols)
      if (symbol.text == text) return &symbol;
  return nullptr;
}

bool IsAttachingMark(const IpaSymbol& symbol) { return IsMarksOnly(symbol.text); }

std::string IpaButtonText(const IpaSymbol& symbol) {
  // The circle is for display only: Place inserts symbol.text without it.
  return IsAttachingMark(symbol) ? "\u25CC" + symbol.text : symbol.text;
}

IpaInsertion IpaChartForm::Place(std::string_view text, std::size_t selStart, std::size_t selEnd,
                                 const IpaSymbol& symbol) {
  // The end is limited first, then the start to the end: in a text of 3 bytes, 5..9 becomes 3..3,
  // and a reversed 2..1 becomes 1..1.
  selEnd = std::min(selEnd, text.size());
  selStart = std::min(selStart, selEnd);
  // Offsets count bytes, not characters: ʃ over the a of "pat" (1..2) replaces one byte by two and
  // puts the caret at 3.
  IpaInsertion edit{selStart, selEnd, symbol.text, selStart + symbol.text.size()};
  if (!IsAttachingMark(symbol)) return edit;
  // Behind the letter that ends at the cursor or holds it, with the marks it has already: the mark never
  // stands alone at a selection's place or splits a letter.
  std::size_t at = 0;
  // The letters must be views into text itself, as their offsets come from subtracting the data
  // pointers. In "tan" with the cursor at 2, t and a start before it and n does not, so the mark
  // goes in at 2. With the cursor at 1, inside the two bytes of ʃ, it also goes in at 2, behind
  // the whole letter.
  for (std::string_view letter : SplitLetters(text)) {
    const auto start = static_cast<std::size_t>(letter.data() - text.data());
    if (start >= selEnd) break;
    at = start + letter.size();
  }
  // from equals to, so selected text is kept when a mark is added.
  return IpaInsertion{at, at, symbol.text, at + symbol.text.size()};
}

// The address of symbol is stored, so it must be an element of IpaChart(); a temporary copy would
// leave a dangling pointer in recent.
IpaInsertion IpaChartForm::Click(std::string_view text, std::size_t selStart, std::size_t selEnd,
                                 const IpaSymbol& symbol) {
  // Taking out the earlier entry first keeps a symbol from standing in the row twice, and a
  // repeated click just moves it to the front.
  recent.erase(std::remove(recent.begin(), recent.end(), &symbol), recent.end());
  recent.insert(recent.begin(), &symbol);
  // A seventeenth symbol pushes out the last, the one clicked longest ago.
  if (recent.size() > kIpaRecentCount) recent.resize(kIpaRecentCount);
  return Place(text, selStart, selEnd, symbol);
}

// Replaces the present row, so with nothing stored it ends up empty.
void IpaChartForm::Load(const ProgramState& state) {
  recent.clear();
  const std::string stored = GetIni(state.folders.config, state.SettingsFile, kIpaChartSection, kIpaRecentKey, "");
  for (const std::string& text : SplitList(stored, " ")) {
    const IpaSymbol* symbol = FindIpaSymbol(text);
    // Texts that are not in the chart, repeated ones and those beyond the limit are passed over,
    // so a settings file edited by hand still gives a valid row. The stored order is kept, latest
    // first.
    if (symbol && recent.size() < kIpaRecentCount && std::find(recent.begin(), recent.end(), symbol) == recent.end())
      recent.push_back(symbol);
  }
}

// Texts are stored rather than positions, so the list still fits after the chart's sections are
// rearranged.
void IpaChartForm::Save(const ProgramState& state) const {
  std::string stored;
  // A blank goes before each text but the first: p and ʃ give "p ʃ", and an empty row is stored as
  // an empty string.
  for (const IpaSymbol* symbol : recent) stored += (stored.empty() ? "" : " ") + symbol->text;
  WriteIni(state.folders.config, state.SettingsFile, kIpaChartSection, kIpaRecentKey, stored);
}

}  // namespace lf
