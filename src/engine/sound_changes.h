#pragma once
// The sound-change transformer: an ordered list of rules "source>target", "source>P%>target", deletions
// and phase markers, applied to one word wrapped in word-boundary symbols, and the Transform operation
// that runs them down a column.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_status.h"

namespace lf {

class ProgramState;
class RandomSource;

struct TransformSymbols {
  char32_t nullSymbol = U'0';
  char32_t boundary = U'#';
  char32_t op = U'>';
  char32_t phaseMarker = U'/';
};

// A rule list split at its operators once, for applying to many words. Applying it draws from the random
// source exactly as applying the rule lines one by one does.
class SoundChangeRules {
 public:
  SoundChangeRules(const std::vector<std::string>& ruleLines, const TransformSymbols& symbols);

  // The transformed word; nothing when no word boundary is left in the word after the last rule.
  std::optional<std::string> Apply(std::string_view word, RandomSource& random) const;

 private:
  struct Rule {
    bool phaseMarker = false;
    bool byChance = false;
    double percent = 0;
    std::u32string source;  // empty: the rule is ignored
    std::u32string target;  // padded with null symbols to at least the source's length
    bool targetHoldsNull = false;
    std::uint64_t firstCharacterBit = 0;
  };
  std::vector<Rule> rules_;
  TransformSymbols symbols_;
};

// One word through the rule lines (as SplitList gives them), in order. Nothing when no word boundary is
// left at the end, which the Transform operation reports as a failure.
std::optional<std::string> ApplyTransformations(std::string_view word, const std::vector<std::string>& ruleLines,
                                                char32_t nullSymbol, char32_t boundary, char32_t op,
                                                char32_t phaseMarker, RandomSource& random);

// The four marks of a record as characters; nothing when one of them is damaged.
std::optional<TransformSymbols> TransformSymbolsOf(const ColumnPropertyRecord& record);

// The Transform operation: the active sheet's current column becomes the record's rules applied to the
// source column XFMSOURCE, row by row, until 21 rows in a row are empty in both.
OperationStatus TransformColumn(ProgramState& state, const ColumnPropertyRecord& record);

}  // namespace lf
