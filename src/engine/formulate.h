#pragma once
// Formulate: turns recipes such as big+ness into lookup formulas that build the compound (Results) or
// its etymology (Etymologies) from a labels column and a words column. The Formulate operation
// (columns/formulate_column.h) fills a column with them.

#include <string>
#include <string_view>

#include "engine/engine_status.h"

namespace lf {

enum class FormulateMode { Results = 0, Etymologies = 1 };

// What one run's formulas share.
struct FormulaSettings {
  int labelsColumn = 0;  // FMLLABELS
  int wordsColumn = 0;   // FMLWORDS
  char32_t concatSymbol = U'+';
  char32_t originSymbol = U'?';
  FormulateMode mode = FormulateMode::Results;
};

// The formula (without "=") for the recipe in the given row. A Results formula of one element is joined to
// "" so that an empty word shows as nothing, not as 0.
std::string BuildFormula(std::string_view recipe, int row, const FormulaSettings& settings);

// The same, with what every formula of one run shares worked out once.
class FormulaBuilder {
 public:
  explicit FormulaBuilder(const FormulaSettings& settings);
  std::string Build(std::string_view recipe, int row) const;
  // Build's formula appended to `formula`, so that one text's room serves a whole run.
  void AppendTo(std::string& formula, std::string_view recipe, int row) const;

 private:
  std::string range_, offset_, wordsColumn_, concat_, origin_;
  bool etymologies_;
};

// The settings a record gives; false when one of its marks is damaged.
bool FormulaSettingsOf(const ColumnPropertyRecord& record, FormulaSettings& settings);

}  // namespace lf
