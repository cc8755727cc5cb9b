#pragma once
// Word patterns and variables: the weighted-line syntax shared by pattern lists and member lists, its
// validation with the program's messages, the weighted draw, and the expansion of one pattern into a word.
//
// A line ending in "%" carries a weight: the run of digits and points just before the "%" (read up to a
// second point). Lines without a weight share what the weighted lines leave of 100.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/records.h"

namespace lf {

class RandomSource;

struct WeightedItem {
  std::string Text;
  double Weight = 0;  // percent; -1 while parsing marks a line without a weight
  // How far the exact running sum of the weights up to this item reaches, in steps of 2^-53 of 100%
  // (rounded down); ParseWeightedList sets it, and the draw compares it with the random number.
  std::uint64_t Reach = 0;
};

// In the order of the lines; index 0 is the first line.
using WeightedList = std::vector<WeightedItem>;

// The six variables' letters as code points, variable 0 first. A variable without a letter holds a
// carriage return, and the dialog's blank entry "[": neither can be named by a pattern.
using LetterTable = std::u32string;

inline constexpr int kVariableCount = 6;
using VariableLists = std::array<WeightedList, kVariableCount>;

inline constexpr const char* kWeightsExceedMessage =
    "The sum of the assigned weights exceeds 100%.  You will need to reduce the weights.";

// TrimText, then the lines between CR LF, each trimmed; never empty.
std::vector<std::string> PrepareList(std::string_view text);

// One item per line. errorText is empty when the list is valid, else the first message that arose;
// items after the point where parsing stopped stay empty with weight 0.
void ParseWeightedList(const std::vector<std::string>& lines, WeightedList& items, std::string& errorText);

// The numeric value of a letter code: the number at the start of the text, rounded; an empty code (a
// record made from a template) counts as "-1", no letter.
int LetterCodeValue(std::string_view letterCode);
// The letter a code stands for (code 65 + value); a carriage return for -1; nothing for a damaged code.
std::optional<char32_t> LetterOfCode(std::string_view letterCode);

// False when a letter code is damaged (its character does not exist).
bool BuildLetterTable(const ColumnPropertyRecord& record, LetterTable& table);

// One item's text, drawn by weight from the program's random source.
const std::string& PickWeighted(const WeightedList& items, RandomSource& random);
// The item a random number u (0 <= u < 1, read to 53 binary places) lands on: the first whose exact
// running sum of weights reaches r = (1 - u) x 100, else the last.
const std::string& PickWeightedAt(const WeightedList& items, double u);

// A weighted list made ready for many draws: the reaches side by side, and a guide from the leading bits of
// the draw to the first item that can reach it. A draw then looks at one or two items on average, however
// long the list, and lands on the item PickWeightedAt gives for the same number.
class WeightedDraw {
 public:
  WeightedDraw() = default;
  explicit WeightedDraw(const WeightedList& items);
  // The index of the item a random number lands on (bits as RandomSource::Bits gives them, u x 2^53); 0 for
  // an empty list.
  std::size_t IndexAt(std::uint64_t bits) const {
    if (reach_.empty()) return 0;
    const std::uint64_t r = (std::uint64_t{1} << 53) - bits;  // from 1 to 2^53, as PickWeightedAt reads it
    std::size_t i = guide_[(r - 1) >> shift_];
    const std::size_t last = reach_.size() - 1;
    while (i < last && reach_[i] < r) ++i;
    return i;
  }

 private:
  std::vector<std::uint64_t> reach_;
  std::vector<std::uint32_t> guide_;
  int shift_ = 0;
};

// The patterns and the six variables made ready for drawing many words: each pattern split once into runs
// of text and variable slots, each list given its WeightedDraw, the members kept side by side. A word drawn
// here is the word ExpandPattern of PickWeighted(patterns) gives, random number for random number.
class WordDrawer {
 public:
  WordDrawer(const WeightedList& patterns, const LetterTable& letterTable, const VariableLists& variables);
  // One word into word, which is cleared first.
  void Draw(std::string& word, RandomSource& random) const;

 private:
  struct Piece {
    std::uint32_t begin = 0;  // into text_
    std::uint32_t size = 0;
    bool joins = false;  // begins with a character that attaches to the one before it
  };
  struct Step {
    int variable = -1;  // the variable drawn, or -1 for the text piece
    Piece text;
    bool composeAlways = false;  // marks that followed a variable's capital
    bool joinsInside = false;    // a later character of the piece attaches to the one before it
  };
  struct Choices {
    WeightedDraw draw;
    std::vector<Piece> pieces;
  };
  Piece Keep(std::string_view text);
  void AddText(std::vector<Step>& steps, std::string_view text, bool composeAlways);

  std::string text_;
  Choices patterns_;
  std::vector<std::vector<Step>> patternSteps_;
  std::array<Choices, kVariableCount> variables_;
};

// One word: every capital A to Z that names a variable draws one of its members, every other character
// stands for itself.
std::string ExpandPattern(std::string_view pattern, const LetterTable& letterTable,
                          const VariableLists& variables, RandomSource& random);
// The same, appended to word.
void AppendExpansion(std::string& word, std::string_view pattern, const LetterTable& letterTable,
                     const VariableLists& variables, RandomSource& random);

}  // namespace lf
