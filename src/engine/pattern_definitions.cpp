#include "engine/pattern_definitions.h"

#include <gmpxx.h>

#include <cmath>

#include "document/error_codes.h"
#include "engine/engine_status.h"
#include "util/letters.h"
#include "util/number_text.h"
#include "util/random_source.h"
#include "util/text_util.h"

namespace lf {

namespace {

constexpr char32_t kNoLetter = U'\r';
constexpr int kLetterBase = 65;

bool IsWeightChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// The draw reads the random number u to 53 binary places, as the random source makes it.
constexpr int kDrawBits = 53;
constexpr std::uint64_t kDrawSteps = std::uint64_t{1} << kDrawBits;

// The weight's digit run read as a decimal number, stopping at a second point; an empty run is 0.
// weight is the number as a double, exact the number itself. False when the number is too large for a
// double, the type of an item's Weight.
bool ReadWeight(std::string_view run, double& weight, mpq_class& exact) {
  const auto firstPoint = run.find('.');
  if (firstPoint != std::string_view::npos) {
    const auto secondPoint = run.find('.', firstPoint + 1);
    if (secondPoint != std::string_view::npos) run = run.substr(0, secondPoint);
  }
  weight = 0;
  exact = 0;
  if (run.empty() || run == ".") return true;
  weight = ReadDecimal(run).value_or(0);
  if (std::isinf(weight)) return false;
  std::string digits(run);
  std::size_t places = 0;
  if (const auto point = digits.find('.'); point != std::string::npos) {
    places = digits.size() - point - 1;
    digits.erase(point, 1);
  }
  mpz_class scale;
  mpz_ui_pow_ui(scale.get_mpz_t(), 10, places);
  exact = mpq_class(mpz_class(digits, 10), scale);
  exact.canonicalize();
  return true;
}

// How far a running sum of weights (in percent) reaches in steps of 2^-53 of 100%, rounded down and at
// most all the steps.
std::uint64_t Reach(const mpq_class& sum) {
  if (sum >= 100) return kDrawSteps;
  const mpz_class steps = (mpz_class(sum.get_num()) << kDrawBits) / (sum.get_den() * 100);
  return steps.get_ui();
}

// The items and their exact weights, line by line; the message of the first fault, or nothing.
// Weights are added as the user wrote them, in exact fractions: in binary floating point 83.9 + 15.9
// + 0.2 exceeds 100 and 0.1 + 64.1 + 35.8 falls short of it.
std::string ReadWeightedLines(const std::vector<std::string>& lines, WeightedList& items,
                              std::vector<mpq_class>& exact) {
  mpq_class explicitTotal;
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
    if (!ReadWeight(body.substr(runStart), weight, exact[i]))
      return "The value in " + std::string(body) + " caused the error " + ErrorText(kErrOverflow) + ".";
    items[i] = WeightedItem{std::string(TrimBlanks(body.substr(0, runStart))), weight};
    explicitTotal += exact[i];
    if (explicitTotal > 100) return kWeightsExceedMessage;
  }
  if (unweighted > 0 && explicitTotal == 100) {
    return "The sum of the assigned weights equals 100%, leaving 0% for the " + std::to_string(unweighted) +
           " label(s) without assigned weights.  You will need to reduce the weights.";
  }
  if (unweighted > 0) {
    const mpq_class share = (100 - explicitTotal) / unweighted;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].Weight != -1) continue;
      items[i].Weight = share.get_d();
      exact[i] = share;
    }
  }
  return {};
}

}  // namespace

std::vector<std::string> PrepareList(std::string_view text) { return SplitList(TrimText(text), kCrLf); }

