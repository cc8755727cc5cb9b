#pragma once
// The Generate operation on the active sheet: the word generator's words written into the current column.

#include "engine/engine_status.h"
#include "engine/word_generator.h"

namespace lf {

class ProgramState;

// Tells the user, in the "Generate" box, the messages of the invalid lists and that Generate was canceled.
void ReportGenerateCanceled(ProgramState& state, const std::string& errorText);

// The Generate operation on the active sheet's current column, rows firstRow..lastRow (lowered to the
// sheet's last row), excluding duplicates within duplicateLimit attempts when the record asks for it (the
// caller reads the limit from the settings). Invalid lists are told to the user in the "Generate" box and nothing is written;
// other failures come back for the caller to report.
OperationStatus GenerateColumn(ProgramState& state, const ColumnPropertyRecord& record, int firstRow,
                               int lastRow, int duplicateLimit);

}  // namespace lf
