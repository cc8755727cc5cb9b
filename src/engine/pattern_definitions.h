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

// One word: every capital A to Z that names a variable draws one of its members, every other character
// stands for itself.
std::string ExpandPattern(std::string_view pattern, const LetterTable& letterTable,
                          const VariableLists& variables, RandomSource& random);
// The same, appended to word.
void AppendExpansion(std::string& word, std::string_view pattern, const LetterTable& letterTable,
                     const VariableLists& variables, RandomSource& random);

}  // namespace lf
