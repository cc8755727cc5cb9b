#include "engine/sound_changes.h"

#include <algorithm>
#include <cstdint>

#include "util/random_source.h"
#include "util/letters.h"
#include "util/text_util.h"

namespace lf {

namespace {

// Codes above every code point stand for letters of more than one code point.
constexpr char32_t kFirstLongLetter = 0x110000;

void RemoveNulls(std::u32string& word, char32_t nullSymbol) {
  word.erase(std::remove(word.begin(), word.end(), nullSymbol), word.end());
}

// A 64-bit summary of the letters in a word, boundaries included: a rule one of whose letters' bits is not
// set in the word's summary cannot match, and needs no search. Codes below 128 get bits of their own but
// for digits and capitals sharing with letters, which costs no more than a search.
std::uint64_t CharacterBit(char32_t c) { return std::uint64_t{1} << (c % 64); }

std::uint64_t CharacterSummary(std::u32string_view text) {
  std::uint64_t summary = 0;
  for (const char32_t c : text) summary |= CharacterBit(c);
  return summary;
}

std::u32string_view TrimBlanks(std::u32string_view text) {
  const auto first = text.find_first_not_of(U' ');
  if (first == std::u32string_view::npos) return {};
  const auto last = text.find_last_not_of(U' ');
  return text.substr(first, last - first + 1);
}

// Each byte of an ASCII text is a letter, but for CR LF, which is one.
bool IsPlainAscii(std::string_view text) { return IsAscii(text) && text.find("\r\n") == std::string_view::npos; }

// The code point of a letter made of exactly one.
std::optional<char32_t> SingleCodePoint(std::string_view letter) {
  if (letter.size() == 1) return static_cast<unsigned char>(letter[0]);
  const std::u32string points = ToCodePoints(letter);
  if (points.size() == 1) return points[0];
  return std::nullopt;
}

}  // namespace

char32_t SoundChangeRules::Intern(std::string_view letter) {
  if (const auto single = SingleCodePoint(letter)) return *single;
  const std::string key(letter);
  if (const auto found = longLetterCodes_.find(key); found != longLetterCodes_.end()) return found->second;
  const auto code = static_cast<char32_t>(kFirstLongLetter + longLetters_.size());
  longLetters_.push_back(key);
  longLetterCodes_.emplace(key, code);
  return code;
}

SoundChangeRules::Letters SoundChangeRules::InternAll(std::string_view text) {
  Letters letters;
  for (const std::string_view letter : SplitLetters(text, symbolText_)) letters.push_back(Intern(letter));
  return letters;
}

char32_t SoundChangeRules::CodeOf(std::string_view letter, WordLetters& extra) const {
  if (const auto single = SingleCodePoint(letter)) return *single;
  if (const auto found = longLetterCodes_.find(std::string(letter)); found != longLetterCodes_.end())
    return found->second;
  const auto first = kFirstLongLetter + longLetters_.size();
  for (std::size_t i = 0; i < extra.size(); ++i)
    if (extra[i] == letter) return static_cast<char32_t>(first + i);
  extra.emplace_back(letter);
  return static_cast<char32_t>(first + extra.size() - 1);
}

std::string SoundChangeRules::TextOf(char32_t code, const WordLetters& extra) const {
  if (code < kFirstLongLetter) return CodePointText(code);
  const std::size_t index = code - kFirstLongLetter;
  if (index < longLetters_.size()) return longLetters_[index];
  return extra[index - longLetters_.size()];
}

void SoundChangeRules::Encode(std::string_view text, WordLetters& extra, Letters& letters) const {
  if (IsPlainAscii(text)) {
    for (const char c : text) letters.push_back(static_cast<char32_t>(c));
    return;
  }
  for (const std::string_view letter : SplitLetters(text, symbolText_)) letters.push_back(CodeOf(letter, extra));
}

std::string SoundChangeRules::Decode(std::u32string_view letters, const WordLetters& extra) const {
  std::string text;
  text.reserve(letters.size());
  for (const char32_t code : letters) {
    if (code < 0x80)
      text.push_back(static_cast<char>(code));
    else
      text += TextOf(code, extra);
  }
  return text;
}

bool SoundChangeRules::ApplyMarksRule(const Rule& rule, Letters& word, WordLetters& extra) const {
  if (rule.marks.empty()) return false;  // an empty search would never move on
  Letters changed;
  bool found = false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char32_t code = word[i];
    // Nothing below U+00C0 carries a mark.
    std::u32string letter = code < 0xC0 ? std::u32string() : Nfd(TextOf(code, extra));
    std::size_t at = letter.find(rule.marks);
    if (at == std::u32string::npos) {
      if (found) changed.push_back(code);
      continue;
    }
    if (!found) changed.assign(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(i));
    found = true;
    for (; at != std::u32string::npos; at = letter.find(rule.marks, at + rule.targetMarks.size()))
      letter.replace(at, rule.marks.size(), rule.targetMarks);
    const std::string composed = Nfc(FromCodePoints(letter));
    Encode(composed, extra, changed);
    changed += rule.targetLetters;
  }
  if (found) word.swap(changed);
  return found;
}

