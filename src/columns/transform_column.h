#pragma once
// The Transform operation on the active sheet: the sound changes applied to a source column.

#include "engine/engine_status.h"
#include "engine/sound_changes.h"

namespace lf {

class ProgramState;

// The Transform operation: the active sheet's current column becomes the record's rules applied to the
// source column XFMSOURCE, row by row, until 21 rows in a row are empty in both.
OperationStatus TransformColumn(ProgramState& state, const ColumnPropertyRecord& record);

}  // namespace lf
