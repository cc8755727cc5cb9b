#pragma once
// The language description: a column's annotation with its placeholders replaced by the column's own
// definitions, so a description of patterns, variables and sound changes stays true when they change.

#include <string>

#include "document/records.h"

namespace lf {

class ProgramState;

// The placeholders, in the order they are replaced. Text brought in by one is searched by the later ones.
inline constexpr const char* kPlaceholderColumn = "&Column";
inline constexpr const char* kPlaceholderPatterns = "&Patterns";
inline constexpr const char* kPlaceholderVariables = "&Variables";
inline constexpr const char* kPlaceholderSource = "&Source";
inline constexpr const char* kPlaceholderTransformations = "&Transformations";
inline constexpr const char* kPlaceholderLegend = "&Legend";

// The expanded ANNOTATION of record recordIndex (1-based) of the column property list; the annotation as
// it stands when anything in the record is damaged; empty for an index that names no record.
std::string ExpandAnnotation(const ProgramState& state, int recordIndex);
// The same for a record held elsewhere; "&Source" is still looked up in the active lexicon's records.
std::string ExpandAnnotation(const ProgramState& state, const ColumnPropertyRecord& record);

}  // namespace lf