SoundChangeRules::SoundChangeRules(const std::vector<std::string>& ruleLines, const TransformSymbols& symbols,
                                   int linesAbove)
    : symbols_(symbols), linesAbove_(linesAbove) {
  const std::string opText = CodePointText(symbols.op);
  const std::string phaseText = CodePointText(symbols.phaseMarker);
  const std::string nullText = CodePointText(symbols.nullSymbol);
  for (const char32_t mark : {symbols.nullSymbol, symbols.boundary, symbols.op, symbols.phaseMarker})
    if (mark < 0x80) symbolText_.push_back(static_cast<char>(mark));
  if (UsesContextNotation(ruleLines)) {
    context_ = std::make_shared<const ContextRuleList>(
        ruleLines, symbols,
        [this](std::string_view text) { return InternAll(text); },
        [this](char32_t code) { return JoinsPrevious(TextOf(code, {})); }, linesAbove);
    return;
  }
  rules_.reserve(ruleLines.size());
  for (const auto& line : ruleLines) {
    const std::vector<std::string> parts = SplitList(Nfc(line), opText);
    Rule rule;
    if (parts[0] == phaseText) {
      rule.phaseMarker = true;
      rules_.push_back(std::move(rule));
      continue;
    }
    std::string target = parts.size() == 1 ? nullText : parts[1];
    if (parts.size() == 3) {
      rule.byChance = true;
      rule.percent = ChancePercent(parts[1]);
      target = parts[2];
    }
    if (IsMarksOnly(parts[0])) {
      rule.marksRule = true;
      rule.source = ToCodePoints(parts[0]);
      rule.marks = Nfd(parts[0]);
      // The null symbol stands for nothing; the marks that lead the target stay on the letter.
      const std::u32string targetPoints = ToCodePoints(RemoveAll(target, nullText));
      std::size_t leading = 0;
      while (leading < targetPoints.size() && IsCombiningMark(targetPoints[leading])) ++leading;
      rule.targetMarks = Nfd(FromCodePoints(std::u32string_view(targetPoints).substr(0, leading)));
      rule.targetLetters = InternAll(FromCodePoints(std::u32string_view(targetPoints).substr(leading)));
      rule.mayTakeBoundary = true;
      rules_.push_back(std::move(rule));
      continue;
    }
    rule.source = InternAll(parts[0]);
    rule.target = InternAll(target);
    for (const std::string_view letter : SplitLetters(target, symbolText_))
      rule.targetJoins = rule.targetJoins || JoinsPrevious(letter);
    if (rule.target.size() < rule.source.size()) rule.target.resize(rule.source.size(), symbols.nullSymbol);
    rule.targetHoldsNull = rule.target.find(symbols.nullSymbol) != std::u32string::npos;
    rule.sourceLetterBits = CharacterSummary(rule.source);
    rule.mayTakeBoundary = rule.targetJoins || rule.source.find(symbols.boundary) != Letters::npos;
    rules_.push_back(std::move(rule));
  }
}

