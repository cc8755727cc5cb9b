#pragma once
// The word generator: validates a column's six variables and its patterns and draws words from them
// (optionally all different). The Generate operation (columns/generate_column.h) writes them into a sheet.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_status.h"
#include "engine/pattern_definitions.h"

namespace lf {

class RandomSource;

inline constexpr const char* kGenerateTitle = "Generate";
inline constexpr const char* kGenerateCanceled = "The Generate command has been canceled.";
inline constexpr int kDefaultDuplicateLimit = 1000;

// The member list texts of variables 0 to 5.
using MemberTexts = std::array<std::string, kVariableCount>;

// The text written in place of a word when no unused word was found in `limit` attempts.
std::string CouldNotGenerateText(int limit);

// Parses the six member lists and the pattern list. Returns the combined "For ..." messages, one line
// (ended by CR LF) per invalid list, variables first; empty when every list is valid.
std::string ParseGenerateLists(std::string_view patternText, const LetterTable& letterTable,
                               const MemberTexts& memberTexts, WeightedList& patterns, VariableLists& variables);

// Fills every entry of words. With a duplicate limit, each word is drawn until it differs from all earlier
// words of this run or the limit of attempts is spent; then that entry gets CouldNotGenerateText and the
// rest stay empty.
void DrawWords(std::vector<std::string>& words, const WeightedList& patterns, const LetterTable& letterTable,
               const VariableLists& variables, std::optional<int> duplicateLimit, RandomSource& random);

// Fills words (sized by the caller) from the pattern text and member texts with the random source, all
// different within duplicateLimit attempts each when a limit is given; errorText receives the
// combined messages of the invalid lists (the words are then of no use).
void GenerateWords(RandomSource& random, std::vector<std::string>& words, std::string_view patternText,
                   const LetterTable& letterTable, const MemberTexts& memberTexts, std::optional<int> duplicateLimit,
                   std::string& errorText);

}  // namespace lf
