#pragma once
// The sound-change transformer: an ordered list of rules "source>target", "source>P%>target", deletions
// and phase markers, applied to one word wrapped in word-boundary symbols. The Transform operation
// (columns/transform_column.h) runs them down a column.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/context_rules.h"
#include "engine/engine_status.h"

namespace lf {

class RandomSource;

inline constexpr const char* kTransformTitle = "Transform";
inline constexpr const char* kTransformCanceled = "The Transform command has been canceled.";

// A rule list split at its operators once, for applying to many words. Applying it draws from the random
// source exactly as applying the rule lines one by one does. Rules count, pad, match and overwrite
// letters as the user sees them (a base character with its combining marks); a rule whose source is only
// combining marks takes those marks off every letter that carries them, and puts its target's marks in
// their place and the rest of its target after the letter. A list whose first line is "@context" is read
// in the notation of categories and environments instead (engine/context_rules.h).
class SoundChangeRules {
 public:
  // linesAbove: the lines the user sees above the first rule line (the empty ones trimmed off the list before
  // it was split), so that errors and traces name each line by the number it has for the user.
  SoundChangeRules(const std::vector<std::string>& ruleLines, const TransformSymbols& symbols, int linesAbove = 0);

  // Empty, or what is wrong with the list and on which line (only a list in the context notation can be
  // wrong); such a list changes no word.
  const std::string& Error() const;

  // Hears each rule that changed a word: its line number (from 1, after linesAbove) and the word after it.
  using Trace = std::function<void(int line, const std::string& word)>;
  // The transformed word, in NFC; nothing when no word boundary is left in the word after the last rule,
  // and then, in lostBoundaryAt when given, the rule line (from 0) that took the last one away (npos when
  // none can be named). lostBoundaryAt is left as it is when a word comes out.
  std::optional<std::string> Apply(std::string_view word, RandomSource& random, const Trace* trace = nullptr,
                                   std::size_t* lostBoundaryAt = nullptr) const;

 private:
  // A word is searched as a string of letter codes: a letter of one code point is that code point, a
  // longer one a code above the code points, given out as letters are first met.
  using Letters = std::u32string;
  // The codes of letters met in one word but in none of the rules.
  using WordLetters = std::vector<std::string>;

  struct Rule {
    bool phaseMarker = false;
    bool byChance = false;
    double percent = 0;
    Letters source;  // empty: the rule is ignored
    Letters target;  // padded with null symbols to at least the source's length
    bool targetHoldsNull = false;
    // A target letter that attaches to the letter before it (a mark alone): the word is composed anew.
    bool targetJoins = false;
    // The rule can take a word boundary away: its source holds one, or it changes letters' marks.
    bool mayTakeBoundary = false;
    // The bits of every letter of the source in a word's summary: a word whose summary lacks one of them
    // cannot hold the source, and is not searched.
    std::uint64_t sourceLetterBits = 0;
    // A rule whose source is only combining marks: those marks (decomposed), the target's leading marks
    // that replace them, and the target's letters that follow the changed letter.
    bool marksRule = false;
    std::u32string marks;
    std::u32string targetMarks;
    Letters targetLetters;
  };

  char32_t Intern(std::string_view letter);
  Letters InternAll(std::string_view text);
  char32_t CodeOf(std::string_view letter, WordLetters& extra) const;
  std::string TextOf(char32_t code, const WordLetters& extra) const;
  // Appends the codes of the text's letters.
  void Encode(std::string_view text, WordLetters& extra, Letters& letters) const;
  std::string Decode(std::u32string_view letters, const WordLetters& extra) const;
  bool ApplyMarksRule(const Rule& rule, Letters& word, WordLetters& extra) const;
  // The word between its first two boundaries, trimmed and in NFC; nothing without a boundary.
  std::optional<std::string> Result(std::u32string_view letters, const WordLetters& extra) const;
  // Letters as the user reads them: trimmed, decoded and in NFC.
  std::string Shown(std::u32string_view letters, const WordLetters& extra) const;
  std::string ApplyInContext(std::string_view word, RandomSource& random, const Trace* trace) const;

  std::vector<Rule> rules_;
  TransformSymbols symbols_;
  int linesAbove_ = 0;
  std::string symbolText_;  // the four symbols, each always a letter of its own
  std::vector<std::string> longLetters_;
  std::unordered_map<std::string, char32_t> longLetterCodes_;
  std::shared_ptr<const ContextRuleList> context_;
};

// One word through the rule lines (as SplitList gives them), in order. Nothing when no word boundary is
// left at the end, which the Transform operation reports as a failure.
std::optional<std::string> ApplyTransformations(std::string_view word, const std::vector<std::string>& ruleLines,
                                                char32_t nullSymbol, char32_t boundary, char32_t op,
                                                char32_t phaseMarker, RandomSource& random);

// What the Transform operation and its preview say when the rules leave a word without a boundary: the
// row, the word, and the rule line of ruleText (XFMITEMS) that took the last boundary away, counted as the
// user sees the lines (npos: no line named).
std::string LostBoundaryMessage(int row, const std::string& word, const std::string& ruleText, std::size_t ruleIndex);
// The empty lines above the first rule of ruleText: the rules are trimmed before they are split, so a rule's
// place in the list plus these is its line as the user sees it.
int EmptyLinesBeforeRules(std::string_view ruleText);

// The four marks of a record as characters; nothing when one of them is damaged.
std::optional<TransformSymbols> TransformSymbolsOf(const ColumnPropertyRecord& record);

}  // namespace lf
