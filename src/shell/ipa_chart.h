#pragma once
// frmIpaChart: the symbols of the International Phonetic Alphabet to click into the text box or cell being
// edited. The chart is a set of sections, each a grid: the pulmonic consonants by manner (rows) and place
// (columns), voiceless before voiced in a cell; the vowels by height and backness, unrounded before rounded;
// the other consonants, the diacritics, the suprasegmentals and the tie bars in rows of their kinds. Every
// symbol has its name, as a screen reader says it ("voiceless postalveolar fricative").
//
// A click puts the symbol at the cursor, in place of a selection; a mark that attaches to a letter (a
// diacritic, a combining tone or length mark, a tie bar) goes behind the letter before the cursor instead,
// so it lands on a letter and never inside one. The last 16 symbols clicked stand in a row at the top,
// the latest first, and are kept in the settings.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

class ProgramState;

struct IpaSymbol {
  std::string text;
  std::string name;
  int row = 0, col = 0;  // its place in its section's grid
  int side = 0;          // in a table's cell: 0 left (voiceless, unrounded), 1 right (voiced, rounded)
};

struct IpaSection {
  std::string title;
  std::vector<std::string> rows;     // the rows' headings (manners, heights, kinds)
  std::vector<std::string> columns;  // the columns' headings (places, backness); empty for rows of a kind
  std::vector<IpaSymbol> symbols;
};

// The chart, section by section.
const std::vector<IpaSection>& IpaChart();
// The symbol of the chart with this text, or nullptr.
const IpaSymbol* FindIpaSymbol(std::string_view text);
// A mark that attaches to the letter before it: shown on a dotted circle, placed behind that letter.
bool IsAttachingMark(const IpaSymbol& symbol);
// The symbol as its button shows it: a mark on a dotted circle, so it can be seen.
std::string IpaButtonText(const IpaSymbol& symbol);

// What a click does to a text: the bytes from..to are replaced by text, and the cursor goes to caret.
struct IpaInsertion {
  std::size_t from = 0, to = 0;
  std::string text;
  std::size_t caret = 0;
};

// Where the settings keep the recent row.
inline constexpr const char* kIpaChartSection = "IPA Chart";
inline constexpr const char* kIpaRecentKey = "Recent";
inline constexpr std::size_t kIpaRecentCount = 16;

class IpaChartForm {
 public:
  std::string FormName() const { return "frmIpaChart"; }
  // The window's caption.
  static constexpr const char* kCaption = "IPA Chart";

  // The edit that puts symbol into text whose selection runs from selStart to selEnd (byte offsets, equal
  // for a bare cursor).
  static IpaInsertion Place(std::string_view text, std::size_t selStart, std::size_t selEnd, const IpaSymbol& symbol);

  // A click on a symbol: the edit, and the symbol first in the recent row.
  IpaInsertion Click(std::string_view text, std::size_t selStart, std::size_t selEnd, const IpaSymbol& symbol);

  // The recent row as the settings keep it (symbols of the chart only, between single blanks).
  void Load(const ProgramState& state);
  void Save(const ProgramState& state) const;

  // The last symbols clicked, the latest first, at most kIpaRecentCount.
  std::vector<const IpaSymbol*> recent;

};

}  // namespace lf
