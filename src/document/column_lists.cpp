/*
 * Translates between a lexicon's columns and the texts that stand for them in a list. Going out, a
 * column becomes a marker, its heading or a numbered label; coming back, a chosen text is looked
 * up among the headings of the document's records. Record indexes here count from 1 so that 0 can
 * mean none, which is why each use subtracts 1.
 */
#include "document/column_lists.h"

#include "document/program_state.h"
#include "platform/sheet/ss_api.h"

namespace lf {

std::string ColumnListEntry(const ProgramState& state, int column, bool markThisColumn) {
  if (markThisColumn && HasActiveLexicon(state)) {
    const LexiconWindow& window = *state.documents[static_cast<std::size_t>(state.activeDocument - 1)].window;
    if (window.sheet->CurrentCol() == column) return "(this column)";
  }
  // A column without a record, or with an empty heading, falls through to the numbered label, so
  // column 7 gives "column 7".
  const int index = FindColumnRecord(state, ActiveDocumentNumber(state), column);
  if (index != 0) {
    const std::string& heading = state.columns[static_cast<std::size_t>(index - 1)].HEADING;
    if (!heading.empty()) return heading;
  }
  return "column " + std::to_string(column);
}

void FillColumnList(const ProgramState& state, std::vector<std::string>& list, bool markThisColumn,
                    bool formulaColumnsOnly) {
  const int last = formulaColumnsOnly ? 26 : SSMaxCol();
  for (int n = 1; n <= last; ++n) list.push_back(ColumnListEntry(state, n, markThisColumn));
  // Choosing this last, empty entry means no column: ResolveColumnChoice turns it into 0.
  list.emplace_back();
}

int ColumnListIndex(const ProgramState& state, int document, int column) {
  // Column 3 gives 2, its position in a list that was empty before FillColumnList ran.
  return FindColumnRecord(state, document, column) != 0 ? column - 1 : -1;
}

int ResolveColumnChoice(const ProgramState& state, int document, const std::string& choiceText) {
  if (choiceText.empty()) return 0;
  // Only headings are matched, so a label such as "column 7" gives 0 unless a record has exactly
  // that heading.
  const int index = FindColumnRecordByHeading(state, document, choiceText);
  return index == 0 ? 0 : state.columns[static_cast<std::size_t>(index - 1)].LOCATION;
}

int FindColumnRecordByHeading(const ProgramState& state, int document, const std::string& heading) {
  for (std::size_t i = 0; i < state.columns.size(); ++i) {
    const ColumnPropertyRecord& record = state.columns[i];
    if (record.OwnerDocument == document && record.HEADING == heading) return static_cast<int>(i) + 1;
  }
  return 0;
}

std::optional<std::string> SourceHeading(const ProgramState& state, const ColumnPropertyRecord& record) {
  const int source = FindColumnRecord(state, ActiveDocumentNumber(state), record.XFMSOURCE);
  // Nothing means there is no record; a record with an empty heading still returns an empty
  // string.
  if (source == 0) return std::nullopt;
  return state.columns[static_cast<std::size_t>(source - 1)].HEADING;
}

}  // namespace lf
