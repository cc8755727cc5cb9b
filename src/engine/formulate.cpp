#include "engine/formulate.h"

#include "util/text_util.h"
#include "platform/sheet/cell_reference.h"

namespace lf {

namespace {

constexpr char kQuote = '"';

// A label as the inside of a formula's string constant, appended: a double quote is written twice, so that
// it stays part of the label instead of ending the string.
void AppendQuotedInside(std::string& formula, std::string_view label) {
  for (std::size_t at = 0;;) {
    const std::size_t quote = label.find(kQuote, at);
    if (quote == std::string_view::npos) {
      formula.append(label, at);
      return;
    }
    formula.append(label, at, quote + 1 - at);
    formula += kQuote;
    at = quote + 1;
  }
}

}  // namespace

FormulaBuilder::FormulaBuilder(const FormulaSettings& settings)
    : range_("$" + ColumnLetters(settings.labelsColumn) + "$1:$" +
             ColumnLetters(settings.wordsColumn) + "$" + std::to_string(kSheetRows)),
      offset_(std::to_string(settings.wordsColumn - settings.labelsColumn + 1)),
      wordsColumn_(ColumnLetters(settings.wordsColumn)),
      concat_(CodePointText(settings.concatSymbol)),
      origin_(CodePointText(settings.originSymbol)),
      etymologies_(settings.mode == FormulateMode::Etymologies) {}

std::string FormulaBuilder::Build(std::string_view recipe, int row) const {
  std::string formula;
  AppendTo(formula, recipe, row);
  return formula;
}

void FormulaBuilder::AppendTo(std::string& formula, std::string_view recipe, int row) const {
  formula.reserve(formula.size() + 4 * recipe.size() + 2 * range_.size() + 32);
  int elements = 0;
  ForEachListPiece(recipe, concat_, [&](std::string_view element) {
    ++elements;
    if (element == origin_) {
      formula += wordsColumn_;
      formula += std::to_string(row);
      formula += " & ";
      if (etymologies_) formula += "\", unknown origin + \" & ";
    } else {
      formula += "VLOOKUP(\"";
      AppendQuotedInside(formula, element);
      formula += "\",";
      formula += range_;
      formula += ',';
      formula += offset_;
      formula += ") & ";
      if (etymologies_) {
        formula += "\", '";
        AppendQuotedInside(formula, element);
        formula += "' + \" & ";
      }
    }
  });
  // Drop the joint after the last element: " & " in Results, ` + " & ` (and close the string) in Etymologies.
  if (etymologies_) {
    formula.resize(formula.size() - 7);
    formula += kQuote;
  } else {
    formula.resize(formula.size() - 3);
    // A lone reference or lookup shows an empty word as 0; joined to nothing it is text, and empty.
    if (elements == 1) formula += " & \"\"";
  }
}

std::string BuildFormula(std::string_view recipe, int row, const FormulaSettings& settings) {
  return FormulaBuilder(settings).Build(recipe, row);
}

bool FormulaSettingsOf(const ColumnPropertyRecord& record, FormulaSettings& settings) {
  const auto concat = MarkCodePoint(record.ConcatSymbol);
  const auto origin = MarkCodePoint(record.OriginSymbol);
  if (!concat || !origin) return false;
  settings.labelsColumn = record.FMLLABELS;
  settings.wordsColumn = record.FMLWORDS;
  settings.concatSymbol = *concat;
  settings.originSymbol = *origin;
  settings.mode = record.FMLPASTERESULTS == 1 ? FormulateMode::Etymologies : FormulateMode::Results;
  return true;
}

}  // namespace lf