void ParseWeightedList(const std::vector<std::string>& lines, WeightedList& items, std::string& errorText) {
  items.assign(lines.size(), WeightedItem{});
  std::vector<mpq_class> exact(lines.size());
  errorText = ReadWeightedLines(lines, items, exact);
  // A list whose reading stopped gets its reaches too, so that it can still be drawn from.
  mpq_class sum;
  for (std::size_t i = 0; i < items.size(); ++i) {
    sum += exact[i];
    items[i].Reach = Reach(sum);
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
  return PickWeightedAt(items, random.Next());
}

const std::string& PickWeightedAt(const WeightedList& items, double u) {
  static const std::string kNothing;
  if (items.empty()) return kNothing;
  // r = (1 - u) x 100 in steps of 2^-53 of 100%: a whole number from 1 to 2^53, so an item's exact reach
  // rounded down to whole steps decides as the exact sum would.
  const auto r = kDrawSteps - static_cast<std::uint64_t>(u * static_cast<double>(kDrawSteps));
  for (const auto& item : items)
    if (item.Reach >= r) return item.Text;
  return items.back().Text;
}

namespace {

// Walks a pattern from left to right: slot(k, marks) for each capital A to Z that names variable k (marks:
// what followed the capital in its composed character, usually nothing), text(character) for every other
// character, a byte or a whole UTF-8 sequence.
template <class Slot, class Text>
void WalkPattern(std::string_view pattern, const LetterTable& letterTable, Slot slot, Text text) {
  const auto variableOf = [&](char32_t letter) -> int {
    const auto position = letterTable.find(letter);
    if (position == LetterTable::npos || position >= static_cast<std::size_t>(kVariableCount)) return -1;
    return static_cast<int>(position);
  };
  // A capital A to Z is one byte in UTF-8 and never part of another character, so an ASCII pattern can
  // be walked byte by byte.
  std::size_t pos = 0;
  while (pos < pattern.size()) {
    const char c = pattern[pos];
    if (static_cast<unsigned char>(c) < 0x80) {
      ++pos;
      const int k = c >= 'A' && c <= 'Z' ? variableOf(static_cast<char32_t>(c)) : -1;
      if (k >= 0) {
        slot(k, std::string_view());
      } else {
        text(pattern.substr(pos - 1, 1));
      }
      continue;
    }
    // A capital with marks is stored composed (V with a tilde is Ṽ): it still names its variable, and the
    // marks follow the drawn member.
    std::size_t next = pos + 1;
    while (next < pattern.size() && (static_cast<unsigned char>(pattern[next]) & 0xC0) == 0x80) ++next;
    const std::string_view character = pattern.substr(pos, next - pos);
    pos = next;
    const std::u32string points = ToCodePoints(character);
    const std::u32string parts = points.size() == 1 ? Decompose(points[0]) : points;
    const int k = parts.size() > 1 && parts[0] >= U'A' && parts[0] <= U'Z' ? variableOf(parts[0]) : -1;
    if (k >= 0) {
      const std::string marks = FromCodePoints(std::u32string_view(parts).substr(1));
      slot(k, std::string_view(marks));
    } else {
      text(character);
    }
  }
}

}  // namespace

void AppendExpansion(std::string& word, std::string_view pattern, const LetterTable& letterTable,
                     const VariableLists& variables, RandomSource& random) {
  const std::size_t wordStart = word.size();
  // Pieces in NFC joined to one another are in NFC unless a piece begins with a character that attaches
  // to the one before it (a mark, drawn or written after a letter).
  bool compose = false;
  WalkPattern(
      pattern, letterTable,
      [&](int k, std::string_view marks) {
        const std::string& member = PickWeighted(variables[static_cast<std::size_t>(k)], random);
        compose = compose || JoinsPrevious(member);
        word += member;
        if (!marks.empty()) {
          word += marks;
          compose = true;
        }
      },
      [&](std::string_view character) {
        compose = compose || (word.size() > wordStart && JoinsPrevious(character));
        word += character;
      });
  if (compose) word.replace(wordStart, std::string::npos, Nfc(std::string_view(word).substr(wordStart)));
}

WeightedDraw::WeightedDraw(const WeightedList& items) {
  if (items.empty()) return;
  reach_.reserve(items.size());
  for (const auto& item : items) reach_.push_back(item.Reach);
  // About two buckets an item: a draw then meets at most one reach beyond its bucket's first on average.
  int bits = 1;
  while (bits < 20 && (std::size_t{1} << bits) < 2 * items.size()) ++bits;
  shift_ = kDrawBits - bits;
  guide_.resize(std::size_t{1} << bits);
  std::uint32_t first = 0;
  const auto last = static_cast<std::uint32_t>(reach_.size() - 1);
  for (std::size_t bucket = 0; bucket < guide_.size(); ++bucket) {
    // The smallest r of the bucket; the items before the guide reach below it.
    const std::uint64_t lowest = (static_cast<std::uint64_t>(bucket) << shift_) + 1;
    while (first < last && reach_[first] < lowest) ++first;
    guide_[bucket] = first;
  }
}

WordDrawer::Piece WordDrawer::Keep(std::string_view text) {
  Piece piece{static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(text.size()), JoinsPrevious(text)};
  text_ += text;
  return piece;
}

void WordDrawer::AddText(std::vector<Step>& steps, std::string_view text, bool composeAlways) {
  // Characters next to each other make one piece; the text then gets one append per run.
  if (!composeAlways && !steps.empty() && steps.back().variable < 0 && !steps.back().composeAlways &&
      steps.back().text.begin + steps.back().text.size == text_.size()) {
    Step& run = steps.back();
    run.joinsInside = run.joinsInside || JoinsPrevious(text);
    text_ += text;
    run.text.size += static_cast<std::uint32_t>(text.size());
    return;
  }
  Step step;
  step.text = Keep(text);
  step.composeAlways = composeAlways;
  steps.push_back(step);
}

WordDrawer::WordDrawer(const WeightedList& patterns, const LetterTable& letterTable, const VariableLists& variables) {
  for (std::size_t k = 0; k < variables.size(); ++k) {
    variables_[k].draw = WeightedDraw(variables[k]);
    for (const auto& item : variables[k]) variables_[k].pieces.push_back(Keep(item.Text));
  }
  patterns_.draw = WeightedDraw(patterns);
  for (const auto& item : patterns) {
    std::vector<Step> steps;
    WalkPattern(
        item.Text, letterTable,
        [&](int k, std::string_view marks) {
          Step slot;
          slot.variable = k;
          steps.push_back(slot);
          if (!marks.empty()) AddText(steps, marks, true);
        },
        [&](std::string_view character) { AddText(steps, character, false); });
    patternSteps_.push_back(std::move(steps));
  }
}

void WordDrawer::Draw(std::string& word, RandomSource& random) const {
  word.clear();
  if (patternSteps_.empty()) {
    random.Bits();  // the draw of the one empty pattern
    return;
  }
  bool compose = false;
  for (const Step& step : patternSteps_[patterns_.draw.IndexAt(random.Bits())]) {
    Piece piece = step.text;
    if (step.variable >= 0) {
      const Choices& choices = variables_[static_cast<std::size_t>(step.variable)];
      // An empty list draws its one empty text, as PickWeighted does.
      if (choices.pieces.empty()) {
        random.Bits();
        continue;
      }
      piece = choices.pieces[choices.draw.IndexAt(random.Bits())];
      compose = compose || piece.joins;
    } else {
      compose = compose || step.composeAlways || step.joinsInside || (piece.joins && !word.empty());
    }
    // Most members are one byte; a call to copy one byte costs more than the byte.
    if (piece.size == 1) {
      word.push_back(text_[piece.begin]);
    } else {
      word.append(text_.data() + piece.begin, piece.size);
    }
  }
  if (compose) word = Nfc(word);
}

std::string ExpandPattern(std::string_view pattern, const LetterTable& letterTable,
                          const VariableLists& variables, RandomSource& random) {
  std::string word;
  AppendExpansion(word, pattern, letterTable, variables, random);
  return word;
}

}  // namespace lf
