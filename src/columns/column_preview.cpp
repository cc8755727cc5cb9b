/*
 * Shows what the dialog's current entries would produce, without storing them. PreviewColumn lays
 * the form's values over a copy of the column's record, then gives that copy to the engine code
 * for the current tab and collects the output in a ColumnPreview. Transform and Formulate take
 * their input from the lexicon's sheet, which is only read; formulas are calculated on a separate
 * sheet. Settings that cannot be used end the work early, with a message or with an empty result.
 */
#include "columns/column_preview.h"

#include <algorithm>

#include "columns/column_command.h"
#include "columns/column_description.h"
#include "columns/column_properties_form.h"
#include "columns/column_scan.h"
#include "document/program_state.h"
#include "engine/formulate.h"
#include "engine/pattern_definitions.h"
#include "engine/sound_changes.h"
#include "engine/word_generator.h"
#include "platform/sheet/ss_api.h"
#include "util/text_util.h"

namespace lf {

namespace {

void PreviewGenerate(const ColumnPropertyRecord& record, RandomSource& random, ColumnPreview& preview) {
  LetterTable letterTable;
  if (!BuildLetterTable(record, letterTable)) {
    preview.message = "The variables' letters are damaged.";
    return;
  }
  MemberTexts memberTexts;
  for (std::size_t k = 0; k < kVariableCount; ++k) memberTexts[k] = TrimText(record.GENSYM[k][kGensymMembers - 1]);
  WeightedList patterns;
  VariableLists variables;
  const std::string errors = ParseGenerateLists(record.GENPATTERNS, letterTable, memberTexts, patterns, variables);
  if (!errors.empty()) {
    preview.message = errors + kCrLf + kGenerateCanceled;
    return;
  }
  // Clamped to 0 to kPreviewRows: a stored count of 500 gives 20 words and -3 gives none, so the
  // cast to size_t below cannot wrap.
  const int count = std::min<int>(kPreviewRows, std::max<int>(record.GENWORDCNT, 0));
  std::vector<std::string> words(static_cast<std::size_t>(count));
  // Stays empty unless duplicates are excluded. The default limit is used because
  // ReadDuplicateLimit also writes the settings file, and a preview must leave that alone.
  std::optional<int> limit;
  if (record.ExcludeDuplicates == 1) limit = kDefaultDuplicateLimit;
  DrawWords(words, patterns, letterTable, variables, limit, random);
  for (auto& word : words) preview.rows.emplace_back(std::move(word), std::string());
}

// The rows the operation would walk, as ScanSourceColumn walks them, up to kPreviewRows source words.
std::vector<std::pair<int, std::string>> FirstSourceWords(const Sheet& sheet, int source) {
  std::vector<std::pair<int, std::string>> words;
  // Counts blank rows in succession only; a word sets it back to 0, so scattered gaps do not end
  // the walk.
  int blankRows = 0;
  for (int row = 1; row < SSMaxRow() && static_cast<int>(words.size()) < kPreviewRows; ++row) {
    std::string text = sheet.Text(row, source);
    if (!text.empty()) {
      words.emplace_back(row, std::move(text));
      blankRows = 0;
    } else if (++blankRows > kBlankRowsBeforeStop) {
      break;
    }
  }
  return words;
}

// The values the formulas would show, worked out on a scratch sheet that holds the lexicon's labels and
// words (as values) and the formulas in the column's own rows.
std::vector<std::string> FormulaValues(const Sheet& sheet, const ColumnPropertyRecord& record, int column,
                                       const std::vector<std::pair<int, std::string>>& recipes,
                                       const std::vector<std::string>& formulas) {
  std::vector<std::string> values(recipes.size());
  // Labels and words may come in either order, and the columns between them are copied too: 2 and
  // 5 give columns 2 to 5. A choice of no column (0) fails the check below and returns one empty
  // value per recipe, which keeps values in step with the rows.
  const int first = std::min(record.FMLLABELS, record.FMLWORDS);
  const int last = std::max(record.FMLLABELS, record.FMLWORDS);
  if (first < 1 || last > SSMaxCol()) return values;
  Sheet scratch;
  const int lastRow = sheet.LastRow();
  scratch.BulkWrite([&] {
    for (int col = first; col <= last; ++col)
      for (int row = 1; row <= lastRow; ++row)
        if (std::string text = sheet.Text(row, col); !text.empty()) scratch.SetText(row, col, text);
    // Formulas go in after the copied text, because the edited column may itself lie between first
    // and last. The recalculation waits until all cells are in place.
    for (std::size_t i = 0; i < recipes.size(); ++i) scratch.SetFormula(recipes[i].first, column, formulas[i]);
    scratch.Recalculate();
  });
  for (std::size_t i = 0; i < recipes.size(); ++i) values[i] = scratch.DisplayText(recipes[i].first, column);
  return values;
}

}  // namespace

ColumnPreview PreviewColumn(const ProgramState& state, const frmColumnProperties& form, RandomSource& random) {
  ColumnPreview preview;
  if (!HasActiveLexicon(state)) return preview;
  const int document = ActiveDocumentNumber(state);
  const Sheet& sheet = *state.documents[static_cast<std::size_t>(state.activeDocument - 1)].window->sheet;
  const int column = sheet.CurrentCol();
  // Starts from the stored record because ReadRecordFromForm leaves the word count alone when its
  // text is not valid; the stored count then applies here as it would on saving.
  ColumnPropertyRecord record;
  if (const int index = FindColumnRecord(state, document, column); index != 0)
    record = state.columns[static_cast<std::size_t>(index - 1)];
  record.OwnerDocument = static_cast<int16>(document);
  record.LOCATION = static_cast<int16>(column);
  record.HEADING = std::string(TrimBlanks(form.txtColName));
  ReadRecordFromForm(state, document, column, form, record);

  // Has to come before the switch: a column without a heading is read as column 0, which would
  // otherwise give just an empty preview with no reason.
  preview.message = MissingHeadingMessage(state, document, column, form);
  if (!preview.message.empty()) return preview;
  switch (form.SSIndexTab1) {
    case kGenerate:
      PreviewGenerate(record, random, preview);
      break;
    case kTransform: {
      const auto symbols = TransformSymbolsOf(record);
      if (!symbols || record.XFMSOURCE < 1 || record.XFMSOURCE > SSMaxCol()) break;
      const SoundChangeRules rules(SplitList(TrimText(record.XFMITEMS), kCrLf), *symbols,
                                   EmptyLinesBeforeRules(record.XFMITEMS));
      if (!rules.Error().empty()) {
        preview.message = rules.Error();
        break;
      }
      std::vector<std::pair<int, std::string>> steps;
      // The callback fills steps by reference, so steps must be cleared before each word or one
      // word's trace would run on into the next.
      const SoundChangeRules::Trace trace = [&](int line, const std::string& changed) {
        steps.emplace_back(line, changed);
      };
      for (auto& [row, word] : FirstSourceWords(sheet, record.XFMSOURCE)) {
        steps.clear();
        std::size_t lostAt = std::string::npos;
        auto result = rules.Apply(word, random, &trace, &lostAt);
        // Stored before the result is checked, so a word that fails still leaves its trace, though
        // it gets no row.
        preview.traces.push_back(steps);
        if (!result) {
          // Needs word intact, which is why word is moved into the rows only after this check. The
          // rows finished before the failure are kept.
          preview.message = LostBoundaryMessage(row, word, record.XFMITEMS, lostAt);
          break;
        }
        preview.rows.emplace_back(std::move(word), std::move(*result));
      }
      break;
    }
    case kFormulate: {
      FormulaSettings settings;
      if (!FormulaSettingsOf(record, settings) || record.FMLFORMULAS < 1 || record.FMLFORMULAS > SSMaxCol()) break;
      const FormulaBuilder builder(settings);
      const auto recipes = FirstSourceWords(sheet, record.FMLFORMULAS);
      std::vector<std::string> formulas;
      for (const auto& [row, recipe] : recipes) formulas.push_back("=" + builder.Build(recipe, row));
      preview.values = FormulaValues(sheet, record, column, recipes, formulas);
      for (std::size_t i = 0; i < recipes.size(); ++i) preview.rows.emplace_back(recipes[i].second, formulas[i]);
      break;
    }
    default:
      // Works on the copied record, so annotation text not yet saved is what gets expanded.
      preview.text = ExpandAnnotation(state, record);
      break;
  }
  return preview;
}

}  // namespace lf
