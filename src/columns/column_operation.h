#pragma once
// What the column command does once the column properties dialog has closed: mark the lexicon changed and,
// when the operation button was pressed, run that tab's operation over the active column. The desktop
// program's column command and the command line both come here, so an operation runs the same way in both.

#include "columns/column_dialog_result.h"

namespace lf {

class ProgramState;

inline constexpr const char* kColumnOperationAction = "performing a column operation";
inline constexpr const char* kDuplicateLimitSection = "Generate";
inline constexpr const char* kDuplicateLimitKey = "Exclude Duplicates Limit";

enum class ColumnOperationResult {
  Done,       // the operation ran, or the result asked for none
  Cancelled,  // the operation refused its input and told the user (a Generate with invalid lists)
  Failed,     // the operation failed; the failure has been reported
};

// The "Exclude Duplicates Limit" setting, rounded, and written back to the settings file.
int ReadDuplicateLimit(ProgramState& state);

// dialogResult is how the properties dialog was closed: Cancel runs nothing and changes nothing, Save and
// the operation buttons mark the lexicon changed, and the buttons of Generate, Transform and Formulate run
// their operation. recordIndex (1-based) names the column's record in the column property list. The
// active lexicon's current column must be that record's column: the operations write into it.
ColumnOperationResult RunColumnOperation(ProgramState& state, const ColumnDialogResult& dialogResult, int recordIndex);

}  // namespace lf
