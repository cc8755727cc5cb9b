#include "engine/word_generator.h"

#include <unordered_set>

#include "document/program_state.h"
#include "util/random_source.h"
#include "util/text_util.h"

namespace lf {

namespace {

void DrawOneWord(std::string& word, const WeightedList& patterns, const LetterTable& letterTable,
                 const VariableLists& variables, RandomSource& random) {
  word.clear();
  AppendExpansion(word, PickWeighted(patterns, random), letterTable, variables, random);
}

}  // namespace

std::string CouldNotGenerateText(int limit) {
  return "***could not generate a word in " + std::to_string(limit) + " attempts that had not already been used";
}

std::string ParseGenerateLists(std::string_view patternText, const LetterTable& letterTable,
                               const MemberTexts& memberTexts, WeightedList& patterns, VariableLists& variables) {
  std::string errorText;
  std::string message;
  for (std::size_t k = 0; k < kVariableCount; ++k) {
    ParseWeightedList(SplitList(memberTexts[k], kCrLf), variables[k], message);
    if (!message.empty()) {
      const char32_t letter = k < letterTable.size() ? letterTable[k] : U'\r';
      errorText += "For " + CodePointText(letter) + ": " + message + kCrLf;
    }
  }
  ParseWeightedList(SplitList(patternText, kCrLf), patterns, message);
  if (!message.empty()) errorText += "For the patterns: " + message + kCrLf;
  return errorText;
}

void DrawWords(std::vector<std::string>& words, const WeightedList& patterns, const LetterTable& letterTable,
               const VariableLists& variables, std::optional<int> duplicateLimit, RandomSource& random) {
  if (!duplicateLimit) {
    for (auto& word : words) DrawOneWord(word, patterns, letterTable, variables, random);
    return;
  }
  // A set of the words so far gives the same answer as comparing with each of them, at a fraction of the
  // cost. It views the words in place: the list never grows, so they do not move.
  std::unordered_set<std::string_view> used;
  used.reserve(words.size());
  std::string candidate;
  for (std::size_t i = 0; i < words.size(); ++i) {
    bool found = false;
    int attempts = 0;
    do {
      DrawOneWord(candidate, patterns, letterTable, variables, random);
      ++attempts;
      found = !used.contains(candidate);
    } while (!found && attempts < *duplicateLimit);
    if (!found) {
      words[i] = CouldNotGenerateText(*duplicateLimit);
      for (std::size_t j = i + 1; j < words.size(); ++j) words[j].clear();
      return;
    }
    words[i].swap(candidate);
    used.insert(words[i]);
  }
}

void GenerateWords(ProgramState& state, std::vector<std::string>& words, std::string_view patternText,
                   const LetterTable& letterTable, const MemberTexts& memberTexts, std::optional<int> duplicateLimit,
                   std::string& errorText) {
  WeightedList patterns;
  VariableLists variables;
  errorText = ParseGenerateLists(patternText, letterTable, memberTexts, patterns, variables);
  DrawWords(words, patterns, letterTable, variables, duplicateLimit, state.random);
}

}  // namespace lf
