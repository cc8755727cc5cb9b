#include "engine/sound_changes.h"

#include <algorithm>
#include <cstdint>

#include "document/error_codes.h"
#include "document/program_state.h"
#include "engine/column_scan.h"
#include "engine/sheet_events_pause.h"
#include "util/random_source.h"
#include "util/text_util.h"
#include "platform/sheet/ss_api.h"

namespace lf {

namespace {

void RemoveNulls(std::u32string& word, char32_t nullSymbol) {
  word.erase(std::remove(word.begin(), word.end(), nullSymbol), word.end());
}

// A 64-bit summary of the characters in a text: a rule whose first character's bit is not set in the
// word's summary cannot match, and needs no search.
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

}  // namespace

SoundChangeRules::SoundChangeRules(const std::vector<std::string>& ruleLines, const TransformSymbols& symbols)
    : symbols_(symbols) {
  const std::string opText = CodePointText(symbols.op);
  const std::string phaseText = CodePointText(symbols.phaseMarker);
  const std::string nullText = CodePointText(symbols.nullSymbol);
  rules_.reserve(ruleLines.size());
  for (const auto& line : ruleLines) {
    const std::vector<std::string> parts = SplitList(line, opText);
    Rule rule;
    if (parts[0] == phaseText) {
      rule.phaseMarker = true;
      rules_.push_back(std::move(rule));
      continue;
    }
    std::string target = parts.size() == 1 ? nullText : parts[1];
    if (parts.size() == 3) {
      std::string chance = parts[1];
      if (!chance.empty() && chance.back() == '%') chance.pop_back();
      rule.byChance = true;
      rule.percent = LeadingNumber(chance);
      // A middle part that is no number at all means "sometimes"; a written 0 means never.
      if (rule.percent == 0 && chance.rfind('0', 0) != 0) rule.percent = 50;
      target = parts[2];
    }
    rule.source = ToCodePoints(parts[0]);
    rule.target = ToCodePoints(target);
    if (rule.target.size() < rule.source.size()) rule.target.resize(rule.source.size(), symbols.nullSymbol);
    rule.targetHoldsNull = rule.target.find(symbols.nullSymbol) != std::u32string::npos;
    if (!rule.source.empty()) rule.firstCharacterBit = CharacterBit(rule.source[0]);
    rules_.push_back(std::move(rule));
  }
}

std::optional<std::string> SoundChangeRules::Apply(std::string_view word, RandomSource& random) const {
  std::u32string current;
  current.reserve(word.size() + 2);
  current += symbols_.boundary;
  current += ToCodePoints(word);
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
  std::u32string working;
  for (const Rule& rule : rules_) {
    if (rule.phaseMarker) {
      removeNulls();
      continue;
    }
    bool applies = true;
    if (rule.byChance) applies = RandomInt(random, 100) <= rule.percent;
    if (rule.source.empty() || !applies) continue;
    std::size_t pos = (summary & rule.firstCharacterBit) ? current.find(rule.source) : std::u32string::npos;
    if (pos != std::u32string::npos) {
      const std::size_t sourceLength = rule.source.size();
      if (rule.target.size() == sourceLength) {
        // Occurrences are found in the word as it was, overlapping ones included; each is written over the
        // working copy in place, so a later one overwrites the characters it shares with an earlier one.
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
    }
    removeNulls();
  }
  removeNulls();
  const auto first = current.find(symbols_.boundary);
  if (first == std::u32string::npos) return std::nullopt;
  const auto second = current.find(symbols_.boundary, first + 1);
  const std::u32string_view view(current);
  const auto piece = second == std::u32string::npos ? view.substr(first + 1) : view.substr(first + 1, second - first - 1);
  return FromCodePoints(TrimBlanks(piece));
}

std::optional<std::string> ApplyTransformations(std::string_view word, const std::vector<std::string>& ruleLines,
                                                char32_t nullSymbol, char32_t boundary, char32_t op,
                                                char32_t phaseMarker, RandomSource& random) {
  return SoundChangeRules(ruleLines, TransformSymbols{nullSymbol, boundary, op, phaseMarker}).Apply(word, random);
}

std::optional<TransformSymbols> TransformSymbolsOf(const ColumnPropertyRecord& record) {
  const auto nullSymbol = MarkCodePoint(record.NullSymbol);
  const auto boundary = MarkCodePoint(record.WordBoundarySymbol);
  const auto op = MarkCodePoint(record.OperatorSymbol);
  const auto phase = MarkCodePoint(record.PhaseMarkerSymbol);
  if (!nullSymbol || !boundary || !op || !phase) return std::nullopt;
  return TransformSymbols{*nullSymbol, *boundary, *op, *phase};
}

OperationStatus TransformColumn(ProgramState& state, const ColumnPropertyRecord& record) {
  const auto symbols = TransformSymbolsOf(record);
  if (!symbols) return OperationStatus::Failure(kErrInvalidArgument);
  if (record.XFMSOURCE == 0 || !HasActiveLexicon(state)) return {};
  Sheet& sheet = ActiveSheetHandle(state);
  const int target = sheet.CurrentCol();
  if (target == 0) return {};
  const int source = record.XFMSOURCE;
  if (source < 1 || source > SSMaxCol()) return OperationStatus::Failure(kErrSubscript);

  const SoundChangeRules rules(SplitList(TrimText(record.XFMITEMS), kCrLf), *symbols);
  SheetEventsPause pause(state);
  OperationStatus status;
  sheet.BulkWrite([&] {
    ScanSourceColumn(sheet, source, target, [&](int row, const std::string& word) {
      const auto result = rules.Apply(word, state.random);
      if (!result) {
        status = OperationStatus::Failure(kErrSubscript);
        return false;
      }
      sheet.SetText(row, target, *result);
      return true;
    });
  });
  return status;
}

}  // namespace lf
