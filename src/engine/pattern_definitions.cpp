#include "engine/pattern_definitions.h"

#include <charconv>
#include <cmath>

#include "document/error_codes.h"
#include "engine/engine_status.h"
#include "util/random_source.h"
#include "util/text_util.h"

namespace lf {

namespace {

constexpr char32_t kNoLetter = U'\r';
constexpr int kLetterBase = 65;

bool IsWeightChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// The weight's digit run read as a decimal number, stopping at a second point; an empty run is 0.
// False when the number is too large to hold.
bool ReadWeight(std::string_view run, double& weight) {
  const auto firstPoint = run.find('.');
  if (firstPoint != std::string_view::npos) {
    const auto secondPoint = run.find('.', firstPoint + 1);
    if (secondPoint != std::string_view::npos) run = run.substr(0, secondPoint);
  }
  weight = 0;
  if (run.empty() || run == ".") return true;
  const auto result = std::from_chars(run.data(), run.data() + run.size(), weight);
  if (result.ec == std::errc::result_out_of_range) {
    // Out of range downwards is a weight too small to matter; upwards the number cannot be represented.
    const auto integerPart = run.substr(0, run.find('.'));
    if (integerPart.find_first_not_of('0') != std::string_view::npos) return false;
    weight = 0;
  } else if (result.ec != std::errc()) {
    weight = 0;
  }
  return true;
}

}  // namespace

std::vector<std::string> PrepareList(std::string_view text) { return SplitList(TrimText(text), kCrLf); }

void ParseWeightedList(const std::vector<std::string>& lines, WeightedList& items, std::string& errorText) {
  errorText.clear();
  items.assign(lines.size(), WeightedItem{});
  double explicitTotal = 0;
  int unweighted = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line.back() != '%') {
      items[i] = WeightedItem{line, -1};
      ++unweighted;
      continue;
    }
    const std::string_view body = std::string_view(line).substr(0, line.size() - 1);
    std::size_t runStart = body.size();
    while (runStart > 0 && IsWeightChar(body[runStart - 1])) --runStart;
    double weight = 0;
    if (!ReadWeight(body.substr(runStart), weight)) {
      errorText = "The value in " + std::string(body) + " caused the error " + ErrorText(kErrOverflow) + ".";
      return;
    }
    items[i] = WeightedItem{std::string(TrimBlanks(body.substr(0, runStart))), weight};
    explicitTotal += weight;
    if (explicitTotal > 100) {
      errorText = kWeightsExceedMessage;
      return;
    }
  }
  if (unweighted > 0 && explicitTotal == 100) {
    errorText = "The sum of the assigned weights equals 100%, leaving 0% for the " + std::to_string(unweighted) +
                " label(s) without assigned weights.  You will need to reduce the weights.";
    return;
  }
  if (unweighted > 0) {
    const double share = (100 - explicitTotal) / unweighted;
    for (auto& item : items)
      if (item.Weight == -1) item.Weight = share;
  }
}

int LetterCodeValue(std::string_view letterCode) {
  if (TrimBlanks(letterCode).empty()) return -1;
  const double value = std::nearbyint(LeadingNumber(letterCode));
  // Far outside any character; kept finite so the caller can tell it is damaged.
  if (!(std::fabs(value) < 1e6)) return 1000000;
  return static_cast<int>(value);
}

std::optional<char32_t> LetterOfCode(std::string_view letterCode) {
  const int value = LetterCodeValue(letterCode);
  if (value == -1) return kNoLetter;
  return MarkCodePoint(value, kLetterBase);
}

bool BuildLetterTable(const ColumnPropertyRecord& record, LetterTable& table) {
  table.clear();
  for (int k = 0; k < kVariableCount; ++k) {
    const auto letter = LetterOfCode(record.GENSYM[static_cast<std::size_t>(k)][kGensymLetter - 1]);
    if (!letter) return false;
    table.push_back(*letter);
  }
  return true;
}

const std::string& PickWeighted(const WeightedList& items, RandomSource& random) {
  return PickWeightedAt(items, (1 - random.Next()) * 100);
}

const std::string& PickWeightedAt(const WeightedList& items, double r) {
  static const std::string kNothing;
  if (items.empty()) return kNothing;
  double sum = 0;
  for (const auto& item : items) {
    sum += item.Weight;
    if (sum >= r) return item.Text;
  }
  return items.back().Text;
}

void AppendExpansion(std::string& word, std::string_view pattern, const LetterTable& letterTable,
                     const VariableLists& variables, RandomSource& random) {
  // A capital A to Z is one byte in UTF-8 and never part of another character, so the pattern can be
  // walked byte by byte.
  for (const char c : pattern) {
    if (c >= 'A' && c <= 'Z') {
      const auto position = letterTable.find(static_cast<char32_t>(c));
      if (position != LetterTable::npos && position < variables.size()) {
        word += PickWeighted(variables[position], random);
        continue;
      }
    }
    word += c;
  }
}

std::string ExpandPattern(std::string_view pattern, const LetterTable& letterTable,
                          const VariableLists& variables, RandomSource& random) {
  std::string word;
  AppendExpansion(word, pattern, letterTable, variables, random);
  return word;
}

}  // namespace lf
