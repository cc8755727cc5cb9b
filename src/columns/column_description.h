#pragma once
// A column's description as the language description gives it, with "&Source" looked up in the active
// lexicon's records.

#include <string>

#include "document/records.h"

namespace lf {

class ProgramState;

// The expanded ANNOTATION of record recordIndex (1-based) of the column property list; the annotation as
// it stands when anything in the record is damaged; empty for an index that names no record.
std::string ExpandAnnotation(const ProgramState& state, int recordIndex);
// The same for a record held elsewhere; "&Source" is still looked up in the active lexicon's records.
std::string ExpandAnnotation(const ProgramState& state, const ColumnPropertyRecord& record);

}  // namespace lf
