#pragma once
// What the column would get if the operation button were pressed now, for the dialog's current tab: sample
// words on Generate, the first source words beside their results on Transform, the first recipes' formulas
// on Formulate, the expanded description on Annotate. It reads the lexicon and writes nothing.

#include <string>
#include <utility>
#include <vector>

namespace lf {

class ProgramState;
class RandomSource;
class frmColumnProperties;

inline constexpr int kPreviewRows = 20;

struct ColumnPreview {
  // The message the operation would give instead of a result (in the operation's own words); empty when
  // it would run.
  std::string message;
  // Generate: the words in first; Transform: source word and result; Formulate: recipe and formula.
  std::vector<std::pair<std::string, std::string>> rows;
  // Formulate: the value each row's formula would show.
  std::vector<std::string> values;
  // Transform: for each row, the rules that changed its word (line number in the list) and the word after each.
  std::vector<std::vector<std::pair<int, std::string>>> traces;
  // Annotate: the description as the language description would print it.
  std::string text;
};

// The preview for the form's current tab. Words come from random, never from the program's own source, so
// previewing does not change what the operation draws afterwards.
ColumnPreview PreviewColumn(const ProgramState& state, const frmColumnProperties& form, RandomSource& random);

}  // namespace lf
