/*
 * Fills an annotation's placeholders through a fixed chain of text replacements. The variables and
 * legend texts are built before the first replacement, and a damaged code in either one returns
 * the annotation untouched, so a half-expanded text never comes out. The overload taking an index
 * checks its range and passes the record on.
 */
#include "engine/language_description.h"

#include <optional>

#include "document/program_state.h"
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
    // Both an empty code and a written -1 end here, which keeps the carriage return LetterOfCode
    // gives for them out of the text.
    if (LetterCodeValue(code) == -1) continue;
    const auto letter = LetterOfCode(code);
    if (!letter) return std::nullopt;
    text += CodePointText(*letter) + " - " + variable[kGensymName - 1] + " - " +
            ReplaceAll(variable[kGensymMembers - 1], kCrLf, " | ") + kCrLf;
  }
  // Empty when no variable has a letter; that is not damage, and &Variables is then replaced by
  // nothing.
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

std::string ExpandAnnotation(const ProgramState& state, const ColumnPropertyRecord& record) {
  const auto variables = VariablesText(record);
  const auto legend = LegendText(record);
  if (!variables || !legend) return record.ANNOTATION;
  std::string text = ReplaceAll(record.ANNOTATION, kPlaceholderColumn, record.HEADING);
  text = ReplaceAll(text, kPlaceholderPatterns, record.GENPATTERNS);
  text = ReplaceAll(text, kPlaceholderVariables, *variables);
  // A result of 0 skips the replacement, so &Source stays in the text as written; other results
  // count from 1, hence the minus 1.
  if (const int source = FindColumnRecord(state, ActiveDocumentNumber(state), record.XFMSOURCE))
    text = ReplaceAll(text, kPlaceholderSource, state.columns[static_cast<std::size_t>(source - 1)].HEADING);
  text = ReplaceAll(text, kPlaceholderTransformations, record.XFMITEMS);
  return ReplaceAll(text, kPlaceholderLegend, *legend);
}

std::string ExpandAnnotation(const ProgramState& state, int recordIndex) {
  if (recordIndex < 1 || recordIndex > state.ColumnRecordCount()) return {};
  return ExpandAnnotation(state, state.columns[static_cast<std::size_t>(recordIndex - 1)]);
}

}  // namespace lf