const std::string& SoundChangeRules::Error() const {
  static const std::string kNone;
  return context_ ? context_->Error() : kNone;
}

std::optional<std::string> SoundChangeRules::Result(std::u32string_view letters, const WordLetters& extra) const {
  const auto first = letters.find(symbols_.boundary);
  if (first == std::u32string::npos) return std::nullopt;
  const auto second = letters.find(symbols_.boundary, first + 1);
  const auto piece =
      second == std::u32string::npos ? letters.substr(first + 1) : letters.substr(first + 1, second - first - 1);
  return Shown(piece, extra);
}

std::string SoundChangeRules::Shown(std::u32string_view letters, const WordLetters& extra) const {
  std::string text = Decode(TrimBlanks(letters), extra);
  if (!IsAscii(text)) text = Nfc(text);
  return text;
}

std::string SoundChangeRules::ApplyInContext(std::string_view word, RandomSource& random, const Trace* trace) const {
  WordLetters extra;
  Letters letters;
  Encode(IsAscii(word) ? std::string(word) : Nfc(word), extra, letters);
  const auto shown = [&](const Letters& w) { return Shown(w, extra); };
  if (context_->Error().empty()) {
    const std::function<void(Letters&)> recompose = [&](Letters& w) {
      const std::string composed = Nfc(Decode(w, extra));
      w.clear();
      Encode(composed, extra, w);
    };
    const std::function<void(int, const Letters&)> letterTrace = [&](int line, const Letters& w) {
      (*trace)(line, shown(w));
    };
    context_->Apply(letters, random, recompose, trace ? &letterTrace : nullptr);
  }
  return shown(letters);
}

