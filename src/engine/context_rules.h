#pragma once
// Sound changes written with categories and environments, in a rule list whose first line is "@context":
//
//   V=a e i o u          a category: a capital A to Z, "=", members between blanks, or one letter each
//   S=p t k              when written without blanks; a later definition holds for the rules after it
//   Z=b d g
//   k>g/V_V              source > target / environment(s) // exception(s)
//   S>Z/V_V              a category in the target takes the member at the place the source's matched
//   h>/#_                an empty target or the null symbol deletes; no operator deletes too
//   s>0/_#, _C // i_     environments and exceptions separated by ","; "#" first or last: the word's edge
//   n>m/_(V)p            a part in parentheses may be there or not
//   k>50%>g/V_V          a chance, drawn once per word and rule
//
// Letters are the transformer's letter codes (a grapheme cluster each). A rule scans the word from its
// first letter; where its source matches (each category's longest matching member), an environment holds
// and no exception does, all on the word as it was before the rule, the match is replaced and the scan goes
// on after it; otherwise it moves one letter on.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

class RandomSource;

inline constexpr std::string_view kContextSwitch = "@context";

// The four marks of a rule list, in either notation.
struct TransformSymbols {
  char32_t nullSymbol = U'0';
  char32_t boundary = U'#';
  char32_t op = U'>';
  char32_t phaseMarker = U'/';
};

// The chance in percent of a rule's middle part ("50", "50%"): a part that is no number means "sometimes"
// (50); a written 0 means never.
double ChancePercent(std::string middle);

// A rule list in the notation, compiled once for many words.
class ContextRuleList {
 public:
  using Letters = std::u32string;
  // Splits a text into letter codes, as the transformer encodes words.
  using Encoder = std::function<Letters(std::string_view text)>;
  // Whether a letter code attaches to the letter before it (a mark alone).
  using JoinTest = std::function<bool(char32_t code)>;
  // The rule lines as the list holds them, its first line (after empty ones) "@context". linesAbove: the
  // lines the user sees above the first of them, which the numbers of the lines in errors and traces count.
  ContextRuleList(const std::vector<std::string>& lines, const TransformSymbols& symbols, const Encoder& encode,
                  const JoinTest& joins, int linesAbove = 0);

  // Empty, or what is wrong and on which line; a list with an error changes no word.
  const std::string& Error() const { return error_; }

  // Applies the rules to the word's letters. recompose finds a word's letters anew after a rule put a mark in
  // alone; trace, when given, hears each rule that changed the word: its line number (from 1, after
  // linesAbove) and the letters after it.
  void Apply(Letters& word, RandomSource& random, const std::function<void(Letters&)>& recompose,
             const std::function<void(int line, const Letters& word)>* trace = nullptr) const;

 private:
  struct Category {
    std::vector<Letters> members;      // as written
    std::vector<std::size_t> longest;  // the members' places, the longest first
    std::uint64_t firstBits = 0;       // of the members' first letters
    std::uint64_t lastBits = 0;        // of their last letters
    bool singleLetters = true;         // every member is one letter: matched without trying lengths
  };
  enum class Kind : std::uint8_t { Letter, Category, Boundary };
  struct Element {
    Kind kind = Kind::Letter;
    char32_t letter = 0;
    std::size_t category = 0;  // into categories_
  };
  using Sequence = std::vector<Element>;
  // One way an environment can be read, its optional parts decided: the letters before and after the match.
  struct Environment {
    Sequence left;
    Sequence right;
    bool simple = false;  // one letter for each element (no category of longer members): no backtracking
  };
  struct Rule {
    int line = 0;
    bool phaseMarker = false;
    bool byChance = false;
    double percent = 0;
    Sequence source;
    Sequence target;                    // a category here takes the member its partner in the source matched
    std::vector<std::size_t> partners;  // for each target category, the place of its partner among the source's
    std::vector<Environment> environments;  // none: anywhere
    std::vector<Environment> exceptions;
    std::uint64_t sourceLetterBits = 0;  // of the source's plain letters: a word lacking one is not searched
    std::uint64_t firstLetterBits = 0;   // of every letter the source can begin with
    bool targetJoins = false;            // the target may put in a mark alone
    bool oneLetter = false;              // the source is one plain letter, the commonest
  };

  // What reading the lines takes and the compiled list does not keep: the encoder and the join test may
  // refer to their caller, whom a copy of the list can outlive.
  struct Reading {
    const Encoder& encode;
    const JoinTest& joins;
    // The category each capital names, as the rules read so far see them.
    std::vector<std::optional<std::size_t>> named = std::vector<std::optional<std::size_t>>(26);
  };

  bool Fail(int line, const std::string& what);
  bool ParseRule(int line, std::string_view text, const Reading& reading, Rule& rule);
  bool ParseSequence(int line, std::string_view text, const Reading& reading, bool environment,
                     std::vector<Sequence>& ways);
  bool ParseEnvironments(int line, std::string_view text, const Reading& reading,
                         std::vector<Environment>& environments);

  // Where the source, matched from at, ends; the members its categories matched go to chosen.
  std::optional<std::size_t> MatchSource(const Rule& rule, const Letters& word, std::size_t at,
                                         std::vector<std::size_t>& chosen) const;
  bool MatchBefore(const Sequence& left, std::size_t count, const Letters& word, std::size_t end) const;
  bool MatchAfter(const Sequence& right, std::size_t from, const Letters& word, std::size_t at) const;
  bool IsMember(const Category& category, char32_t letter) const;
  bool Holds(const std::vector<Environment>& environments, const Letters& word, std::size_t begin,
             std::size_t end) const;

  TransformSymbols symbols_;
  std::vector<Category> categories_;
  std::vector<Rule> rules_;
  std::string error_;
};

// True when the list's first line that is not empty is "@context".
bool UsesContextNotation(const std::vector<std::string>& lines);

}  // namespace lf
