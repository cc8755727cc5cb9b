/*
 * Parses rule lines in context notation into categories and rules, then applies the rules to a
 * word held as code points. The constructor reads the lines from top to bottom; ParseRule splits a
 * rule into its pieces, and ParseSequence spreads optional parts out into plain sequences, so that
 * matching never meets a parenthesis. Apply runs the rules in line order, each on the result of
 * the one before, with MatchSource finding the source and Holds testing what surrounds it. Rules
 * refer to categories by index into categories_, looked up while parsing, so a category takes
 * effect only for the lines below it. The first error stays in error_ and leaves no rules at all.
 */
#include "engine/context_rules.h"

#include <algorithm>
#include <array>
#include <bit>

#include "util/letters.h"
#include "util/text_util.h"

namespace lf {

namespace {

// At most this many ways to read one environment (each optional part doubles them).
constexpr std::size_t kMostWays = 256;

// Letters whose codes lie a multiple of 64 apart share a bit: 'A' (65) and U+0081 (129) both get
// bit 1. A clear bit in a mask therefore proves that a letter is absent, but a set bit only says
// that it may be there, and the letters must still be compared.
std::uint64_t LetterBit(char32_t c) { return std::uint64_t{1} << (c % 64); }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// "25%" gives 25. A text whose number comes out as 0 counts as 50 unless it begins with the digit
// 0, so a written "0%" stays 0, a rule all but switched off, and is not taken for a missing
// number.
double ChancePercent(std::string middle) {
  if (!middle.empty() && middle.back() == '%') middle.pop_back();
  const double percent = LeadingNumber(middle);
  return percent == 0 && middle.rfind('0', 0) != 0 ? 50 : percent;
}

// The first line that is not blank decides; a text of blank lines alone does not use the notation.
bool UsesContextNotation(const std::vector<std::string>& lines) {
  for (const auto& line : lines) {
    const std::string_view text = TrimBlanks(line);
    if (!text.empty()) return text == kContextSwitch;
  }
  return false;
}

// Keeps the first message only, and returns false in every case so that a parsing method can end
// with "return Fail(...)".
bool ContextRuleList::Fail(int line, const std::string& what) {
  if (error_.empty()) error_ = "Line " + std::to_string(line) + ": " + what;
  return false;
}

ContextRuleList::ContextRuleList(const std::vector<std::string>& lines, const TransformSymbols& symbols,
                                 const Encoder& encode, const JoinTest& joins, int linesAbove)
    : symbols_(symbols) {
  const std::string phaseText = CodePointText(symbols.phaseMarker);
  Reading reading{encode, joins};
  bool switchSeen = false;
  for (std::size_t i = 0; i < lines.size() && error_.empty(); ++i) {
    const int line = linesAbove + static_cast<int>(i + 1);
    const std::string text = Nfc(TrimBlanks(lines[i]));
    if (text.empty()) continue;
    if (text == kContextSwitch) {
      if (switchSeen) Fail(line, "@context can stand only on the first line.");
      switchSeen = true;
      // These characters have a meaning of their own in a rule or a category line. With "/" as the
      // operator, for instance, ParseRule would cut the rule at its operator and take the target
      // for an environment.
      for (const char32_t taken : {U'/', U'=', U'(', U')', U','})
        if (symbols.op == taken)
          Fail(line, "The operator " + CodePointText(taken) + " cannot be used with @context; choose another one.");
      continue;
    }
    // The marker is kept among the rules, so its place in the list tells Apply when the phase
    // ends.
    if (text == phaseText) {
      Rule rule;
      rule.line = line;
      rule.phaseMarker = true;
      rules_.push_back(std::move(rule));
      continue;
    }
    // A category: a capital, "=", its members.
    const std::string_view afterName = text.size() > 1 ? TrimBlanks(std::string_view(text).substr(1)) : std::string_view();
    // Blanks may stand before the "=", so "V = a e i" is a category too. This test comes before
    // ParseRule, and it could not tell a category from a rule if "=" were allowed as the operator.
    if (text[0] >= 'A' && text[0] <= 'Z' && !afterName.empty() && afterName[0] == '=') {
      const std::string_view memberText = TrimBlanks(afterName.substr(1));
      Category category;
      // With a blank inside, the blanks separate the members, which may then be longer than one
      // letter: "a ai" has two. Without one, each letter is a member: "aei" has three.
      if (memberText.find(' ') != std::string_view::npos) {
        for (const auto& member : SplitList(memberText, " "))
          if (!member.empty()) category.members.push_back(reading.encode(member));
      } else {
        for (const std::string_view letter : SplitLetters(memberText)) category.members.push_back(reading.encode(letter));
      }
      if (category.members.empty()) {
        Fail(line, "The category " + text.substr(0, 1) + " has no members.");
        break;
      }
      // One member that is not exactly one code point makes singleLetters false and sends matching
      // down the slower paths. The two masks let a matcher reject a place with a single test:
      // firstBits when reading forwards, lastBits when reading backwards.
      for (const Letters& member : category.members) {
        category.singleLetters = category.singleLetters && member.size() == 1;
        category.firstBits |= LetterBit(member.front());
        category.lastBits |= LetterBit(member.back());
      }
      // longest holds indices, not members, because members must stay in written order for the
      // pairing of source and target. For the members a, ai, e it becomes 1, 0, 2: the longest
      // first, equal lengths as written.
      category.longest.resize(category.members.size());
      for (std::size_t k = 0; k < category.longest.size(); ++k) category.longest[k] = k;
      std::stable_sort(category.longest.begin(), category.longest.end(), [&](std::size_t a, std::size_t b) {
        return category.members[a].size() > category.members[b].size();
      });
      // Naming the same capital again adds a new entry and points the name at it; rules already
      // parsed keep the index of the old one.
      reading.named[static_cast<std::size_t>(text[0] - 'A')] = categories_.size();
      categories_.push_back(std::move(category));
      continue;
    }
    Rule rule;
    rule.line = line;
    if (ParseRule(line, text, reading, rule) && !rule.source.empty()) rules_.push_back(std::move(rule));
  }
  // One faulty line drops the rules above it too, so a text is never applied in part.
  if (!error_.empty()) rules_.clear();
}

// Each result in ways is one flat reading of the text. For "a(b)c" the list goes from {a}, set
// aside at "(", through {b} inside to {a, ab} at ")", and ends as {ac, abc}. Without parentheses
// there is exactly one way, possibly empty.
bool ContextRuleList::ParseSequence(int line, std::string_view text, const Reading& reading, bool environment,
                                    std::vector<Sequence>& ways) {
  std::string alone;
  // alone is a list of single bytes, so a symbol beyond ASCII, which takes several bytes in UTF-8,
  // cannot be put in it.
  for (const char32_t symbol : {symbols_.nullSymbol, symbols_.boundary})
    if (symbol < 0x80) alone.push_back(static_cast<char>(symbol));
  alone += "()";
  const std::vector<std::string_view> letters = SplitLetters(text, alone);
  // Ways to read the text so far, one per choice of the optional parts; a stack of them per open parenthesis.
  std::vector<std::vector<Sequence>> open;
  // One empty way, not an empty list: the loops below extend the ways that exist and would add
  // nothing to a list of none.
  std::vector<Sequence> current(1);
  for (const std::string_view letter : letters) {
    if (letter == "(" || letter == ")") {
      if (!environment) return Fail(line, "Parentheses can stand only in an environment.");
      if (letter == "(") {
        open.push_back(std::move(current));
        current.assign(1, Sequence());
        continue;
      }
      if (open.empty()) return Fail(line, "A closing parenthesis has no opening one.");
      // The part may be there or not: every way before it, with and without each way of the part.
      std::vector<Sequence> joined;
      for (const Sequence& before : open.back()) {
        joined.push_back(before);
        for (const Sequence& part : current) {
          Sequence both = before;
          both.insert(both.end(), part.begin(), part.end());
          joined.push_back(std::move(both));
        }
      }
      open.pop_back();
      // Parts standing side by side multiply: eight of them give 256 ways and still pass, a ninth
      // would give 512 and fails. Checking at each closing parenthesis keeps the lists small
      // before the next one is joined.
      if (joined.size() > kMostWays) return Fail(line, "The environment has too many optional parts.");
      current = std::move(joined);
      continue;
    }
    Element element;
    // A capital that names no category so far falls through and is read as an ordinary letter.
    if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z' && reading.named[static_cast<std::size_t>(letter[0] - 'A')]) {
      element.kind = Kind::Category;
      element.category = *reading.named[static_cast<std::size_t>(letter[0] - 'A')];
      for (Sequence& way : current) way.push_back(element);
      continue;
    }
    if (letter == CodePointText(symbols_.boundary)) {
      if (!environment) return Fail(line, "The word boundary " + std::string(letter) + " can stand only in an environment.");
      element.kind = Kind::Boundary;
      for (Sequence& way : current) way.push_back(element);
      continue;
    }
    // A written letter may be encoded as several code points; each becomes an element of its own,
    // since the matchers compare one code point at a time.
    for (const char32_t code : reading.encode(letter)) {
      element.letter = code;
      for (Sequence& way : current) way.push_back(element);
    }
  }
  if (!open.empty()) return Fail(line, "A parenthesis is not closed.");
  ways = std::move(current);
  return true;
}

// The commas separate alternatives, of which one is enough in Holds. Each alternative becomes
// every pairing of its left and right ways: "(a)b_(c)" gives 2 x 2 = 4 environments.
bool ContextRuleList::ParseEnvironments(int line, std::string_view text, const Reading& reading,
                                        std::vector<Environment>& environments) {
  for (const auto& piece : SplitList(text, ",")) {
    const auto place = piece.find('_');
    if (place == std::string::npos || piece.find('_', place + 1) != std::string::npos)
      return Fail(line, "The environment " + Quoted(piece) + " needs exactly one _ for the source.");
    std::vector<Sequence> lefts;
    std::vector<Sequence> rights;
    if (!ParseSequence(line, TrimBlanks(std::string_view(piece).substr(0, place)), reading, true, lefts) ||
        !ParseSequence(line, TrimBlanks(std::string_view(piece).substr(place + 1)), reading, true, rights))
      return false;
    // Tested on each way after the optional parts are spread out. With # as the boundary, "(#)a_"
    // passes as "a" and "#a", while "(a)#_" fails through its way "a#": nothing can stand before
    // the start of a word.
    const auto boundaryOnlyAt = [](const Sequence& way, std::size_t allowed) {
      for (std::size_t k = 0; k < way.size(); ++k)
        if (way[k].kind == Kind::Boundary && k != allowed) return false;
      return true;
    };
    for (const Sequence& left : lefts)
      for (const Sequence& right : rights) {
        if (!boundaryOnlyAt(left, 0) || (!right.empty() && !boundaryOnlyAt(right, right.size() - 1)))
          return Fail(line, "The word boundary can stand only first before _ or last after it.");
        if (environments.size() >= kMostWays) return Fail(line, "The rule has too many environments.");
        Environment environment{left, right};
        // Simple means that each element takes up at most one code point, so Holds can walk the
        // word without trying members of different lengths.
        environment.simple = true;
        for (const Sequence* part : {&left, &right})
          for (const Element& element : *part)
            if (element.kind == Kind::Category && !categories_[element.category].singleLetters) environment.simple = false;
        environments.push_back(std::move(environment));
      }
  }
  return true;
}

bool ContextRuleList::ParseRule(int line, std::string_view text, const Reading& reading, Rule& rule) {
  std::string_view core = text;
  std::string_view exceptionText;
  std::string_view environmentText;
  // The exceptions are cut off first; a search for a single "/" would otherwise stop at the first
  // half of "//".
  if (const auto twice = core.find("//"); twice != std::string_view::npos) {
    exceptionText = TrimBlanks(core.substr(twice + 2));
    core = core.substr(0, twice);
  }
  if (const auto once = core.find('/'); once != std::string_view::npos) {
    environmentText = TrimBlanks(core.substr(once + 1));
    core = core.substr(0, once);
  }
  // With ">" as the operator, "a>e" has two parts and "a>25%>e" three, the middle one being the
  // chance. Without an operator the target stays empty.
  const std::vector<std::string> parts = SplitList(TrimBlanks(core), CodePointText(symbols_.op));
  std::string target = parts.size() == 1 ? std::string() : parts[1];
  if (parts.size() == 3) {
    rule.byChance = true;
    rule.percent = ChancePercent(parts[1]);
    target = parts[2];
  }
  // The null symbol stands for nothing in a target, so a target of that symbol alone becomes empty
  // and the rule deletes its source.
  target = RemoveAll(target, CodePointText(symbols_.nullSymbol));

  std::vector<Sequence> ways;
  if (!ParseSequence(line, parts[0], reading, false, ways)) return false;
  // Parentheses are refused outside environments, so the front way is the only one.
  rule.source = ways.front();
  if (!ParseSequence(line, target, reading, false, ways)) return false;
  rule.target = ways.front();
  if (!environmentText.empty() && !ParseEnvironments(line, environmentText, reading, rule.environments)) return false;
  if (!exceptionText.empty() && !ParseEnvironments(line, exceptionText, reading, rule.exceptions)) return false;

  rule.oneLetter = rule.source.size() == 1 && rule.source[0].kind == Kind::Letter;
  // The letters a match can begin with, as a mask: Apply uses it to pick the places worth trying.
  // A category contributes the first letters of all its members.
  if (!rule.source.empty()) {
    const Element& first = rule.source.front();
    if (first.kind == Kind::Letter) rule.firstLetterBits = LetterBit(first.letter);
    if (first.kind == Kind::Category) rule.firstLetterBits = categories_[first.category].firstBits;
  }
  std::vector<std::size_t> sourceCategories;
  for (const Element& element : rule.source) {
    if (element.kind == Kind::Category) sourceCategories.push_back(element.category);
    // Only fixed letters are required somewhere in the word. A category adds nothing here, since
    // any one of its members will do.
    if (element.kind == Kind::Letter) rule.sourceLetterBits |= LetterBit(element.letter);
  }
  const auto nameOf = [&](std::size_t category) {
    for (std::size_t k = 0; k < reading.named.size(); ++k)
      if (reading.named[k] == category) return std::string(1, static_cast<char>('A' + k));
    return std::string("?");
  };
  // Notes whether the target, directly or through a category member, can put in something that
  // joins the letter before it; Apply then has to recompose the word after a change.
  for (const std::string_view letter : SplitLetters(target)) rule.targetJoins = rule.targetJoins || JoinsPrevious(letter);
  for (const Element& element : rule.target) {
    if (element.kind != Kind::Category) continue;
    for (const Letters& member : categories_[element.category].members)
      rule.targetJoins = rule.targetJoins || (!member.empty() && reading.joins(member.front()));
    // Categories pair by position: the first in the target with the first in the source, and so
    // on. The source may have more of them than the target, but not fewer.
    const std::size_t place = rule.partners.size();
    if (place >= sourceCategories.size())
      return Fail(line, "The category " + nameOf(element.category) + " in the target has no partner in the source.");
    const Category& mine = categories_[element.category];
    const Category& partner = categories_[sourceCategories[place]];
    // Apply uses the index of the member found in the source to pick the target's member, so the
    // sizes must agree. With V=a e i and W=o u y, the rule from V to W turns e, index 1, into u; a
    // shorter W would be read past its end.
    if (mine.members.size() != partner.members.size())
      return Fail(line, "The categories " + nameOf(sourceCategories[place]) + " and " + nameOf(element.category) +
                            " are paired but have " + std::to_string(partner.members.size()) + " and " +
                            std::to_string(mine.members.size()) + " members.");
    rule.partners.push_back(place);
  }
  return true;
}

// Returns the place after the match and leaves in chosen one member index for each source
// category, in order. The longest fitting member is taken and not reconsidered: with V=a ai, the
// source "Vi" does not match the word "ai", because V takes both letters.
std::optional<std::size_t> ContextRuleList::MatchSource(const Rule& rule, const Letters& word, std::size_t at,
                                                        std::vector<std::size_t>& chosen) const {
  chosen.clear();
  for (const Element& element : rule.source) {
    if (element.kind == Kind::Letter) {
      if (at >= word.size() || word[at] != element.letter) return std::nullopt;
      ++at;
      continue;
    }
    const Category& category = categories_[element.category];
    if (at >= word.size() || (category.firstBits & LetterBit(word[at])) == 0) return std::nullopt;
    if (category.singleLetters) {
      std::size_t k = 0;
      while (k < category.members.size() && category.members[k].front() != word[at]) ++k;
      // Reached when another letter sharing the bit let the word's letter through the mask test
      // above.
      if (k == category.members.size()) return std::nullopt;
      chosen.push_back(k);
      ++at;
      continue;
    }
    bool found = false;
    for (const std::size_t k : category.longest) {
      const Letters& member = category.members[k];
      if (at + member.size() <= word.size() && word.compare(at, member.size(), member) == 0) {
        chosen.push_back(k);
        at += member.size();
        found = true;
        break;
      }
    }
    if (!found) return std::nullopt;
  }
  return at;
}

// Works outwards from the match: count elements are still to be found, the next one ending at end.
// Unlike MatchSource it goes back to shorter members. For "aV" with V=i ai before the end of "ai",
// the member ai leaves no room for the a, so i is tried and fits.
bool ContextRuleList::MatchBefore(const Sequence& left, std::size_t count, const Letters& word, std::size_t end) const {
  if (count == 0) return true;
  const Element& element = left[count - 1];
  switch (element.kind) {
    case Kind::Boundary: return end == 0 && MatchBefore(left, count - 1, word, end);
    case Kind::Letter: return end > 0 && word[end - 1] == element.letter && MatchBefore(left, count - 1, word, end - 1);
    case Kind::Category:
      if (end == 0 || (categories_[element.category].lastBits & LetterBit(word[end - 1])) == 0) return false;
      for (const std::size_t k : categories_[element.category].longest) {
        const Letters& member = categories_[element.category].members[k];
        if (member.size() <= end && word.compare(end - member.size(), member.size(), member) == 0 &&
            MatchBefore(left, count - 1, word, end - member.size()))
          return true;
      }
      return false;
  }
  return false;
}

// The mirror of MatchBefore, reading forwards from at. A boundary takes up no letter, and without
// one the word may go on after the last element.
bool ContextRuleList::MatchAfter(const Sequence& right, std::size_t from, const Letters& word, std::size_t at) const {
  if (from == right.size()) return true;
  const Element& element = right[from];
  switch (element.kind) {
    case Kind::Boundary: return at == word.size() && MatchAfter(right, from + 1, word, at);
    case Kind::Letter: return at < word.size() && word[at] == element.letter && MatchAfter(right, from + 1, word, at + 1);
    case Kind::Category:
      if (at >= word.size() || (categories_[element.category].firstBits & LetterBit(word[at])) == 0) return false;
      for (const std::size_t k : categories_[element.category].longest) {
        const Letters& member = categories_[element.category].members[k];
        if (at + member.size() <= word.size() && word.compare(at, member.size(), member) == 0 &&
            MatchAfter(right, from + 1, word, at + member.size()))
          return true;
      }
      return false;
  }
  return false;
}

// Compares first letters only, which is the whole member just when singleLetters is true. Holds
// calls it for simple environments alone, where that is given.
bool ContextRuleList::IsMember(const Category& category, char32_t letter) const {
  if ((category.firstBits & LetterBit(letter)) == 0) return false;
  for (const Letters& member : category.members)
    if (member.front() == letter) return true;
  return false;
}

// True when at least one environment fits around the match, which covers begin up to but not
// including end. An empty list gives false, so Apply asks first whether a rule has environments at
// all.
bool ContextRuleList::Holds(const std::vector<Environment>& environments, const Letters& word, std::size_t begin,
                            std::size_t end) const {
  const std::size_t size = word.size();
  const auto isLetter = [&](const Element& element, std::size_t at) {
    return element.kind == Kind::Letter ? word[at] == element.letter : IsMember(categories_[element.category], word[at]);
  };
  for (const Environment& environment : environments) {
    if (!environment.simple) {
      if (MatchBefore(environment.left, environment.left.size(), word, begin) &&
          MatchAfter(environment.right, 0, word, end))
        return true;
      continue;
    }
    // One letter for each element: the left side read backwards from the match, the right side forwards.
    bool holds = true;
    std::size_t at = begin;
    for (std::size_t k = environment.left.size(); holds && k-- > 0;) {
      const Element& element = environment.left[k];
      if (element.kind == Kind::Boundary) {
        holds = at == 0;
      } else {
        holds = at > 0 && isLetter(element, at - 1);
        // At the start of the word this wraps around, but holds is false by then: the loop ends,
        // and at is set anew before the right side is read.
        --at;
      }
    }
    at = end;
    for (std::size_t k = 0; holds && k < environment.right.size(); ++k) {
      const Element& element = environment.right[k];
      if (element.kind == Kind::Boundary) {
        holds = at == size;
      } else {
        holds = at < size && isLetter(element, at);
        ++at;
      }
    }
    if (holds) return true;
  }
  return false;
}

// A rule reads the word as it stood before that rule and builds its result in changed, so its own
// replacements do not feed it. Turning a into b after b makes "baa" into "bba": the last a still
// sees an a before it.
void ContextRuleList::Apply(Letters& word, RandomSource& random, const std::function<void(Letters&)>& recompose,
                            const std::function<void(int line, const Letters& word)>* trace) const {
  const auto removeNulls = [&] { word.erase(std::remove(word.begin(), word.end(), symbols_.nullSymbol), word.end()); };
  // The word's summary, and for each letter bit the places (the first 64) of the letters that have it; found
  // anew only when a rule changed the word. A rule then visits only the places its source can begin.
  std::uint64_t summary = 0;
  std::array<std::uint64_t, 64> places{};
  constexpr std::size_t kPlaces = 64;
  const auto summarize = [&] {
    // Only the entries of the bits the word had can be set.
    for (std::uint64_t had = summary; had != 0; had &= had - 1) places[static_cast<std::size_t>(std::countr_zero(had))] = 0;
    summary = 0;
    for (std::size_t k = 0; k < word.size(); ++k) {
      const std::uint64_t bit = LetterBit(word[k]);
      summary |= bit;
      if (k < kPlaces) places[static_cast<std::size_t>(std::countr_zero(bit))] |= std::uint64_t{1} << k;
    }
  };
  summarize();
  Letters changed;
  std::vector<std::size_t> chosen;
  for (const Rule& rule : rules_) {
    // Removing the nulls makes the letters around them neighbours for the rules that follow.
    // Places shift with it, so the summary must be found again.
    if (rule.phaseMarker) {
      removeNulls();
      summarize();
      continue;
    }
    // Chance is drawn for every chance rule, matching or not, so that the same seed decides the same rules.
    if (rule.byChance && !(RandomInt(random, 100) <= rule.percent)) continue;
    // Skips the rule when one of its fixed letters is missing or no letter can begin its source.
    // Passing proves nothing, since letters share bits.
    if ((summary & rule.sourceLetterBits) != rule.sourceLetterBits || (summary & rule.firstLetterBits) == 0) continue;
    bool any = false;
    std::size_t copied = 0;  // the word up to here is in changed, or needs no change
    const std::size_t size = word.size();
    // Replaces the match at `at`, if the rule applies there; the place to go on from.
    const auto tryAt = [&](std::size_t at) {
      // A source of one letter, the commonest, needs no walk through its elements.
      const auto end = rule.oneLetter ? (word[at] == rule.source[0].letter ? std::optional<std::size_t>(at + 1) : std::nullopt)
                                 : MatchSource(rule, word, at, chosen);
      if (!end || (!rule.environments.empty() && !Holds(rule.environments, word, at, *end)) ||
          (!rule.exceptions.empty() && Holds(rule.exceptions, word, at, *end)))
        return at + 1;
      // Cleared at the first match only: after an earlier swap the buffer still holds an old form
      // of the word.
      if (!any) changed.clear();
      changed.append(word, copied, at - copied);
      std::size_t place = 0;
      for (const Element& element : rule.target) {
        if (element.kind == Kind::Letter) {
          changed.push_back(element.letter);
        } else {
          // partners leads to the source category, and chosen to the member found there. A rule of
          // one fixed letter skips MatchSource and leaves chosen stale, but ParseRule allows its
          // target no category, so this is not reached for it.
          changed += categories_[element.category].members[chosen[rule.partners[place++]]];
        }
      }
      any = true;
      // The stretch up to the next match is copied only when that match is found, or after the
      // last one. For a to o in "banana", b, n and n are copied between the three replacements.
      copied = *end;
      return *end;
    };
    std::size_t next = 0;  // matches never overlap: nothing before here can begin one
    // Joins the places of all possible first letters and visits them from the lowest bit, so from
    // left to right. In "banana" the letter a has places 1, 3 and 5. For the source "aa" in "aaa",
    // the match at 0 moves next to 2, and place 1 is passed over.
    if (size <= kPlaces) {
      std::uint64_t candidates = 0;
      for (std::uint64_t first = rule.firstLetterBits; first != 0; first &= first - 1)
        candidates |= places[static_cast<std::size_t>(std::countr_zero(first))];
      for (; candidates != 0; candidates &= candidates - 1) {
        const auto at = static_cast<std::size_t>(std::countr_zero(candidates));
        if (at >= next) next = tryAt(at);
      }
    } else {
      // A longer word has letters beyond the 64 places a mask can hold, so each letter is tested
      // instead.
      for (std::size_t at = 0; at < size; ++at)
        if (at >= next && (rule.firstLetterBits & LetterBit(word[at])) != 0) next = tryAt(at);
    }
    if (!any) continue;
    changed.append(word, copied, size - copied);
    // A rule that puts back the same letters counts as no change and is not traced.
    if (changed == word) continue;
    word.swap(changed);
    // A mark put in alone belongs to the letter before it: the word's letters are found anew.
    if (rule.targetJoins) recompose(word);
    // Must follow the recomposing, which can change the letters and their places; the next rule
    // relies on this summary.
    summarize();
    if (trace) (*trace)(rule.line, word);
  }
  // Nulls still in the word after the last phase marker must not reach the caller.
  removeNulls();
}

}  // namespace lf