std::optional<std::string> SoundChangeRules::Apply(std::string_view word, RandomSource& random,
                                                   const Trace* trace, std::size_t* lostBoundaryAt) const {
  if (context_) return ApplyInContext(word, random, trace);
  WordLetters extra;
  Letters current;
  current.reserve(word.size() + 2);
  current += symbols_.boundary;
  if (IsAscii(word))
    Encode(word, extra, current);
  else
    Encode(Nfc(word), extra, current);
  current += symbols_.boundary;
  // Every applied rule and every phase marker removes the null symbols; once they are gone, a rule that
  // finds nothing leaves the word as it is and costs one search.
  bool holdsNulls = current.find(symbols_.nullSymbol) != std::u32string::npos;
  std::uint64_t summary = CharacterSummary(current);
  const auto removeNulls = [&] {
    if (holdsNulls) {
      RemoveNulls(current, symbols_.nullSymbol);
      summary = CharacterSummary(current);
    }
    holdsNulls = false;
  };
  // Between rules the working word and the word as it was before the rule are the same text.
  Letters working;
  Letters before;
  // Kept in locals, so that the loop's strings need no reloading around a store through the pointer.
  const bool trackBoundary = lostBoundaryAt != nullptr;
  std::size_t lostAt = std::string::npos;
  bool holdsBoundary = true;
  for (std::size_t line = 0; line < rules_.size(); ++line) {
    const Rule& rule = rules_[line];
    if (rule.phaseMarker) {
      removeNulls();
      continue;
    }
    if (trace) before = current;
    bool applies = true;
    if (rule.byChance) applies = RandomInt(random, 100) <= rule.percent;
    if (rule.source.empty() || !applies) continue;
    std::size_t pos = std::u32string::npos;
    bool changed = false;
    if (rule.marksRule) {
      changed = ApplyMarksRule(rule, current, extra);
      if (changed) summary = CharacterSummary(current);
    } else if ((summary & rule.sourceLetterBits) == rule.sourceLetterBits) {
      pos = current.find(rule.source);
    }
    if (pos != std::u32string::npos) {
      changed = true;
      const std::size_t sourceLength = rule.source.size();
      if (rule.target.size() == sourceLength) {
        // Occurrences are found in the word as it was, overlapping ones included; each is written over the
        // working copy in place, so a later one overwrites the letters it shares with an earlier one.
        working = current;
        for (; pos != std::u32string::npos; pos = current.find(rule.source, pos + 1))
          working.replace(pos, sourceLength, rule.target);
        current.swap(working);
      } else {
        // Inserted text is never searched again, so a rule such as a>aa cannot run away.
        for (; pos != std::u32string::npos; pos = current.find(rule.source, pos + rule.target.size()))
          current.replace(pos, sourceLength, rule.target);
      }
      holdsNulls = holdsNulls || rule.targetHoldsNull;
      summary = CharacterSummary(current);
      if (rule.targetJoins) {
        // A mark written alone belongs to the letter before it: the word's letters are found anew.
        removeNulls();
        const std::string composed = Nfc(Decode(current, extra));
        current.clear();
        Encode(composed, extra, current);
        summary = CharacterSummary(current);
      }
    }
    removeNulls();
    if (changed && trackBoundary && rule.mayTakeBoundary) {
      const bool holds = current.find(symbols_.boundary) != Letters::npos;
      if (holdsBoundary && !holds) lostAt = line;
      holdsBoundary = holds;
    }
    if (trace && current != before) {
      // The word as the rule left it; one whose boundary is gone is shown whole.
      const auto piece = Result(current, extra);
      (*trace)(linesAbove_ + static_cast<int>(line + 1), piece ? *piece : Decode(current, extra));
    }
  }
  removeNulls();
  std::optional<std::string> result = Result(current, extra);
  if (!result && trackBoundary) *lostBoundaryAt = lostAt;
  return result;
}

std::optional<std::string> ApplyTransformations(std::string_view word, const std::vector<std::string>& ruleLines,
                                                char32_t nullSymbol, char32_t boundary, char32_t op,
                                                char32_t phaseMarker, RandomSource& random) {
  return SoundChangeRules(ruleLines, TransformSymbols{nullSymbol, boundary, op, phaseMarker}).Apply(word, random);
}

int EmptyLinesBeforeRules(std::string_view ruleText) {
  const auto first = std::find_if(ruleText.begin(), ruleText.end(), [](char c) { return static_cast<unsigned char>(c) > 32; });
  return static_cast<int>(std::count(ruleText.begin(), first, '\n'));
}

std::string LostBoundaryMessage(int row, const std::string& word, const std::string& ruleText, std::size_t ruleIndex) {
  std::string message = "Row " + std::to_string(row) + ": the rules leave no word boundary in " + word;
  const std::vector<std::string> lines = SplitList(TrimText(ruleText), kCrLf);
  if (ruleIndex < lines.size()) {
    const auto line = static_cast<std::size_t>(EmptyLinesBeforeRules(ruleText)) + ruleIndex + 1;
    message += " (rule line " + std::to_string(line) + ": " + lines[ruleIndex] + ")";
  }
  return message + ".";
}

std::optional<TransformSymbols> TransformSymbolsOf(const ColumnPropertyRecord& record) {
  const auto nullSymbol = MarkCodePoint(record.NullSymbol);
  const auto boundary = MarkCodePoint(record.WordBoundarySymbol);
  const auto op = MarkCodePoint(record.OperatorSymbol);
  const auto phase = MarkCodePoint(record.PhaseMarkerSymbol);
  if (!nullSymbol || !boundary || !op || !phase) return std::nullopt;
  return TransformSymbols{*nullSymbol, *boundary, *op, *phase};
}

}  // namespace lf
