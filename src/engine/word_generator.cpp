#include "engine/word_generator.h"

#include <cstdint>
#include <functional>

#include "util/random_source.h"
#include "util/text_util.h"

namespace lf {

namespace {

// The words drawn so far in a run, for telling a new word from an old one: an open-addressing table of
// positions in one text that holds the words end to end, sized for the run at the start, so keeping a word
// costs no allocation of its own.
class DrawnWords {
 public:
  explicit DrawnWords(std::size_t count) {
    std::size_t slots = 16;
    while (slots < 2 * count) slots *= 2;
    slots_.assign(slots, Slot{});
    mask_ = slots - 1;
  }
  // False when word was drawn before; otherwise keeps it.
  bool Insert(std::string_view word) {
    const std::uint64_t hash = std::hash<std::string_view>{}(word);
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.size == kEmpty) {
        slot = Slot{hash, static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(word.size())};
        text_ += word;
        return true;
      }
      if (slot.hash == hash && std::string_view(text_).substr(slot.begin, slot.size) == word) return false;
    }
  }

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t begin = 0;
    std::uint32_t size = kEmpty;
  };
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::string text_;
};

}  // namespace

std::string CouldNotGenerateText(int limit) {
  return "***could not generate a word in " + std::to_string(limit) + " attempts that had not already been used";
}

std::string ParseGenerateLists(std::string_view patternText, const LetterTable& letterTable,
                               const MemberTexts& memberTexts, WeightedList& patterns, VariableLists& variables) {
  std::string errorText;
  std::string message;
  // Parsing goes on after an invalid list, so one run reports the errors of all the lists
  // together.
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
  const WordDrawer drawer(patterns, letterTable, variables);
  if (!duplicateLimit) {
    for (auto& word : words) drawer.Draw(word, random);
    return;
  }
  // Holding every earlier word gives the same answer as comparing with each of them.
  DrawnWords used(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    bool found = false;
    int attempts = 0;
    do {
      drawer.Draw(words[i], random);
      ++attempts;
      found = used.Insert(words[i]);
    } while (!found && attempts < *duplicateLimit);
    if (!found) {
      words[i] = CouldNotGenerateText(*duplicateLimit);
      for (std::size_t j = i + 1; j < words.size(); ++j) words[j].clear();
      return;
    }
  }
}

void GenerateWords(RandomSource& random, std::vector<std::string>& words, std::string_view patternText,
                   const LetterTable& letterTable, const MemberTexts& memberTexts, std::optional<int> duplicateLimit,
                   std::string& errorText) {
  WeightedList patterns;
  VariableLists variables;
  errorText = ParseGenerateLists(patternText, letterTable, memberTexts, patterns, variables);
  DrawWords(words, patterns, letterTable, variables, duplicateLimit, random);
}

}  // namespace lf
