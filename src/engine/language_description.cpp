/*
 * Expands a column's annotation in two stages: the variable list and the legend are built first,
 * and either returns nothing when a code is damaged. Only when both succeed are the placeholders
 * replaced, each pass working on the last one's result.
 */
#include "engine/language_description.h"

#include <optional>

#include "engine/engine_status.h"
#include "engine/pattern_definitions.h"
#include "util/text_util.h"

namespace lf {

namespace {

// One line per variable with a letter: "C - consonants - p | t | k".
std::optional<std::string> VariablesText(const ColumnPropertyRecord& record) {
  std::string text;
  for (const auto& variable : record.GENSYM) {
    const std::string& code = variable[kGensymLetter - 1];
    // A blank code gives -1 and its variable is skipped; LetterOfCode would turn it into a
    // carriage return, not report it.
    if (LetterCodeValue(code) == -1) continue;
    // Codes count from A: "2" gives 2 + 65 = 67, the letter C.
    const auto letter = LetterOfCode(code);
    if (!letter) return std::nullopt;
    text += CodePointText(*letter) + " - " + variable[kGensymName - 1] + " - " +
            ReplaceAll(variable[kGensymMembers - 1], kCrLf, " | ") + kCrLf;
  }
  return text;
}

std::optional<std::string> LegendText(const ColumnPropertyRecord& record) {
  const auto boundary = MarkCodePoint(record.WordBoundarySymbol);
  const auto nullSymbol = MarkCodePoint(record.NullSymbol);
  const auto phase = MarkCodePoint(record.PhaseMarkerSymbol);
  const auto op = MarkCodePoint(record.OperatorSymbol);
  if (!boundary || !nullSymbol || !phase || !op) return std::nullopt;
  return CodePointText(*boundary) + " (word boundary); " + CodePointText(*nullSymbol) + " (null); " +
         CodePointText(*phase) + " (phase marker); " + CodePointText(*op) + " (operator)";
}

}  // namespace

std::string ExpandAnnotationText(const ColumnPropertyRecord& record, const std::optional<std::string>& sourceHeading) {
  const auto variables = VariablesText(record);
  const auto legend = LegendText(record);
  // Checked even if the annotation uses neither text, so one damaged mark leaves "&Column"
  // unreplaced too.
  if (!variables || !legend) return record.ANNOTATION;
  // A heading containing "&Legend" is expanded by the last pass, but "&Column" inside the patterns
  // stays.
  std::string text = ReplaceAll(record.ANNOTATION, kPlaceholderColumn, record.HEADING);
  text = ReplaceAll(text, kPlaceholderPatterns, record.GENPATTERNS);
  text = ReplaceAll(text, kPlaceholderVariables, *variables);
  if (sourceHeading) text = ReplaceAll(text, kPlaceholderSource, *sourceHeading);
  text = ReplaceAll(text, kPlaceholderTransformations, record.XFMITEMS);
  return ReplaceAll(text, kPlaceholderLegend, *legend);
}

}  // namespace lf
