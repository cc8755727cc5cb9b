/*
 * Expands a record's annotation after looking up the heading of its source column; the overload
 * taking an index checks the 1-based range, then passes the record on.
 */
#include "columns/column_description.h"

#include "document/column_lists.h"
#include "document/program_state.h"
#include "engine/language_description.h"

namespace lf {

std::string ExpandAnnotation(const ProgramState& state, const ColumnPropertyRecord& record) {
  return ExpandAnnotationText(record, SourceHeading(state, record));
}

std::string ExpandAnnotation(const ProgramState& state, int recordIndex) {
  if (recordIndex < 1 || recordIndex > state.ColumnRecordCount()) return {};
  return ExpandAnnotation(state, state.columns[static_cast<std::size_t>(recordIndex - 1)]);
}

}  // namespace lf
